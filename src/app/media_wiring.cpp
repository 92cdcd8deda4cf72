#include "app/media_wiring.h"

#include "app/record_read_wiring.h"
#include "chat/data/chat_local_files.h"
#include "core/records/record_read_hooks.h"
#include "core/storage/local_cache_service.h"
#include "media/app_image_cache_service.h"
#include "media/data/chat_attachment_bytes_manager.h"
#include "media/data/desktop_file_opener.h"
#include "media/data/downloads_view_model.h"
#include "media/data/trusted_local_files.h"
#include "media/media_session.h"
#include "ui_kit/images/avatar_images.h"

#include <QDir>
#include <QFileInfo>
#include <QQuickView>
#include <QStandardPaths>

namespace vesk {

namespace {

const QUrl kImagePreviewUrl(QStringLiteral("qrc:/Vesk/Media/AppImagePreviewDialog.qml"));

// What the whole process shares: never disposed, like the other session services.
struct ProcessMedia
{
    ProcessMedia(LocalCacheService &cache, std::shared_ptr<NetworkImageCache> network)
        : cacheFolder(cache.cacheDirectory().value_or(QString())),
          folders(DownloadFolders::standard(cacheFolder)),
          chatFiles(downloadsFolder(folders), QDir::tempPath()), trusted(&chatFiles, {cacheFolder}),
          bytes(cacheFolder.isEmpty() ? std::nullopt : std::optional<QString>(cacheFolder),
                &trusted),
          images(bytes, std::move(network), recordReadHooks().resolveMediaUrl)
    {}

    static QString downloadsFolder(const DownloadFolders &folders)
    {
        for (const QString &base : folders.baseFolders)
            if (!base.isEmpty() && QFileInfo(base).isDir())
                return QDir(base).filePath(QLatin1String(DownloadsViewModel::kFolderName));
        return {};
    }

    QString cacheFolder;
    DownloadFolders folders;
    ChatLocalFiles chatFiles;
    TrustedLocalFiles trusted;
    ChatAttachmentBytesManager bytes;
    DesktopFileOpener opener;
    AppImageCacheService images;
};

ProcessMedia &processMedia(LocalCacheService &cache, std::shared_ptr<NetworkImageCache> network)
{
    static auto *media = new ProcessMedia(cache, std::move(network));
    return *media;
}

// The window's downloads and session, owned by the window.
class WindowMedia : public QObject
{
public:
    // The downloads index is written by the cache's writer, which the quit flushes.
    WindowMedia(QQuickView *window, ApiClient &client, ProcessMedia &media, CacheWriter &writer)
        : QObject(window), downloads(client, media.bytes, &media.chatFiles, media.opener,
                                     media.folders, nullptr, &writer),
          session(client, media.bytes, downloads, media.images, recordReadHooks().resolveMediaUrl)
    {}

    DownloadsViewModel downloads;
    MediaSession session;
};

} // namespace

MediaSession &MediaWiring::attachWindow(QQuickView *window, ApiClient &client,
                                        LocalCacheService &cache,
                                        std::shared_ptr<NetworkImageCache> network)
{
    auto *scope =
        new WindowMedia(window, client, processMedia(cache, std::move(network)), cache.writer());
    QQmlEngine *engine = window->engine();
    MediaSession::install(engine, scope->session);
    // Person avatars open the media module's picture preview, compiled when first asked for.
    AvatarImages::forEngine(engine)->setPreviewDialogSource(engine, kImagePreviewUrl);
    return scope->session;
}

std::shared_ptr<ChatLocalFiles>
MediaWiring::chatLocalFiles(LocalCacheService &cache, std::shared_ptr<NetworkImageCache> network)
{
    // The process's media services live as long as the process: nothing to let go.
    return std::shared_ptr<ChatLocalFiles>(&processMedia(cache, std::move(network)).chatFiles,
                                           [](ChatLocalFiles *) {});
}

} // namespace vesk
