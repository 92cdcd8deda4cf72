#include "data/media_fixture.h"
#include "media/app_image_cache_service.h"
#include "media/attachment_view_state.h"
#include "media/data/downloads_view_model.h"
#include "media/data/file_opener.h"
#include "media/image_preview_state.h"
#include "media/media_image_provider.h"
#include "media/media_session.h"
#include "ui_kit/images/network_image_cache.h"

#include <QBuffer>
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
                            root.filePath(QStringLiteral("cache/index.json"))});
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
    EXPECT_NE(second.pictureSource(), before);
    EXPECT_EQ(picture(second.pictureSource()).width(), 640);
    EXPECT_EQ(opened.first().at(0).toString(), QStringLiteral("photo.png"));
    EXPECT_FALSE(QImage::fromData(opened.first().at(2).toByteArray()).isNull());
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
    EXPECT_FALSE(bytes->readDownloadedFile(resolved));
    EXPECT_FALSE(images->cachedSvgBytes(address));
    EXPECT_FALSE(images->cachedSvgBytes(resolved));
    EXPECT_NE(images->generation(), generation);
    const auto fresh = runTask(bytes->fetchBytes(*client, resolved, {resolved}));
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(QImage::fromData(*fresh).isNull());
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
    ASSERT_TRUE(preview.saveTo(QUrl::fromLocalFile(target)));
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), png);
    // A failed write is reported.
    EXPECT_FALSE(
        preview.saveTo(QUrl::fromLocalFile(root.filePath(QStringLiteral("missing/dir/x.png")))));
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
