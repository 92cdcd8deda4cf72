#include "core/storage/gui_thread_disk_guard.h"
#include "data/media_fixture.h"
#include "media/app_image_cache_service.h"
#include "media/attachment_view_state.h"
#include "media/cached_svg_state.h"
#include "media/data/downloads_view_model.h"
#include "media/data/file_opener.h"
#include "media/image_preview_state.h"
#include "media/media_image_provider.h"
#include "media/media_session.h"
#include "media/reply_thumbnail_state.h"
#include "support/held_pool.h"
#include "support/scribbled.h"
#include "ui_kit/images/network_image_cache.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

namespace vesk::test {
namespace {

struct NoOpener : FileOpener
{
    QStringList opened;
    bool open(const QString &path) override
    {
        opened.append(path);
        return true;
    }
    bool reveal(const QString &) override { return true; }
};

class MediaViewsTest : public MediaTest
{
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        QDir().mkpath(root.filePath(QStringLiteral("downloads")));
        network = std::make_shared<NetworkImageCache>(root.filePath(QStringLiteral("network")));
        images = std::make_unique<AppImageCacheService>(*bytes, network, resolve());
        downloads = std::make_unique<DownloadsViewModel>(
            *client, *bytes, chatFiles.get(), opener,
            DownloadFolders{{root.filePath(QStringLiteral("downloads"))},
                            root.filePath(QStringLiteral("cache/index.json")),
                            {}});
        session = std::make_unique<MediaSession>(*client, *bytes, *downloads, *images, resolve());
    }

    MediaUrlResolver resolve() const
    {
        const QString base = server.baseAddress();
        return [base](const QString &s) {
            const QString t = s.trimmed();
            return t.startsWith(QLatin1Char('/')) ? base + t : t;
        };
    }

    QImage picture(const QString &source)
    {
        MediaImageProvider provider(*bytes);
        QSize size;
        return provider.requestImage(source.mid(QStringLiteral("image://media/").size()), &size,
                                     {});
    }

    // A small green picture, as PNG bytes.
    static QByteArray greenPng()
    {
        QImage green(8, 8, QImage::Format_RGB32);
        green.fill(Qt::green);
        QByteArray png;
        QBuffer buffer(&png);
        green.save(&buffer, "PNG");
        return png;
    }

    QJsonObject attachmentJson(const QString &id, const QString &name, const QString &query)
    {
        return {{QStringLiteral("id"), id},
                {QStringLiteral("file_name"), name},
                {QStringLiteral("kind"), QStringLiteral("image")},
                {QStringLiteral("thumbnail_url"),
                 QStringLiteral("/media/attachments/") + id + QStringLiteral("?thumb=1")},
                {QStringLiteral("download_url"), media(id + QLatin1Char('?') + query)}};
    }

