/*
 * Pins down the texts, file names, tile sizes and opening choices that MediaFormats and
 * AttachmentPresentation derive from plain values. Nearly all tests are tables of inputs and exact
 * results, with no window, player or network behind them. The functions are static and the tests
 * share no state, so a row can be added without regard to order.
 */
#include "media/attachment_presentation.h"
#include "media/media_formats.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace vesk {
namespace {

TEST(MediaTexts, FileSizes)
{
    // The unit is chosen before rounding: 1048575 is one byte short of a megabyte, so it stays in
    // KB and rounds up to 1024.0. MB is the largest unit, so 5 GiB reads 5120.0 MB. Negative sizes
    // count as zero.
    const std::pair<qint64, const char *> rows[] = {
        {-5, "0 B"},
        {0, "0 B"},
        {1023, "1023 B"},
        {1024, "1.0 KB"},
        {1048575, "1024.0 KB"},
        {1048576, "1.0 MB"},
        {5LL << 30, "5120.0 MB"},
    };
    for (const auto &[bytes, text] : rows)
        EXPECT_EQ(MediaFormats::formatFileSize(bytes), QString::fromLatin1(text)) << bytes;
}

TEST(MediaTexts, DownloadProgressAndLabels)
{
    DownloadItem item;
    item.receivedBytes = 512;
    item.totalBytes = 2048;
    item.progress = 0.25;
    EXPECT_EQ(MediaFormats::formatDownloadProgress(item), QStringLiteral("512 B / 2.0 KB (25%)"));
    // The percentage comes from progress and not from the two counts, which still make 25%. It is
    // cut, not rounded, so 100% does not show early.
    item.progress = 0.999;
    EXPECT_EQ(MediaFormats::formatDownloadProgress(item), QStringLiteral("512 B / 2.0 KB (99%)"));
    // With no known total there is nothing to compare with: the progress still set on the item is
    // ignored.
    item.totalBytes = 0;
    EXPECT_EQ(MediaFormats::formatDownloadProgress(item), QStringLiteral("512 B"));

    // The digits and counter in front of the name go, and the size is trimmed. The embedding
    // opened last, U+202A, is closed first by U+202C, inside the isolate from U+2066 to U+2069, so
    // the label keeps its order within right-to-left text.
    EXPECT_EQ(MediaFormats::formatIsolatedFileLabel(QStringLiteral("202401011230_3_plan.pdf"),
                                                    QStringLiteral(" 2.0 KB ")),
              QStringLiteral("\u2066\u202Aplan.pdf (2.0 KB)\u202C\u2069"));
    EXPECT_EQ(MediaFormats::formatIsolatedFileLabel(QStringLiteral("a.txt"), {}),
              QStringLiteral("\u2066\u202Aa.txt\u202C\u2069"));
    // Without a name there is no label at all, even when a size is given.
    EXPECT_EQ(MediaFormats::formatIsolatedFileLabel(QStringLiteral("  "), QStringLiteral("1 B")),
              QString());
}

TEST(MediaTexts, PlaybackTimesAndRates)
{
    EXPECT_EQ(MediaFormats::formatPlaybackTime(0), QStringLiteral("0:00"));
    EXPECT_EQ(MediaFormats::formatPlaybackTime(75000), QStringLiteral("1:15"));
    // Minutes run on past 60 instead of turning into hours.
    EXPECT_EQ(MediaFormats::formatPlaybackTime(75 * 60000), QStringLiteral("75:00"));
    EXPECT_EQ(MediaFormats::formatPlaybackRate(1.0), QStringLiteral("1.0\u00D7"));
    // Two decimals appear when needed; otherwise one is kept, as in 1.0 and 0.5.
    EXPECT_EQ(MediaFormats::formatPlaybackRate(0.25), QStringLiteral("0.25\u00D7"));
    EXPECT_EQ(MediaFormats::formatPlaybackRate(0.5), QStringLiteral("0.5\u00D7"));
}

TEST(MediaTexts, SavedPictureNames)
{
    const QByteArray png("\x89PNG\r\n\x1a\n", 8);
    // The WEBP mark stands at offset 8, after RIFF and four bytes of length. Those bytes are zero
    // here, so they are added by count, as a string literal would end at the first.
    const QByteArray webp = QByteArray("RIFF") + QByteArray(4, '\0') + "WEBPVP8 ";
    const QByteArray gif("GIF89a");
    const QByteArray jpeg("\xFF\xD8\xFF\xE0", 4);
    EXPECT_EQ(MediaFormats::imageExtensionOf(jpeg), QStringLiteral("jpg"));
    EXPECT_EQ(MediaFormats::imageExtensionOf(webp), QStringLiteral("webp"));
    // Ten bytes, too few to hold the whole mark at offset 8, so the answer falls back to png.
    EXPECT_EQ(MediaFormats::imageExtensionOf(QByteArray("RIFF....WE")), QStringLiteral("png"));
    EXPECT_EQ(MediaFormats::imageExtensionOf(QByteArray("ab")), QStringLiteral("png"));
    EXPECT_EQ(MediaFormats::defaultImageFileName(QStringLiteral("Screenshot"), png, 1),
              QStringLiteral("Screenshot.png"));
    // A name that already has an extension keeps it, even though the bytes are WebP.
    EXPECT_EQ(MediaFormats::defaultImageFileName(QStringLiteral("photo.jpeg"), webp, 1),
              QStringLiteral("photo.jpeg"));
    // A blank name is replaced by image_ and the number passed in, with the extension read from
    // the bytes.
    EXPECT_EQ(MediaFormats::defaultImageFileName(QStringLiteral("  "), gif, 1700000000123),
              QStringLiteral("image_1700000000123.gif"));
}

// A name from outside (a sender's title, a file's path) only ever suggests a name, in the
// dialog's folder: never a folder of its own, a hidden file, a device, or text that reads
// differently than it is.
TEST(MediaTexts, SuggestedNamesAreSafe)
{
    const QString longName = QString(200, QLatin1Char('a')) + QStringLiteral(".mp4");
    // Device names are matched whole and without regard to case, with or without an extension:
    // CON.txt and nul get an underscore, console.txt does not. The long name is cut before its
    // extension, so the four characters of .mp4 count towards the limit.
    const struct
    {
        QString name;
        QString safe;
    } cases[] = {
        {"clip.mp4", "clip.mp4"},
        {"/home/me/Vesk Downloads/voice note.m4a", "voice note.m4a"},
        {"C:\\Users\\me\\evil.exe", "evil.exe"},
        {"../../.bashrc", "bashrc"},
        {"..", "file"},
        {"  ", "file"},
        {"a<b>c:d\"e|f?g*.png", "a_b_c_d_e_f_g_.png"},
        {QStringLiteral("photo\u202Egnp.exe"), "photognp.exe"},
        {QStringLiteral("line\nbreak\t.txt"), "linebreak.txt"},
        {"report.pdf. . ", "report.pdf"},
        {"CON.txt", "_CON.txt"},
        {"nul", "_nul"},
        {"console.txt", "console.txt"},
        {longName, QString(MediaFormats::kLongestSuggestedName - 4, QLatin1Char('a')) + ".mp4"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MediaFormats::safeFileName(c.name), c.safe) << c.name.toStdString();
    // The characters # and % mean something in an address, so they must survive the way into the
    // QUrl and back, while ? is replaced as in any file name.
    const QUrl suggested = MediaFormats::suggestedSaveFile(QStringLiteral("/x/../#50% off?.png"));
    ASSERT_TRUE(suggested.isLocalFile());
    EXPECT_EQ(QFileInfo(suggested.toLocalFile()).fileName(), QStringLiteral("#50% off_.png"));
    EXPECT_EQ(QFileInfo(suggested.toLocalFile()).absolutePath(), QDir::homePath());
    EXPECT_EQ(MediaFormats::defaultImageFileName(QStringLiteral("../secret"), {}, 5),
              QStringLiteral("secret.png"));
}

TEST(AttachmentPresentation, TileSizes)
{
    // A picture is scaled to fit 320 by 220, then a side that got too small is raised: 200x1000
    // would be 44 wide and becomes 140, 1000x200 would be 64 high and becomes 100. A missing or
    // zero side gives 320 by 200.
    const struct
    {
        std::optional<qint64> width, height;
        QSizeF size;
    } rows[] = {
        {std::nullopt, std::nullopt, {320, 200}},
        {800, 0, {320, 200}},
        {500, 500, {220, 220}},
        {200, 1000, {140, 220}},
        {1000, 200, {320, 100}},
        {1600, 1000, {320, 200}},
        {300, 400, {165, 220}},
    };
    for (const auto &row : rows)
        EXPECT_EQ(AttachmentPresentation::tileSizeFor(row.width, row.height), row.size)
            << row.width.value_or(-1) << "x" << row.height.value_or(-1);
}

// The picture test wins; a file both audio and video opens as a video; the type is compared as
// stored, the name without regard to case.
TEST(AttachmentPresentation, KindPrecedence)
{
    using P = AttachmentPresentation;
    // A row can lose its tile and still open the same way, as the picture shown as a file row
    // does. "Video/mp4" with a capital matches nothing, while Report.MP4 is known by its name; an
    // SVG goes to the default program despite its image type.
    const struct
    {
        const char *kind, *mime, *name;
        bool voice, asFileRow;
        bool tile;
        P::OpenKind opens;
    } rows[] = {
        {"image", "", "a.png", false, false, true, P::ImagePreview},
        {"image", "", "a.png", false, true, false, P::ImagePreview},
        {"file", "", "Report.MP4", false, false, true, P::VideoPreview},
        {"file", "Video/mp4", "clip", false, false, false, P::DefaultProgram},
        {"file", "video/mp4", "clip", false, false, true, P::VideoPreview},
        {"file", "audio/mpeg", "clip.mp4", false, false, true, P::VideoPreview},
        {"voice", "", "note", true, false, false, P::AudioPreview},
        {"file", "", "song.FLAC", false, false, false, P::AudioPreview},
        {"file", "image/png", "clip.mov", false, false, true, P::ImagePreview},
        {"file", "image/svg+xml", "logo.svg", false, false, false, P::DefaultProgram},
        {"file", "application/pdf", "a.pdf", false, false, false, P::DefaultProgram},
    };
    for (const auto &row : rows) {
        ChatAttachmentModel a;
        a.kind = chatAttachmentKindFromText(QString::fromLatin1(row.kind));
        a.mimeType = QString::fromLatin1(row.mime);
        a.fileName = QString::fromLatin1(row.name);
        a.isVoice = row.voice;
        const P p = P::of(a, row.asFileRow, {});
        EXPECT_EQ(p.showsTile, row.tile) << row.name << " " << row.mime;
        EXPECT_EQ(p.opensAs, row.opens) << row.name << " " << row.mime;
    }
}

TEST(AttachmentPresentation, ThumbnailAddress)
{
    ChatAttachmentModel a;
    a.previewUrlText = QStringLiteral("/media/p.png");
    EXPECT_EQ(AttachmentPresentation::of(
                  a, false, [](const QString &s) { return QStringLiteral("https://b") + s; })
                  .thumbnailUrl,
              QStringLiteral("https://b/media/p.png"));
    // The preview address is still set from above, so the empty result comes from the kind alone.
    a.kind = ChatAttachmentKindModel::video;
    EXPECT_EQ(AttachmentPresentation::of(a, false, {}).thumbnailUrl, QString())
        << "a video's preview is the video";
}

} // namespace
} // namespace vesk
