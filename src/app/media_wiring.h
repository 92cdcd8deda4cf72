#pragma once

#include <memory>

class QQuickView;

namespace vesk {

class ApiClient;
class ChatLocalFiles;
class LocalCacheService;
class MediaSession;
class NetworkImageCache;

// The media services of the process (the attachment byte cache, the picture cache service,
// the local-file rules and the desktop's file opener), made on first use, and those of one
// window (its downloads and the session its views reach), which live as long as the window.
class MediaWiring
{
public:
    // Gives the window's engine its media session, the "media" image provider and the picture
    // preview that person avatars open. Called once the engine has its EngineServices.
    static MediaSession &attachWindow(QQuickView *window, ApiClient &client,
                                      LocalCacheService &cache,
                                      std::shared_ptr<NetworkImageCache> network);
    // The process's record of this client's own files (uploads, downloads, staging), which the
    // chat's messages repository adds its uploads to.
    static std::shared_ptr<ChatLocalFiles>
    chatLocalFiles(LocalCacheService &cache, std::shared_ptr<NetworkImageCache> network);
};

} // namespace vesk