    NoOpener opener;
    std::shared_ptr<NetworkImageCache> network;
    std::unique_ptr<AppImageCacheService> images;
    std::unique_ptr<DownloadsViewModel> downloads;
    std::unique_ptr<MediaSession> session;
};

// Two views of one picture: the thumbnail loads once, a tap downloads once for both, and the
// finished download replaces the picture with the full one and asks for the preview.
TEST_F(MediaViewsTest, AttachmentTilesBeforeAndAfterDownload)
{
    AttachmentViewState first, second;
    for (AttachmentViewState *view : {&first, &second}) {
        view->setAttachment(attachmentJson(QStringLiteral("pic1"), QStringLiteral("photo.png"),
                                           QStringLiteral("x=1&inline=1")));
        view->setSession(session.get());
    }
    ASSERT_TRUE(waitUntil(
        [&] { return !first.pictureSource().isEmpty() && !second.pictureSource().isEmpty(); }));
    EXPECT_EQ(picture(first.pictureSource()).width(), 64);
    EXPECT_TRUE(first.presentation().showsTile);
    EXPECT_EQ(first.control(), AttachmentViewState::StartDownload);

    QSignalSpy opened(&first, &AttachmentViewState::openImagePreview);
    const QString before = first.pictureSource();
    first.openMedia();
    ASSERT_TRUE(waitUntil([&] { return opened.count() == 1; }));
    EXPECT_TRUE(second.downloaded());
    EXPECT_EQ(second.control(), AttachmentViewState::NoControl);
    EXPECT_EQ(queriesFor(QStringLiteral("pic1")).count(QStringLiteral("x=1&inline=1")), 1);
    EXPECT_EQ(queriesFor(QStringLiteral("pic1")).count(QStringLiteral("thumb=1")), 1);
    // The downloaded file's bytes reach the other view once they are read, off the GUI thread.
    ASSERT_TRUE(waitUntil([&] { return second.pictureSource() != before; }));
    EXPECT_EQ(picture(second.pictureSource()).width(), 640);
    EXPECT_EQ(opened.first().at(0).toString(), QStringLiteral("photo.png"));
    EXPECT_FALSE(QImage::fromData(opened.first().at(2).toByteArray()).isNull());
}

// A large photograph downloaded before opens in the preview from the file, read (and checked
// by a reduced decode) on the file pool: the tap returns at once, and the preview gets the
// file's bytes as they are.
TEST_F(MediaViewsTest, ALargeDownloadedPictureOpensWithoutAGuiThreadRead)
{
    QImage photo(2400, 1600, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb((x * 7) % 256, (y * 13) % 256, (x ^ y) % 256));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    ASSERT_TRUE(photo.save(&buffer, "JPG", 95));
    ASSERT_GT(jpeg.size(), GuiThreadDiskGuard::kReadLimit * 16);
    const QString path = root.filePath(QStringLiteral("downloads/Vesk Downloads/large.jpg"));
    writeFile(path, jpeg);
    downloads->markCompleted(QStringLiteral("large1"), jpeg.size(), path);

    AttachmentViewState tile;
    tile.setAttachment(attachmentJson(QStringLiteral("large1"), QStringLiteral("large.jpg"),
                                      QStringLiteral("x=1")));
    tile.setSession(session.get());
    ASSERT_TRUE(tile.downloaded());
    QSignalSpy opened(&tile, &AttachmentViewState::openImagePreview);
    tile.openMedia();
    EXPECT_EQ(opened.count(), 0) << "the file was read on the GUI thread";
    EXPECT_TRUE(tile.isOpening());
    ASSERT_TRUE(waitUntil([&] { return opened.count() == 1; }));
    EXPECT_FALSE(tile.isOpening());
    EXPECT_EQ(opened.first().at(2).toByteArray(), jpeg);

    // A file that is no picture opens nothing.
    const QString broken = root.filePath(QStringLiteral("downloads/Vesk Downloads/broken.jpg"));
    writeFile(broken, QByteArray(20000, 'x'));
    downloads->markCompleted(QStringLiteral("broken1"), 20000, broken);
    AttachmentViewState other;
    other.setAttachment(attachmentJson(QStringLiteral("broken1"), QStringLiteral("broken.jpg"),
                                       QStringLiteral("x=1")));
    other.setSession(session.get());
    QSignalSpy none(&other, &AttachmentViewState::openImagePreview);
    other.openMedia();
    ASSERT_TRUE(waitUntil([&] { return !other.isOpening(); }));
    EXPECT_EQ(none.count(), 0);
}

// Views whose disk reads are still out when they go (or when their window's session goes)
// are left alone by the answers: nothing reaches into them, and nothing is fetched for them.
TEST_F(MediaViewsTest, ViewsGoneWhileTheirDiskReadsAreOutAreLeftAlone)
{
    const QByteArray png = greenPng();
    bytes->persistToDisk(QStringLiteral("gone1_full"), png);
    bytes->waitForDiskWrites();
    const QString path = root.filePath(QStringLiteral("downloads/Vesk Downloads/gone.png"));
    writeFile(path, png);
    downloads->markCompleted(QStringLiteral("gone1"), png.size(), path);
    const QJsonObject json =
        attachmentJson(QStringLiteral("gone1"), QStringLiteral("gone.png"), QStringLiteral("x=1"));

    HeldPool held;
    auto tile = std::make_unique<AttachmentViewState>();
    tile->setAttachment(json);
    tile->setSession(session.get());
    auto opening = std::make_unique<AttachmentViewState>();
    opening->setAttachment(json);
    opening->setSession(session.get());
    opening->openMedia();
    auto reply = std::make_unique<ReplyThumbnailState>();
    reply->setAttachment(json);
    reply->setSession(session.get());
    Scribbled<MediaSession> windowSession(*client, *bytes, *downloads, *images, resolve());
    AttachmentViewState orphan;
    orphan.setAttachment(json);
    orphan.setSession(windowSession.get());
    ReplyThumbnailState orphanReply;
    orphanReply.setAttachment(json);
    orphanReply.setSession(windowSession.get());
    QCoreApplication::processEvents();
    EXPECT_TRUE(tile->pictureSource().isEmpty()) << "read while the file pool was held";

    tile.reset();
    opening.reset();
    reply.reset();
    windowSession.reset();
    held.release();
    fileWorkPool().waitForDone();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(orphan.pictureSource().isEmpty());
    EXPECT_TRUE(orphanReply.pictureSource().isEmpty());
    EXPECT_TRUE(queriesFor(QStringLiteral("gone1")).isEmpty());

    // The same copy shows once read for a view that stays.
    AttachmentViewState stays;
    stays.setAttachment(json);
    stays.setSession(session.get());
    ASSERT_TRUE(waitUntil([&] { return !stays.pictureSource().isEmpty(); }));
    EXPECT_EQ(picture(stays.pictureSource()).pixel(2, 2), QColor(Qt::green).rgb());
}

// A closing window deletes its session and downloads before the items of its views, which a
// queued look for an existing download of theirs then still reaches: they stop asking instead
// of reading the deleted downloads.
TEST_F(MediaViewsTest, ViewsOutlivingTheirWindowsSessionReadNothingOfIt)
{
    AttachmentViewState tile;
    tile.setAttachment(attachmentJson(QStringLiteral("late1"), QStringLiteral("photo.png"),
                                      QStringLiteral("x=1")));
    tile.setSession(session.get());
    session.reset();
    downloads.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(tile.downloaded());
    EXPECT_EQ(tile.control(), AttachmentViewState::StartDownload);
}

// A window closing while its views' pictures are on their way takes its media session first:
// the answers then end the views' loading without reaching into the gone session (a preview
// whose full picture came empty does not ask again through it).
TEST_F(MediaViewsTest, PicturesArrivingAfterTheSessionWentReadNothingOfIt)
{
    // The stand-in takes no connection until the session is gone.
    server.setSocketUpgrades(dev::DevServer::SocketUpgrades::hold);
    Scribbled<MediaSession> windowSession(*client, *bytes, *downloads, *images, resolve());
    AttachmentViewState tile;
    tile.setAttachment(attachmentJson(QStringLiteral("late2"), QStringLiteral("photo.png"),
                                      QStringLiteral("x=1")));
    tile.setSession(windowSession.get());
    ImagePreviewState preview;
    preview.setSession(windowSession.get());
    preview.setImageUrl(media(QStringLiteral("late3.bin?size=0")));
    preview.start();
    // The full picture is asked for after the current event, and both look at the disk copies
    // on the file pool first, one read after another: each round answers one.
    for (int round = 0; round < 30; ++round) {
        fileWorkPool().waitForDone();
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(tile.isLoading());
    ASSERT_TRUE(preview.isLoadingFullImage());

    windowSession.reset();
    server.setSocketUpgrades(dev::DevServer::SocketUpgrades::serve);

    ASSERT_TRUE(waitUntil([&] { return !tile.isLoading() && !preview.isLoadingFullImage(); }));
    EXPECT_EQ(queriesFor(QStringLiteral("late2")).size(), 1);
    EXPECT_EQ(queriesFor(QStringLiteral("late3.bin")).size(), 1);
}

// A tile takes its picture from where it costs least: bytes held under another of its keys,
// then a file this client is uploading (its message still in flight), and only then the
// network. A file the client did not make is never read, and a video takes no held bytes.
TEST_F(MediaViewsTest, AttachmentTilesFindTheirPictureAtHandBeforeTheNetwork)
{
    const QByteArray png = greenPng();
    const auto shownPixel = [this](const AttachmentViewState &view) {
        return picture(view.pictureSource()).pixel(2, 2);
    };

    QJsonObject heldJson = attachmentJson(QStringLiteral("held2"), QStringLiteral("a.png"),
                                          QStringLiteral("inline=1"));
    bytes->rememberBytes(heldJson.value(QStringLiteral("download_url")).toString(), png);
    AttachmentViewState held;
    held.setAttachment(heldJson);
    held.setSession(session.get());
    ASSERT_FALSE(held.pictureSource().isEmpty());
    EXPECT_EQ(shownPixel(held), QColor(Qt::green).rgb());

    const QString upload = root.filePath(QStringLiteral("upload.png"));
    QFile file(upload);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(png);
    file.close();
    const QJsonObject local{{QStringLiteral("id"), QStringLiteral("temp-att")},
                            {QStringLiteral("file_name"), QStringLiteral("upload.png")},
                            {QStringLiteral("kind"), QStringLiteral("image")},
                            {QStringLiteral("file_url"), upload}};
    AttachmentViewState stranger;
    stranger.setAttachment(local);
    stranger.setSession(session.get());
    ASSERT_TRUE(waitUntil([&] { return !stranger.isLoading(); }));
    EXPECT_TRUE(stranger.pictureSource().isEmpty());

    chatFiles->rememberUpload(upload);
    QJsonObject ownJson = local;
    ownJson.insert(QStringLiteral("id"), QStringLiteral("temp-att-2"));
    AttachmentViewState own;
    own.setAttachment(ownJson);
    own.setSession(session.get());
    ASSERT_TRUE(waitUntil([&] { return !own.pictureSource().isEmpty(); }));
    EXPECT_EQ(shownPixel(own), QColor(Qt::green).rgb());
    EXPECT_TRUE(queriesFor(QStringLiteral("held2")).isEmpty());
}

// An attachment that came without an id (blank or spaces) still shows its picture from its
// addresses and still finds the file this client sent, though nothing can listen for its id.
TEST_F(MediaViewsTest, AnAttachmentWithoutAnIdStillShowsItsPictureAndFindsItsFile)
{
    const QByteArray png = greenPng();
    const QString upload = root.filePath(QStringLiteral("sent.png"));
    QFile file(upload);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(png);
    file.close();
    chatFiles->rememberUpload(upload);

    for (const QString &id : {QString(), QStringLiteral("   ")}) {
        const QJsonObject json{{QStringLiteral("id"), id},
                               {QStringLiteral("file_name"), QStringLiteral("sent.png")},
                               {QStringLiteral("kind"), QStringLiteral("image")},
                               {QStringLiteral("file_size"), png.size()},
                               {QStringLiteral("file_url"), upload}};
        AttachmentViewState view;
        view.setAttachment(json);
        view.setSession(session.get());
        ASSERT_TRUE(waitUntil([&] { return !view.pictureSource().isEmpty(); }))
            << "id \"" << id.toStdString() << '"';
        EXPECT_EQ(picture(view.pictureSource()).pixel(2, 2), QColor(Qt::green).rgb());
        EXPECT_TRUE(waitUntil([&] {
            return downloads->item(id).status == DownloadStatus::completed;
        })) << "id \""
            << id.toStdString() << '"';
    }
}

TEST_F(MediaViewsTest, FileRowsOpenDocumentsWithTheirProgram)
{
    AttachmentViewState row;
    row.setAttachment({{QStringLiteral("id"), QStringLiteral("doc1")},
                       {QStringLiteral("file_name"), QStringLiteral("plan.pdf")},
                       {QStringLiteral("file_size"), 4000},
                       {QStringLiteral("download_url"), media(QStringLiteral("doc1?size=4000"))}});
    row.setSession(session.get());
    EXPECT_FALSE(row.presentation().showsTile);
    EXPECT_EQ(row.subtitle(), AttachmentViewState::SizeSubtitle);
    EXPECT_EQ(row.sizeText(), QStringLiteral("3.9 KB"));
    row.tapRow();
    ASSERT_TRUE(waitUntil([&] { return row.downloaded(); }));
    row.tapRow();
    EXPECT_EQ(opener.opened, QStringList{row.download().filePathText()});
}

// A new picture under the same address loads again after eviction: the byte cache and its
// disk copy forget it and the media address changes, so no pixmap cache serves the old one.
TEST_F(MediaViewsTest, EvictionReloads)
{
    const QString address = QStringLiteral("/media/attachments/logo.png?thumb=1");
    const QString resolved = resolve()(address);
    bytes->storeBytes(resolved, {}, "old");
    bytes->waitForDiskWrites();
    images->rememberSvg(QStringLiteral("  ") + address, "<svg/>");
    const int generation = images->generation();
    images->evictUrl(QStringLiteral(" ") + address + QStringLiteral(" "));
    EXPECT_FALSE(bytes->cachedBytes(resolved));
    EXPECT_FALSE(runTask(bytes->readDownloadedFile(resolved)));
    EXPECT_FALSE(images->cachedSvgBytes(address));
    EXPECT_FALSE(images->cachedSvgBytes(resolved));
    EXPECT_NE(images->generation(), generation);
    const auto fresh = runTask(bytes->fetchBytes(*client, resolved, {resolved}));
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(QImage::fromData(*fresh).isNull());
}

// How often the stand-in served a path, whatever its query.
int servedCount(const dev::DevServer &server, const QString &path)
{
    int count = 0;
    for (const dev::LoggedRequest &request : server.requests())
        count += request.path == path;
    return count;
}

// The reply thumbnail takes bytes already at hand without a request, else fetches once for
// every view of the attachment; bytes that reach the byte cache under its id show at once;
// without a picture it shows the icon of the attachment's kind.
TEST_F(MediaViewsTest, ReplyThumbnailsTakeBytesAtHandElseFetchOnce)
{
    const auto attachment = [this](const QString &id, const QJsonObject &more) {
        QJsonObject json{{QStringLiteral("id"), id}};
        for (auto it = more.begin(); it != more.end(); ++it)
            json.insert(it.key(), it.value());
        return json;
    };
    const auto shown = [this](const ReplyThumbnailState &thumbnail) {
        return picture(thumbnail.pictureSource());
    };

    // At hand under its resolved thumbnail address: shown at once, nothing fetched.
    const QString heldAddress = QStringLiteral("/media/attachments/held.png?thumb=1");
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    red.save(&buffer, "PNG");
    bytes->rememberBytes(resolve()(heldAddress), png);
    ReplyThumbnailState held;
    held.setAttachment(
        attachment(QStringLiteral("held"), {{QStringLiteral("thumbnail_url"), heldAddress}}));
    held.setSession(session.get());
    EXPECT_FALSE(held.isLoading());
    EXPECT_EQ(shown(held).pixel(2, 2), QColor(Qt::red).rgb());

    // Two thumbnails of one attachment without a thumbnail or preview address: one request,
    // for the original, and both show it.
    const QJsonObject original =
        attachment(QStringLiteral("orig"),
                   {{QStringLiteral("download_url"), media(QStringLiteral("orig.png"))},
                    {QStringLiteral("kind"), QStringLiteral("image")}});
    ReplyThumbnailState first, second;
    for (ReplyThumbnailState *view : {&first, &second}) {
        view->setAttachment(original);
        view->setSession(session.get());
    }
    EXPECT_TRUE(first.isLoading());
    ASSERT_TRUE(waitUntil([&] { return !first.isLoading() && !second.isLoading(); }));
    EXPECT_EQ(servedCount(server, QStringLiteral("/media/attachments/orig.png")), 1);
    EXPECT_FALSE(shown(first).isNull());
    EXPECT_FALSE(shown(second).isNull());

    // A failed fetch leaves the icon; bytes stored under the id later (a download elsewhere)
    // show at once.
    ReplyThumbnailState failed;
    failed.setAttachment(attachment(
        QStringLiteral("gone"),
        {{QStringLiteral("thumbnail_url"), QStringLiteral("/media/attachments/gone?fail=1")},
         {QStringLiteral("kind"), QStringLiteral("video")}}));
    failed.setSession(session.get());
    ASSERT_TRUE(waitUntil([&] { return !failed.isLoading(); }));
    EXPECT_TRUE(failed.pictureSource().isEmpty());
    EXPECT_EQ(failed.fallbackIcon(), QStringLiteral("assets/icons/common/file_video_outline.svg"));
    bytes->storeBytes(QStringLiteral("gone"), {}, png);
    EXPECT_EQ(shown(failed).pixel(2, 2), QColor(Qt::red).rgb());

    // The icon follows the kind; nothing to fetch means no ring.
    const struct
    {
        QJsonObject fields;
        const char *icon;
    } kinds[] = {
        {{{QStringLiteral("file_name"), QStringLiteral("photo.JPG")}}, "image_2_outline"},
        {{{QStringLiteral("file_name"), QStringLiteral("clip.mov")}}, "file_video_outline"},
        {{{QStringLiteral("is_voice"), true}}, "file_audio_outline"},
        {{{QStringLiteral("file_name"), QStringLiteral("plan.pdf")}}, "file_outline"},
    };
    for (const auto &row : kinds) {
        ReplyThumbnailState bare;
        bare.setAttachment(attachment(QStringLiteral("bare"), row.fields));
        bare.setSession(session.get());
        EXPECT_FALSE(bare.isLoading()) << row.icon;
        EXPECT_TRUE(bare.pictureSource().isEmpty()) << row.icon;
        EXPECT_EQ(bare.fallbackIcon(),
                  QStringLiteral("assets/icons/common/%1.svg").arg(QLatin1String(row.icon)));
    }
}

// A remote SVG downloads once and is remembered under its trimmed and resolved address; it is
// drawn at the size a view asks for. Another view of it (or a view that comes back to it) shows
// it without a download; a missing one fails, as does no address; an eviction fetches it again.
TEST_F(MediaViewsTest, CachedSvgDownloadsOnceAndDrawsAtTheViewsSize)
{
    const QString logo = QStringLiteral("/media/logos/demo.svg");
    CachedSvgState first;
    first.setAddress(logo);
    first.setSession(session.get());
    EXPECT_EQ(first.status(), CachedSvgState::Loading);
    ASSERT_TRUE(waitUntil([&] { return first.status() == CachedSvgState::Ready; }));
    EXPECT_TRUE(images->cachedSvgBytes(logo));
    MediaImageProvider provider(*bytes);
    QSize size;
    const QString id = first.pictureSource().mid(QStringLiteral("image://media/").size());
    EXPECT_EQ(provider.requestImage(id, &size, QSize(96, 96)).size(), QSize(96, 96));
    EXPECT_EQ(provider.requestImage(id, &size, QSize(20, 20)).size(), QSize(20, 20));

    CachedSvgState second;
    second.setAddress(QStringLiteral("  ") + logo + QStringLiteral(" "));
    second.setSession(session.get());
    EXPECT_EQ(second.status(), CachedSvgState::Ready);

    first.setAddress(QStringLiteral("/media/logos/missing.svg"));
    ASSERT_TRUE(waitUntil([&] { return first.status() == CachedSvgState::Failed; }));
    EXPECT_TRUE(first.pictureSource().isEmpty());
    first.setAddress(logo);
    EXPECT_EQ(first.status(), CachedSvgState::Ready);
    first.setAddress(QStringLiteral("   "));
    EXPECT_EQ(first.status(), CachedSvgState::Failed);
    EXPECT_EQ(servedCount(server, logo), 1);

    images->evictUrl(logo);
    EXPECT_EQ(second.status(), CachedSvgState::Loading);
    ASSERT_TRUE(waitUntil([&] { return second.status() == CachedSvgState::Ready; }));
    EXPECT_EQ(servedCount(server, logo), 2);
}

class ImagePreviewTest : public MediaViewsTest
{};

TEST_F(ImagePreviewTest, ShowsAtHandThenTheFullPictureWithProgress)
{
    const QString thumb = media(QStringLiteral("big.png?thumb=1"));
    const auto small = runTask(bytes->fetchBytes(*client, {}, {thumb}));
    ASSERT_TRUE(small);
    ImagePreviewState preview;
    preview.setSession(session.get());
    preview.setImageUrl(thumb);
    QList<double> published;
    QObject::connect(&preview, &ImagePreviewState::progressChanged, &preview,
                     [&] { published.append(preview.progress()); });
    preview.start();
    EXPECT_TRUE(preview.isLoadingFullImage());
    EXPECT_EQ(preview.shownBytes(), small) << "the cached thumbnail shows at once";
    EXPECT_FALSE(preview.takeContextMenu()) << "no menu while the full picture loads";
    ASSERT_TRUE(waitUntil([&] { return preview.hasFullImage(); }));
    EXPECT_FALSE(preview.isLoadingFullImage());
    EXPECT_EQ(QImage::fromData(*preview.shownBytes()).width(), 640);
    EXPECT_EQ(published.last(), 1);

    // Already cached in full: no loading at all.
    ImagePreviewState again;
    again.setSession(session.get());
    again.setImageUrl(thumb);
    again.start();
    ASSERT_TRUE(waitUntil([&] { return again.hasFullImage(); }));
}

TEST_F(ImagePreviewTest, ProgressStepsBelowOnePercentAreNotPublished)
{
    ImagePreviewState preview;
    QList<double> published;
    QObject::connect(&preview, &ImagePreviewState::progressChanged, &preview,
                     [&] { published.append(preview.progress()); });
    preview.reportProgress(50, 10000);
    preview.reportProgress(120, 10000);
    preview.reportProgress(150, 10000);
    preview.reportProgress(10000, 10000);
    preview.reportProgress(10, -1);
    EXPECT_EQ(published, (QList<double>{0.012, 1, -1}));
}

TEST_F(ImagePreviewTest, ZoomAndPanStayWithinBounds)
{
    ImagePreviewState preview;
    const QSizeF area(600, 400), fitted(600, 300);
    preview.zoomAt(10, {0, 0}, area, fitted);
    EXPECT_DOUBLE_EQ(preview.scale(), ImagePreviewState::kMaxScale);
    preview.zoomAt(0.01, {0, 0}, area, fitted);
    EXPECT_DOUBLE_EQ(preview.scale(), ImagePreviewState::kMinScale);
    EXPECT_EQ(preview.offset(), QPointF(0, 0)) << "a picture smaller than the area stays centred";
    preview.resetView();
    preview.zoomAt(2, {200, 0}, area, fitted); // about a point right of the centre
    EXPECT_DOUBLE_EQ(preview.scale(), 2);
    EXPECT_DOUBLE_EQ(preview.offset().x(), -200);
    preview.panBy({-1000, 500}, area, fitted);
    EXPECT_EQ(preview.offset(), QPointF(-300, 100));
}

TEST_F(ImagePreviewTest, ContextMenuOpensOncePerClickAndSaveWritesTheFile)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");

    ImagePreviewState preview;
    preview.setSession(session.get());
    preview.setImageBytes(png);
    preview.setTitle(QStringLiteral("Screenshot"));
    preview.start();
    EXPECT_FALSE(preview.isLoadingFullImage());
    EXPECT_TRUE(preview.takeContextMenu());
    EXPECT_FALSE(preview.takeContextMenu()) << "the same right click reported twice";
    QTest::qWait(ImagePreviewState::kMenuRepeatMs + 20);
    EXPECT_TRUE(preview.takeContextMenu());
    EXPECT_EQ(preview.defaultFileName(), QStringLiteral("Screenshot.png"));

    // The user confirmed replacing a file that has content: it is written, whole.
    const QString target = root.filePath(QStringLiteral("saved.png"));
    writeFile(target, "an older, longer file that must be replaced entirely");
    QList<bool> answers;
    QObject::connect(&preview, &ImagePreviewState::saveFinished,
                     [&answers](bool saved) { answers.append(saved); });
    {
        // Written on the file pool, not while the call runs.
        HeldPool held;
        preview.saveTo(QUrl::fromLocalFile(target));
        QCoreApplication::processEvents();
        EXPECT_TRUE(answers.isEmpty());
    }
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 1; }));
    EXPECT_TRUE(answers[0]);
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), png);
    // A failed write is reported.
    preview.saveTo(QUrl::fromLocalFile(root.filePath(QStringLiteral("missing/dir/x.png"))));
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 2; }));
    EXPECT_FALSE(answers[1]);

    // Copied: decoded on the file pool, then put on the clipboard whole; bytes that are no
    // picture are reported.
    QList<bool> copies;
    QObject::connect(&preview, &ImagePreviewState::copyFinished,
                     [&copies](bool copied) { copies.append(copied); });
    QGuiApplication::clipboard()->clear();
    {
        HeldPool held;
        preview.copyImage();
        QCoreApplication::processEvents();
        EXPECT_TRUE(copies.isEmpty());
    }
    ASSERT_TRUE(waitUntil([&] { return copies.size() == 1; }));
    EXPECT_TRUE(copies[0]);
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(8, 8));
    ImagePreviewState broken;
    broken.setSession(session.get());
    broken.setImageBytes(QByteArrayLiteral("not a picture"));
    broken.start();
    QObject::connect(&broken, &ImagePreviewState::copyFinished,
                     [&copies](bool copied) { copies.append(copied); });
    broken.copyImage();
    ASSERT_TRUE(waitUntil([&] { return copies.size() == 2; }));
    EXPECT_FALSE(copies[1]);
}

