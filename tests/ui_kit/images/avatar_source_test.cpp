/*
 * Checks how an avatar's source text becomes a decision on what to draw, and how decoded picture
 * bytes are held in a cache bounded by bytes and by entry count. The avatar tests pass text, a
 * display size, an origin and sometimes an address resolver to decideAvatarImage, then read back
 * the kind, location, tint and sizes. Origin matters as much as form: the same path or SVG can be
 * accepted as staged and refused as remote. The eviction tests build their own DataImageCache so
 * exact byte totals hold, while the last two use the process-wide shared() cache, whose contents
 * outlive a single test.
 */
#include "core/app/image_cache_limits.h"
#include "ui_kit/images/avatar_image_source.h"
#include "ui_kit/images/data_image_cache.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vesk;
using Kind = AvatarImage::Kind;

namespace {

// Encodes a small picture in memory, so the tests have real PNG bytes to wrap in Base64, cut short
// or damage without needing a fixture file.
QByteArray pngBytes()
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString resolveAgainstBackend(const QString &path)
{
    if (path.startsWith("http://") || path.startsWith("https://") || path.startsWith("mock://") ||
        path.startsWith("file://"))
        return path;
    return QStringLiteral("https://api.example.test") + (path.startsWith('/') ? "" : "/") + path;
}

TEST(AvatarImageSource, DecidesBySourceForm)
{
    const QString svg = "<svg xmlns='http://www.w3.org/2000/svg'><circle r='4'/></svg>";
    const QString png = "data:image/png;base64," + pngBytes().toBase64();
    struct Case
    {
        QString source;
        Kind kind;
        QString location;
    };
    // In the damaged PNG only the fourth byte differs, "G" becoming "X", which is enough to lose
    // recognition. The 24-byte cut keeps the signature and the header up to width and height but
    // no pixel data, yet still counts as raster bytes.
    const Case cases[] = {
        {"", Kind::fallback, ""},
        {"   ", Kind::fallback, ""},
        {svg, Kind::svgDocument, ""},
        {"data:image/svg+xml;base64," + svg.toUtf8().toBase64(), Kind::svgDocument, ""},
        // Base64 of a byte that is not UTF-8.
        {"data:image/svg+xml;base64," + QByteArray("\xff").toBase64(), Kind::fallback, ""},
        {png, Kind::rasterBytes, ""},
        {"data:image/png;base64,***not base64***", Kind::fallback, ""},
        {"data:image/png;base64," + QByteArray("plain text").toBase64(), Kind::fallback, ""},
        // A header no reader knows; a known header is taken without decoding the rest (the
        // image provider reports a picture that then fails to decode).
        {"data:image/png;base64," + ("\x89PNX" + pngBytes().mid(4)).toBase64(), Kind::fallback, ""},
        {"data:image/png;base64," + pngBytes().left(24).toBase64(), Kind::rasterBytes, ""},
        {"assets/icons/user.svg", Kind::svgAsset, "assets/icons/user.svg"},
        {"assets/icons/vesk.png", Kind::rasterAsset, "assets/icons/vesk.png"},
        {"assets/../../etc/passwd", Kind::fallback, ""},
        {"media/a.png", Kind::networkRaster, "https://api.example.test/media/a.png"},
        {"https://cdn.test/logo.svg?v=2", Kind::networkSvg, "https://cdn.test/logo.svg?v=2"},
        {"mock://avatar", Kind::fallback, ""},
        {"file:///etc/hostname", Kind::fallback, ""},
    };
    for (const auto &c : cases) {
        const AvatarImage image =
            decideAvatarImage(c.source, 40, AvatarSourceOrigin::remote, resolveAgainstBackend);
        EXPECT_EQ(image.kind, c.kind) << c.source.left(60).toStdString();
        // An empty location in the table means "not checked", not "must be empty".
        if (!c.location.isEmpty()) {
            EXPECT_EQ(image.location, c.location);
        }
    }

    const AvatarImage asset = decideAvatarImage("assets/icons/user.svg", 40);
    EXPECT_TRUE(asset.tinted);
    EXPECT_DOUBLE_EQ(asset.drawSize, 22);
    EXPECT_FALSE(decideAvatarImage("assets/icons/vesk.png", 40).tinted);
}

TEST(AvatarImageSource, NetworkRastersDecodeAtTwoAndAHalfTimesClamped)
{
    // 40 × 2.5 = 100 and 20 × 2.5 = 50 lie inside the range; 10 gives 25 and is raised to 48, 200
    // gives 500 and is lowered to 256. 19 gives 47.5, just under the lower bound. The drawn size
    // stays as asked.
    const std::pair<double, int> cases[] = {{40, 100}, {10, 48}, {200, 256}, {19, 48}, {20, 50}};
    for (const auto &[size, decode] : cases) {
        const AvatarImage image = decideAvatarImage("https://cdn.test/a.png", size);
        EXPECT_EQ(image.kind, Kind::networkRaster);
        EXPECT_EQ(image.decodeSize, decode) << size;
        EXPECT_DOUBLE_EQ(image.drawSize, size);
    }
}

// Remote data must not make the client read local files or reach other hosts through an SVG.
TEST(AvatarImageSource, LocalFilesOnlyForStagedSources)
{
    QTemporaryDir dir;
    const QString pngPath = dir.filePath("picked.png");
    const QString svgPath = dir.filePath("picked.svg");
    {
        // The inner scope destroys both QFile objects, which flushes and closes them before the
        // decisions below look at the paths.
        QFile file(pngPath);
        file.open(QIODevice::WriteOnly);
        file.write(pngBytes());
        QFile svg(svgPath);
        svg.open(QIODevice::WriteOnly);
        svg.write("<svg xmlns='http://www.w3.org/2000/svg'/>");
    }
    EXPECT_EQ(decideAvatarImage(pngPath, 40, AvatarSourceOrigin::staged).kind, Kind::rasterFile);
    EXPECT_EQ(decideAvatarImage(svgPath, 40, AvatarSourceOrigin::staged).kind, Kind::svgFile);
    EXPECT_EQ(decideAvatarImage(pngPath, 40, AvatarSourceOrigin::remote).kind, Kind::fallback);
    EXPECT_EQ(decideAvatarImage(dir.filePath("missing.png"), 40, AvatarSourceOrigin::staged).kind,
              Kind::fallback);

    EXPECT_TRUE(fileExistsSafe(pngPath));
    // A directory exists but is not a file. Network share paths are refused in both slash forms.
    EXPECT_FALSE(fileExistsSafe(dir.path()));
    EXPECT_FALSE(fileExistsSafe(dir.filePath("missing.png")));
    EXPECT_FALSE(fileExistsSafe(""));
    EXPECT_FALSE(fileExistsSafe("\\\\fileserver\\share\\a.png"));
    EXPECT_FALSE(fileExistsSafe("//fileserver/share/a.png"));

    const QString external =
        "<svg xmlns='http://www.w3.org/2000/svg'><image href='file:///etc/passwd'/></svg>";
    const QString internal = "<svg xmlns='http://www.w3.org/2000/svg'><use xlink:href='#a'/></svg>";
    // Without an origin argument the outside reference is refused; naming the source as staged
    // lets it through. A "#a" reference stays inside the document, so it is accepted either way.
    EXPECT_EQ(decideAvatarImage(external, 40).kind, Kind::fallback);
    EXPECT_EQ(decideAvatarImage(external, 40, AvatarSourceOrigin::staged).kind, Kind::svgDocument);
    EXPECT_EQ(decideAvatarImage(internal, 40).kind, Kind::svgDocument);
}

TEST(DataImageCache, EvictsLeastRecentlyUsedByBytes)
{
    // Each entry costs 2 + 400 = 402 bytes. Two make 804 and fit; a third would make 1206, so one
    // must go.
    DataImageCache cache(1000);
    const QString a = "a", b = "b", c = "c"; // 2 bytes of key each
    cache.put(a, QByteArray(400, 'a'));
    cache.put(b, QByteArray(400, 'b'));
    // This lookup is a step of the test, not just a check: without it "a" would be the oldest and
    // be evicted instead of "b".
    ASSERT_TRUE(cache.get(a)); // a is now the most recent
    cache.put(c, QByteArray(400, 'c'));
    EXPECT_TRUE(cache.get(a));
    EXPECT_FALSE(cache.get(b));
    EXPECT_TRUE(cache.get(c));
    EXPECT_LE(cache.usedBytes(), cache.budgetBytes());

    cache.put("huge", QByteArray(2000, 'h')); // larger than the whole budget: never kept
    EXPECT_FALSE(cache.get("huge"));
    // Refusing the oversized entry must not push out the two already held.
    EXPECT_EQ(cache.count(), 2);

    cache.put(a, QByteArray(10, 'x')); // replacing an entry frees its old size
    EXPECT_EQ(cache.usedBytes(), 2 + 10 + 2 + 400);
}

TEST(DataImageCache, EntryBoundEvictsLeastRecentlyUsedAndNewLimitsApplyAtOnce)
{
    // Three entries of 12 bytes come nowhere near 1000, so only the bound of two entries can cause
    // the eviction.
    DataImageCache cache(1000, 2);
    cache.put("a", QByteArray(10, 'a'));
    cache.put("b", QByteArray(10, 'b'));
    ASSERT_TRUE(cache.get("a"));
    cache.put("c", QByteArray(10, 'c'));
    EXPECT_EQ(cache.count(), 2);
    EXPECT_FALSE(cache.get("b"));

    // setLimits takes the entry bound first and the byte budget second, the reverse of the
    // constructor.
    cache.setLimits(1, 1000); // tighter: the older entry goes now, not on the next put
    EXPECT_EQ(cache.count(), 1);
    EXPECT_TRUE(cache.get("c"));
    cache.setLimits(-1, 10); // no count bound, but "c" (12 bytes) no longer fits
    EXPECT_EQ(cache.count(), 0);
    EXPECT_EQ(cache.usedBytes(), 0);
}

TEST(DataImageCache, DecodesDataAddressesOnce)
{
    const QByteArray bytes = pngBytes();
    const QString address = "data:image/png;base64," + bytes.toBase64();
    EXPECT_EQ(decodeDataImageUri(address), bytes);
    // A successful decode is stored under the whole address text; a failed one, as with "broken"
    // below, leaves no entry.
    EXPECT_TRUE(DataImageCache::shared().get(address));
    EXPECT_FALSE(decodeDataImageUri(std::nullopt));
    EXPECT_FALSE(decodeDataImageUri(QString("https://x/a.png")));
    // Without a "," the whole text is decoded, and the "data:image" prefix is not Base64.
    EXPECT_FALSE(decodeDataImageUri(QString("data:image/png;base64")));
    const QString broken = "data:image/png;base64,@@@";
    EXPECT_FALSE(decodeDataImageUri(broken));
    EXPECT_FALSE(DataImageCache::shared().get(broken));
}

// The process's cache is bounded as the start bounds it before the start has run (it began
// at 32 MB while the start set 256 MiB).
TEST(DataImageCache, SharedCacheStartsWithTheStartsBounds)
{
    // Limits on the shared cache last for the whole process, so a test that changed them earlier
    // in the same run would make this one fail.
    EXPECT_EQ(DataImageCache::shared().budgetBytes(), ImageCacheLimits::maxBytes);
    EXPECT_EQ(DataImageCache::shared().maxEntries(), ImageCacheLimits::maxEntries);
}

} // namespace
