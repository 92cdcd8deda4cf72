#pragma once

// The media views' services of a Qt Quick Test over the stand-in: downloads into a folder of
// the test's home, picture bytes cached there, addresses resolved against the stand-in, and a
// file opener that opens nothing on the desktop. Install it on the engine the views run in.

#include "chat/data/chat_local_files.h"
#include "core/network/api_client.h"
#include "media/app_image_cache_service.h"
#include "media/data/chat_attachment_bytes_manager.h"
#include "media/data/downloads_view_model.h"
#include "media/data/file_opener.h"
#include "media/data/trusted_local_files.h"
#include "media/media_session.h"
#include "ui_kit/images/media_url.h"
#include "ui_kit/images/network_image_cache.h"

#include <QDir>
#include <QQmlEngine>
#include <QString>

#include <memory>

namespace vesk::test {

class TestMediaSession
{
public:
    // Opens nothing: the views' "open" is seen in what was asked for.
    struct NoFileOpener : FileOpener
    {
        bool open(const QString &path) override
        {
            opened.append(path);
            return true;
        }
        bool reveal(const QString &) override { return true; }
        QStringList opened;
    };

    TestMediaSession(ApiClient &client, const QString &home, const QString &backendAddress,
                     std::shared_ptr<NetworkImageCache> networkImages)
    {
        const QString downloads = QDir(home).filePath(QStringLiteral("Downloads"));
        const QString cache = QDir(home).filePath(QStringLiteral("cache"));
        QDir().mkpath(downloads);
        files_ = std::make_unique<ChatLocalFiles>(downloads + QStringLiteral("/Vesk Downloads"),
                                                  QDir(home).filePath(QStringLiteral("tmp")));
        trusted_ = std::make_unique<TrustedLocalFiles>(files_.get(), QStringList{cache});
        bytes_ = std::make_unique<ChatAttachmentBytesManager>(cache, trusted_.get());
        const MediaUrlResolver resolve = mediaUrlResolverFor(backendAddress);
        images_ =
            std::make_unique<AppImageCacheService>(*bytes_, std::move(networkImages), resolve);
        downloads_ = std::make_unique<DownloadsViewModel>(
            client, *bytes_, files_.get(), opener,
            DownloadFolders{{downloads}, cache + QStringLiteral("/downloads_index.json"), {}});
        session_ = std::make_unique<MediaSession>(client, *bytes_, *downloads_, *images_, resolve);
    }

    void install(QQmlEngine *engine) { MediaSession::install(engine, *session_); }

    NoFileOpener opener;

private:
    std::unique_ptr<ChatLocalFiles> files_;
    std::unique_ptr<TrustedLocalFiles> trusted_;
    std::unique_ptr<ChatAttachmentBytesManager> bytes_;
    std::unique_ptr<AppImageCacheService> images_;
    std::unique_ptr<DownloadsViewModel> downloads_;
    std::unique_ptr<MediaSession> session_;
};

} // namespace vesk::test