// The full picture is parked in the shared byte cache for the image provider under the
// preview's own key; closing the preview gives that memory back, and a picture too large to
// hold is never parked at all.
TEST_F(ImagePreviewTest, ClosingThePreviewReleasesItsPictureAndHugeOnesAreRefused)
{
    const QString address = media(QStringLiteral("big.png"));
    QString source;
    {
        ImagePreviewState preview;
        preview.setSession(session.get());
        preview.setImageUrl(address);
        preview.start();
        ASSERT_TRUE(waitUntil([&] { return preview.hasFullImage(); }));
        source = preview.pictureSource();
        EXPECT_EQ(picture(source).width(), 640);
    }
    EXPECT_TRUE(picture(source).isNull()) << "the closed preview's bytes stay in memory";

    ImagePreviewState huge;
    huge.setSession(session.get());
    huge.setImageBytes(QByteArray(ImagePreviewState::kLargestShownBytes + 1, '\x89'));
    huge.start();
    EXPECT_TRUE(huge.showsError());
    EXPECT_FALSE(huge.hasPicture());
}

// The preview draws what its callers hand it: a server path is fetched where the session
// resolves it, a bundled picture is drawn from the assets, and an "assets/" address that
// climbs out of them, like a server path that answers nothing, shows the error view.
TEST_F(ImagePreviewTest, RelativeAndAssetAddressesAreDrawn)
{
    ImagePreviewState relative;
    relative.setSession(session.get());
    relative.setImageUrl(QStringLiteral(" /media/attachments/big.png "));
    relative.start();
    ASSERT_TRUE(waitUntil([&] { return !relative.isLoadingFullImage(); }));
    EXPECT_TRUE(relative.hasFullImage());
    EXPECT_EQ(picture(relative.pictureSource()).width(), 640);

    struct Case
    {
        const char *address;
        bool drawn;
    } cases[] = {
        {"assets/icons/common/image_2_outline.svg", true},
        {"assets/launcher/ic_tray.png", true},
        {"assets/../../../etc/passwd", false},
        {"assets/", false},
        {"/media/attachments/gone.png?fail=1", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address);
        ImagePreviewState preview;
        preview.setSession(session.get());
        preview.setImageUrl(QString::fromLatin1(c.address));
        preview.start();
        ASSERT_TRUE(waitUntil([&] { return !preview.isLoadingFullImage(); }));
        EXPECT_EQ(preview.showsError(), !c.drawn);
        EXPECT_EQ(preview.hasPicture(), c.drawn);
        if (c.drawn) {
            const QUrl source(preview.pictureSource());
            const QString file =
                source.isLocalFile() ? source.toLocalFile() : QLatin1Char(':') + source.path();
            EXPECT_FALSE(QImage(file).isNull()) << file.toStdString();
        }
    }
}

TEST_F(ImagePreviewTest, NothingToShowIsAnError)
{
    ImagePreviewState preview;
    preview.setSession(session.get());
    preview.start();
    EXPECT_TRUE(preview.showsError());
    EXPECT_FALSE(preview.takeContextMenu());

    ImagePreviewState failing;
    failing.setSession(session.get());
    failing.setImageUrl(media(QStringLiteral("gone.png?fail=1")));
    failing.start();
    ASSERT_TRUE(waitUntil([&] { return !failing.isLoadingFullImage(); }));
    EXPECT_TRUE(failing.showsError());
}

} // namespace
} // namespace vesk::test
