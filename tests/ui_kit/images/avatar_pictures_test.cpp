#include "core/logging/app_logger.h"
#include "devserver/dev_server.h"
#include "support/captured_log.h"
#include "ui_kit/images/avatar_image_provider.h"
#include "ui_kit/images/avatar_images.h"
#include "ui_kit/images/media_url.h"
#include "ui_kit/images/network_image_cache.h"

#include <QBuffer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

using namespace vesk;
using Kind = AvatarImage::Kind;

namespace {

// PNG is lossless, so colours checked after decoding are the ones painted. The buffer writes
// straight into bytes, which is why the array can be returned as it is.
QByteArray encode(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A wide picture in three vertical bands: red, green (the middle half), blue.
QByteArray bandedPng(int width, int height)
{
    // The constructor leaves the pixels uninitialised, so the bands have to cover the whole
    // picture. They meet exactly when the width divides by four, as it does for every caller here:
    // 80 gives red in columns 0 to 19, green in 20 to 59 and blue in 60 to 79.
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 4, height, Qt::red);
    painter.fillRect(width / 4, 0, width / 2, height, Qt::green);
    painter.fillRect(3 * width / 4, 0, width - 3 * width / 4, height, Qt::blue);
    // Ends painting before the picture is read; otherwise the painter would stay active on it
    // until the function returns.
    painter.end();
    return encode(image);
}

// Gives the part after the provider's prefix, which is the id Qt hands to an image provider. It
// cuts by length without checking the prefix, so an empty address gives an empty id.
QString idOf(const QUrl &url)
{
    return url.toString().mid(QStringLiteral("image://kitavatar/").size());
}

TEST(ResolveMediaUrl, ServerPathsTakeTheBackendAddressEverythingElseStays)
{
    // Only the first three sources take the backend address, and with or without a leading slash
    // the join has one slash. Being relative is not enough to be joined: media/a.png is,
    // assets/icons/user.svg is not. Nor is a leading slash: shares, home and temporary folders
    // come back unchanged. Blank input gives an empty string.
    const std::pair<const char *, const char *> cases[] = {
        {"/media/a.png", "https://b.example/base/media/a.png"},
        {"media/a.png", "https://b.example/base/media/a.png"},
        {"  /media/a.png  ", "https://b.example/base/media/a.png"},
        {"", ""},
        {"   ", ""},
        {"https://cdn.example/a.png", "https://cdn.example/a.png"},
        {"http://cdn.example/a.png", "http://cdn.example/a.png"},
        {"data:image/png;base64,AAAA", "data:image/png;base64,AAAA"},
        {"assets/icons/user.svg", "assets/icons/user.svg"},
        {"<svg/>", "<svg/>"},
        {"mock://avatar", "mock://avatar"},
        {"file:///tmp/a.png", "file:///tmp/a.png"},
        {"ftp://files.example/a.png", "ftp://files.example/a.png"},
        {"C:\\pictures\\a.png", "C:\\pictures\\a.png"},
        {"D:/pictures/a.png", "D:/pictures/a.png"},
        {"//fileserver/share/a.png", "//fileserver/share/a.png"},
        {"/home/sara/a.png", "/home/sara/a.png"},
        {"/Users/sara/a.png", "/Users/sara/a.png"},
        {"/tmp/a.png", "/tmp/a.png"},
        {"/var/folders/a.png", "/var/folders/a.png"},
        {"/private/var/a.png", "/private/var/a.png"},
    };
    // The second spelling has spaces around it and a slash at its end. Both must be dropped, or
    // "/media/a.png" would come out with a double slash after "base".
    for (const char *backend : {"https://b.example/base", " https://b.example/base/ "}) {
        const MediaUrlResolver resolve = mediaUrlResolverFor(QString::fromUtf8(backend));
        for (const auto &[source, expected] : cases)
            EXPECT_EQ(resolve(QString::fromUtf8(source)), QString::fromUtf8(expected))
                << backend << " " << source;
    }
}

// What decides must not depend on the local disk: "/media" is a folder on Linux, and an
// answer that did would tell the server which files this machine holds.
TEST(ResolveMediaUrl, NeverAsksTheLocalDisk)
{
    // The same path resolves alike whether a file is there or not, wherever the test runs.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString local = dir.filePath("here.png");
    // Taken before the file exists and compared again once it does, so a resolver that looked for
    // the file would give two different answers.
    const QString absent = resolveMediaUrl("https://b.example", local);
    QFile file(local);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    EXPECT_EQ(resolveMediaUrl("https://b.example", local), absent);
    // A server path that is also a folder here stays the server's.
    EXPECT_EQ(resolveMediaUrl("https://b.example", "/media/a.png"),
              "https://b.example/media/a.png");
}

// Every decision reaches an Image only as an address of the kit's provider.
TEST(AvatarImageProvider, DecisionsBecomeProviderAddressesOnly)
{
    const QString svg = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'>"
                        "<rect width='10' height='10' fill='#ff0000'/></svg>";
    // One source for each way a picture can arrive: inline SVG, base64 SVG, base64 raster, bundled
    // asset, network raster and network SVG, the last with a query after its extension.
    const QString sources[] = {
        svg,
        "data:image/svg+xml;base64," + svg.toUtf8().toBase64(),
        "data:image/png;base64," + bandedPng(8, 4).toBase64(),
        "assets/icons/kit/user.svg",
        "https://cdn.test/a.png",
        "https://cdn.test/a.svg?v=1",
    };
    for (const QString &source : sources) {
        const QUrl url = AvatarImageProvider::urlFor(decideAvatarImage(source, 40), Qt::red);
        // Data addresses run long, so the failure message shows only the first 40 characters.
        EXPECT_EQ(url.scheme(), "image") << source.left(40).toStdString();
        EXPECT_EQ(url.host(), "kitavatar");
    }
    for (const char *refused : {"file:///etc/hostname", "qrc:/Vesk/UiKit/icons/user.svg",
                                "mock://avatar", "/etc/hostname", "javascript:alert(1)"}) {
        // A refused source gives an empty address, not a provider address that fails later, so an
        // Image has nothing to load.
        EXPECT_TRUE(AvatarImageProvider::urlFor(decideAvatarImage(refused, 40)).isEmpty())
            << refused;
    }
}

TEST(AvatarImageProvider, DrawsInlineSvgContainedAndRastersCovering)
{
    // A wide red SVG contained in a square: red across the middle, clear above and below.
    const QString wide = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 20 10'>"
                         "<rect width='20' height='10' fill='#ff0000'/></svg>";
    const QImage svg = AvatarImageProvider::renderLocal(
        idOf(AvatarImageProvider::urlFor(decideAvatarImage(wide, 40))), QSize(44, 44));
    ASSERT_EQ(svg.size(), QSize(44, 44));
    // The 20 by 10 view box grows by 2.2 to 44 by 22 and is centred, so red fills rows 11 to 32:
    // the centre is red and row 2 is clear.
    EXPECT_EQ(svg.pixelColor(22, 22), QColor(Qt::red));
    EXPECT_EQ(svg.pixelColor(22, 2).alpha(), 0);

    const QImage base64 = AvatarImageProvider::renderLocal(
        idOf(AvatarImageProvider::urlFor(
            decideAvatarImage("data:image/svg+xml;base64," + wide.toUtf8().toBase64(), 40))),
        QSize(44, 44));
    // Compares whole pictures: the base64 form carries the same SVG and must not differ from the
    // inline one in a single pixel.
    EXPECT_EQ(base64, svg);

    // A wide picture covering a square keeps its middle, not squeezed.
    const QImage raster = AvatarImageProvider::renderLocal(
        idOf(AvatarImageProvider::urlFor(
            decideAvatarImage("data:image/png;base64," + bandedPng(80, 40).toBase64(), 40))),
        QSize(20, 20));
    ASSERT_EQ(raster.size(), QSize(20, 20));
    // To cover 20 by 20, the 80 by 40 picture is halved to 40 by 20 and its middle 20 columns are
    // kept. These are source columns 20 to 59, exactly the green band. Squeezed instead, column 1
    // would be red and column 18 blue.
    EXPECT_EQ(raster.pixelColor(1, 10), QColor(Qt::green));
    EXPECT_EQ(raster.pixelColor(18, 10), QColor(Qt::green));

    // An unreadable inline SVG leaves the circle empty; an unreadable network SVG, or one
    // that reaches for other files, falls back to the letter.
    const QImage broken = AvatarImageProvider::renderSvg("<svg", QSize(8, 8));
    // Clear is not the same as null: this is a real picture with nothing painted on it, while the
    // downloaded cases below must give a null one.
    ASSERT_FALSE(broken.isNull());
    EXPECT_EQ(broken.pixelColor(4, 4).alpha(), 0);
    EXPECT_TRUE(AvatarImageProvider::renderDownloaded("<svg", true, QSize(8, 8)).isNull());
    // This markup is well formed, so it is the reference to another file, not a parse error, that
    // has to make the result null.
    EXPECT_TRUE(AvatarImageProvider::renderDownloaded(
                    "<svg xmlns='http://www.w3.org/2000/svg'><image href='file:///etc/a.png' "
                    "width='4' height='4'/></svg>",
                    true, QSize(8, 8))
                    .isNull());
    EXPECT_TRUE(
        AvatarImageProvider::renderDownloaded("not a picture", false, QSize(8, 8)).isNull());
}

TEST(AvatarImageProvider, AssetSvgsTakeTheTintRastersDoNot)
{
    const AvatarImage asset = decideAvatarImage("assets/icons/common/user_bold.svg", 40);
    // Asserted first, since the tint check below means something only if the source was taken for
    // a bundled SVG.
    ASSERT_EQ(asset.kind, Kind::svgAsset);
    const QColor tint(0x3d, 0x43, 0x51);
    const QImage tinted =
        AvatarImageProvider::renderLocal(idOf(AvatarImageProvider::urlFor(asset, tint)), {44, 44});
    ASSERT_FALSE(tinted.isNull());
    int painted = 0;
    for (int y = 0; y < tinted.height(); ++y) {
        for (int x = 0; x < tinted.width(); ++x) {
            const QColor pixel = tinted.pixelColor(x, y);
            // Only fully opaque pixels are compared. Those along smoothed edges are partly
            // transparent, and their colour can be off by rounding.
            if (pixel.alpha() == 255) {
                ++painted;
                EXPECT_EQ(pixel.rgb(), tint.rgb());
            }
        }
    }
    // Without this an empty picture would pass, because the loop would have found no opaque pixel
    // to compare.
    EXPECT_GT(painted, 50);
    // Paths that leave the assets draw nothing.
    EXPECT_TRUE(AvatarImageProvider::renderLocal(
                    "svgasset/" + QString::fromLatin1(QByteArray("assets/../../etc/a.svg")
                                                          .toBase64(QByteArray::Base64UrlEncoding)),
                    {8, 8})
                    .isNull());
}

TEST(NetworkImageCache, KeepsRastersAtMostEightHundredPixelsOnASide)
{
    const QByteArray small = bandedPng(40, 20);
    // Compared byte for byte, not by size, so a small picture must not even be encoded again.
    EXPECT_EQ(NetworkImageCache::reducedForStorage(small), small);
    QImage stored;
    stored.loadFromData(NetworkImageCache::reducedForStorage(bandedPng(1000, 500)));
    // The longer side goes from 1000 to 800, and the other follows by the same factor, from 500 to
    // 400.
    EXPECT_EQ(stored.size(), QSize(800, 400));
    // A picture within the limit is stored as it came.
    stored.loadFromData(NetworkImageCache::reducedForStorage(bandedPng(600, 300)));
    EXPECT_EQ(stored.size(), QSize(600, 300));
    // A body that is no picture, such as an error page, gives empty bytes.
    EXPECT_TRUE(NetworkImageCache::reducedForStorage("<html>not found</html>").isEmpty());
}

// Waits for a fetch by running a local event loop until the callback arrives, for ten seconds at
// most. An empty array is also a proper answer, so a timeout is recognised by done staying false:
// it fails the expectation and the caller still gets an empty array.
QByteArray fetchNow(NetworkImageCache &cache, const QUrl &address, bool svg)
{
    QEventLoop loop;
    QByteArray result;
    bool done = false;
    cache.fetch(address, svg, nullptr, [&](const QByteArray &bytes) {
        result = bytes;
        done = true;
        loop.quit();
    });
    // The callback may already have run inside fetch. Its quit would then have come before exec
    // and had no effect, and the loop would wait out the full ten seconds.
    if (!done) {
        // The loop is the timer's context object, so a timer still pending when this function
        // returns is dropped with it.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    EXPECT_TRUE(done) << address.toString().toStdString();
    return result;
}

// Against the stand-in backend: pictures download without credentials, the second request
// for one comes from the file cache, and nothing but http(s) is fetched.
TEST(NetworkImageCache, DownloadsOnceThenServesFromTheFileCache)
{
    dev::DevServer server;
    ASSERT_NE(server.listenLocal(), 0);
    QTemporaryDir folder;
    // Declared after the server and the folder, so it is destroyed before both.
    NetworkImageCache cache(folder.path());
    const QUrl png(server.baseAddress() + "/media/avatars/demo.png");
    // Counts only requests under /media/, and checks on every call that none of them carried
    // credentials.
    const auto mediaRequests = [&] {
        int count = 0;
        for (const auto &request : server.requests()) {
            if (request.path.startsWith("/media/")) {
                ++count;
                EXPECT_FALSE(request.hasAuthorization);
            }
        }
        return count;
    };

    QImage first;
    ASSERT_TRUE(first.loadFromData(fetchNow(cache, png, false)));
    EXPECT_EQ(first.size(), QSize(48, 48));
    EXPECT_EQ(mediaRequests(), 1);
    EXPECT_FALSE(fetchNow(cache, png, false).isEmpty());
    EXPECT_EQ(mediaRequests(), 1);

    const QByteArray svg =
        fetchNow(cache, QUrl(server.baseAddress() + "/media/logos/demo.svg"), true);
    EXPECT_TRUE(svg.startsWith("<svg"));
    EXPECT_TRUE(
        fetchNow(cache, QUrl(server.baseAddress() + "/media/missing.png"), false).isEmpty());
    // One request for the PNG, one for the SVG and one for the missing picture: a download that
    // finds nothing still counts, a cached answer does not.
    EXPECT_EQ(mediaRequests(), 3);

    // /etc/hostname exists on many Linux systems, so an empty answer here points to a refused
    // scheme and not to an absent file.
    EXPECT_TRUE(fetchNow(cache, QUrl("file:///etc/hostname"), false).isEmpty());
    EXPECT_TRUE(fetchNow(cache, QUrl("ftp://127.0.0.1/a.png"), false).isEmpty());
    EXPECT_EQ(mediaRequests(), 3);
}

// A body past the limit is cut off and answered as a failed download, and nothing is kept of
// it; a picture larger than the stored size is still reduced (off the GUI thread) and served,
// from the file cache the second time.
TEST(NetworkImageCache, RefusesAnOversizedBodyAndReducesABigPicture)
{
    dev::DevServer server;
    ASSERT_NE(server.listenLocal(), 0);
    QTemporaryDir folder;
    NetworkImageCache cache(folder.path());
    // The test keeps its own pointer to the log so that it can count lines in it after handing it
    // over as a sink.
    auto log = std::make_shared<test::CapturedLog>();
    const int sink = LogFacility::instance().addSink(log);

    // The body begins with a complete PNG and goes past the limit only through the zero bytes
    // after it. A decoder could still read the picture at its start, so the refusal has to come
    // from the length.
    QByteArray huge = bandedPng(40, 20);
    huge.append(QByteArray(NetworkImageCache::kLargestBody, '\0'));
    server.serveMedia("/media/avatars/huge.png", huge, "image/png");
    const QUrl hugeAddress(server.baseAddress() + "/media/avatars/huge.png");
    EXPECT_TRUE(fetchNow(cache, hugeAddress, false).isEmpty());
    EXPECT_TRUE(fetchNow(cache, hugeAddress, true).isEmpty());
    // Asked for once as a raster and once as an SVG, and both reached the server: the limit holds
    // for either, and a failed download leaves nothing to answer from.
    EXPECT_EQ(server.callCount("media/avatars/huge.png"), 2);
    EXPECT_EQ(log->count("not downloaded"), 2);
    // Too large is not the same as absent, so the address is not marked as missing.
    EXPECT_FALSE(cache.isMissing(hugeAddress));
    LogFacility::instance().removeSink(sink);

    server.serveMedia("/media/avatars/big.png", bandedPng(2400, 1200), "image/png");
    const QUrl big(server.baseAddress() + "/media/avatars/big.png");
    for (int round = 0; round < 2; ++round) {
        QImage served;
        ASSERT_TRUE(served.loadFromData(fetchNow(cache, big, false))) << round;
        EXPECT_EQ(served.size(), QSize(800, 400));
        // The middle of the reduced picture lies in the green band, columns 200 to 599, which
        // shows that the content was scaled and not just the size.
        EXPECT_EQ(served.pixelColor(400, 200), QColor(Qt::green));
    }
    EXPECT_EQ(server.callCount("media/avatars/big.png"), 1);
}

// The file steps run in the order asked for: a removal is seen by the fetch that follows it,
// and a sign-out while a stored picture is being read answers nothing and keeps nothing.
TEST(NetworkImageCache, RemovalsAndSignOutsReachTheFetchesAfterThem)
{
    dev::DevServer server;
    ASSERT_NE(server.listenLocal(), 0);
    QTemporaryDir folder;
    NetworkImageCache cache(folder.path());
    const QUrl png(server.baseAddress() + "/media/avatars/demo.png");
    ASSERT_FALSE(fetchNow(cache, png, false).isEmpty());
    // Nothing waits for the removal. The next fetch has to queue behind it; if it overtook the
    // removal, it would find the stored file and the count would stay at one.
    cache.remove(png);
    ASSERT_FALSE(fetchNow(cache, png, false).isEmpty());
    EXPECT_EQ(server.callCount("media/avatars/demo.png"), 2);

    QEventLoop loop;
    // Optional, so that "not answered yet" can be told from "answered with nothing".
    std::optional<QByteArray> answer;
    cache.fetch(png, false, nullptr, [&](const QByteArray &bytes) {
        answer = bytes;
        loop.quit();
    });
    // Called before the event loop runs, while the read of the stored picture can still be under
    // way.
    cache.forgetAll();
    if (!answer) {
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->isEmpty());
    // Still two: the interrupted read must not turn into a download.
    EXPECT_EQ(server.callCount("media/avatars/demo.png"), 2);
    // The sign-out removes the folder; the fresh index lays it out again and stores in it.
    ASSERT_TRUE(QDir(folder.path()).removeRecursively());
    EXPECT_FALSE(fetchNow(cache, png, false).isEmpty());
    EXPECT_FALSE(fetchNow(cache, png, false).isEmpty());
    // Only the first of the two fetches adds a request. The second is served from the folder that
    // was laid out again, which proves the picture was stored there.
    EXPECT_EQ(server.callCount("media/avatars/demo.png"), 3);
}

// A picture the server does not have is asked for once, logged once, and afterwards known as
// missing: the cache answers at once and the avatar decision gives the letter.
TEST(NetworkImageCache, AnAddressWithoutAPictureIsAskedForAndLoggedOnce)
{
    dev::DevServer server;
    ASSERT_NE(server.listenLocal(), 0);
    QTemporaryDir folder;
    auto cache = std::make_shared<NetworkImageCache>(folder.path());
    auto log = std::make_shared<test::CapturedLog>();
    const int sink = LogFacility::instance().addSink(log);
    const QUrl missing(server.baseAddress() + "/media/avatars/missing.png");
    int told = 0;
    QObject::connect(cache.get(), &NetworkImageCache::missing, [&told] { ++told; });

    EXPECT_TRUE(fetchNow(*cache, missing, false).isEmpty());
    EXPECT_TRUE(cache->isMissing(missing));
    EXPECT_TRUE(fetchNow(*cache, missing, false).isEmpty());
    // Two fetches, yet the server, the signal and the log each count one, so the second answer
    // came from the remembered mark alone.
    EXPECT_EQ(server.callCount("media/avatars/missing.png"), 1);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(log->count("no picture at"), 1);
    LogFacility::instance().removeSink(sink);

    const QUrl present(server.baseAddress() + "/media/avatars/demo.png");
    EXPECT_FALSE(fetchNow(*cache, present, false).isEmpty());
    // The mark belongs to one address; a neighbour in the same folder is not affected.
    EXPECT_FALSE(cache->isMissing(present));
}

TEST(AvatarImages, AMissingNetworkPictureIsTheLetter)
{
    dev::DevServer server;
    ASSERT_NE(server.listenLocal(), 0);
    QTemporaryDir folder;
    auto cache = std::make_shared<NetworkImageCache>(folder.path());
    auto images = std::make_unique<AvatarImages>();
    images->setMediaUrlResolver(mediaUrlResolverFor(server.baseAddress()));
    images->setNetwork(cache);
    int changes = 0;
    QObject::connect(images.get(), &AvatarImages::missingPicturesChanged,
                     [&changes] { ++changes; });

    // Nothing has been fetched yet, so the decision can go by the address alone and still expects
    // a network picture.
    EXPECT_EQ(images->avatarImage("/media/avatars/missing.png", 40).kind,
              AvatarImages::NetworkRaster);
    // Fetched from the shared cache directly, under the full address the resolver makes of the
    // path. With another spelling the mark would not match the later question.
    fetchNow(*cache, QUrl(server.baseAddress() + "/media/avatars/missing.png"), false);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(images->missingPictures(), 1);
    const AvatarPicture letter = images->avatarImage("/media/avatars/missing.png", 40);
    EXPECT_EQ(letter.kind, AvatarImages::Fallback);
    EXPECT_TRUE(letter.source.isEmpty());
    EXPECT_EQ(images->avatarImage("/media/avatars/demo.png", 40).kind, AvatarImages::NetworkRaster);
}

TEST(AvatarImages, TapOpensThePreviewOnlyWithoutAnActionAndWithAPicture)
{
    AvatarImages images;
    images.setMediaUrlResolver(mediaUrlResolverFor("https://b.example"));
    struct Case
    {
        const char *imageUrl;
        bool preview;
        bool action;
        const char *previewTitle;
        const char *name;
        const char *tooltip;
        AvatarPreview expected;
    };
    // Expected values go by position. The first flag needs a preview asked for and an address that
    // is not blank; the second also needs no action, so the last row gives true, then false. The
    // title falls back to the name, and when both are blank, as in the third row, it is empty and
    // the flag after it is true. The last flag is true only where a tap opens the preview and
    // there is no tooltip. Turning the preview off still leaves the address resolved.
    const Case cases[] = {
        {"/m/a.png",
         true,
         false,
         "",
         "Sara",
         "",
         {true, true, "https://b.example/m/a.png", "Sara", false, "", true}},
        {"/m/a.png",
         true,
         false,
         "Logo",
         "Sara",
         "Hint",
         {true, true, "https://b.example/m/a.png", "Logo", false, "Hint", false}},
        {"/m/a.png",
         true,
         false,
         " ",
         " ",
         "",
         {true, true, "https://b.example/m/a.png", "", true, "", true}},
        {"  ", true, false, "", "Sara", "", {false, false, "", "Sara", false, "", false}},
        {"/m/a.png",
         false,
         false,
         "",
         "Sara",
         "",
         {false, false, "https://b.example/m/a.png", "Sara", false, "", false}},
        {"/m/a.png",
         true,
         true,
         "",
         "Sara",
         "",
         {true, false, "https://b.example/m/a.png", "Sara", false, "", false}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(
            images.previewFor(c.imageUrl, c.preview, c.action, c.previewTitle, c.name, c.tooltip),
            c.expected)
            << c.imageUrl << " preview " << c.preview << " action " << c.action;
    }
}

TEST(AvatarImages, PicturesSayHowTheyAreDrawn)
{
    AvatarImages images;
    images.setMediaUrlResolver(mediaUrlResolverFor("https://b.example"));
    const AvatarPicture network = images.avatarImage("/media/a.png", 40);
    EXPECT_EQ(network.kind, AvatarImages::NetworkRaster);
    EXPECT_EQ(network.location, "https://b.example/media/a.png");
    // For an avatar of 40 a raster fills the full 40 and is loaded at 100 pixels, with a fade of
    // 120 ms. An SVG is drawn at 22, loaded at twice that, 44, and appears without a fade.
    EXPECT_EQ(network.pixelSize, 100);
    EXPECT_EQ(network.fadeInMs, 120);
    EXPECT_DOUBLE_EQ(network.drawSize, 40);
    const AvatarPicture svg = images.avatarImage("/media/a.svg", 40);
    EXPECT_EQ(svg.kind, AvatarImages::NetworkSvg);
    EXPECT_TRUE(svg.vector);
    EXPECT_DOUBLE_EQ(svg.drawSize, 22);
    EXPECT_EQ(svg.pixelSize, 44);
    EXPECT_EQ(svg.fadeInMs, 0);
    // The extension is that of a raster, so it is the file scheme that leads to the letter.
    const AvatarPicture refused = images.avatarImage("file:///etc/a.png", 40);
    EXPECT_EQ(refused.kind, AvatarImages::Fallback);
    EXPECT_TRUE(refused.source.isEmpty());
}

} // namespace

// The preview given by its file is compiled on the first read only (a start whose avatars
// never open it must not build it), once, and a component set directly takes its place.
TEST(AvatarImages, PreviewGivenByItsFileIsMadeOnFirstReadOnce)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile file(folder.filePath(QStringLiteral("Preview.qml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("import QtQml\nQtObject { property string imageUrl; property string title }\n");
    // Closing writes out what is still buffered, so the engine later reads the whole file.
    file.close();
    const QUrl source = QUrl::fromLocalFile(file.fileName());

    // Declared before the components that use it, so it outlives them.
    QQmlEngine engine;
    AvatarImages images;
    int changes = 0;
    QObject::connect(&images, &AvatarImages::previewDialogChanged, [&changes] { ++changes; });
    images.setPreviewDialogSource(&engine, source);
    // Setting the source announces the change at once, although nothing has been compiled yet.
    EXPECT_EQ(changes, 1);
    // The component becomes a child of images when it is made, as the count of one below confirms,
    // so having no such child here means it has not been built.
    EXPECT_TRUE(images.findChildren<QQmlComponent *>().isEmpty());

    QQmlComponent *made = images.previewDialog();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isReady()) << made->errorString().toStdString();
    EXPECT_EQ(made->url(), source);
    EXPECT_EQ(images.previewDialog(), made);
    EXPECT_EQ(images.findChildren<QQmlComponent *>().size(), 1);

    QQmlComponent other(&engine);
    // The component made earlier still exists at this point; the one set directly has to win over
    // it.
    images.setPreviewDialog(&other);
    EXPECT_EQ(images.previewDialog(), &other);

    AvatarImages withoutSource;
    // With neither a source nor a component set, the read gives null.
    EXPECT_EQ(withoutSource.previewDialog(), nullptr);
}
