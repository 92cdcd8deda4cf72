#include "media/avatar_crop.h"
#include "ui_kit/images/image_cropper_state.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace vesk {
namespace {

QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Four quadrants of distinct colours, so that a crop tells where it came from.
QImage quadrants(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           x < width / 2 ? (y < height / 2 ? 0xFFFF0000 : 0xFF00FF00)
                                         : (y < height / 2 ? 0xFF0000FF : 0xFFFFFF00));
    return image;
}

QImage noise(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    auto *random = QRandomGenerator::global();
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, 0xFF000000 | random->bounded(0x1000000));
    return image;
}

struct Answer
{
    QByteArray mime;
    QImage image;
};

// The cropper with the picture decoded (off the GUI thread).
void load(ImageCropperState &cropper, const QByteArray &bytes)
{
    QSignalSpy changed(&cropper, &ImageCropperState::imageChanged);
    cropper.setImageData(bytes);
    ASSERT_TRUE(changed.size() >= 2 || changed.wait(10000));
}

// AvatarCrop::save's answer, which the cropper gives off the GUI thread.
QString saved(ImageCropperState &cropper, int outputSize = AvatarCrop::kOutputSize)
{
    QSignalSpy finished(&cropper, &ImageCropperState::cropFinished);
    AvatarCrop::save(&cropper, outputSize);
    if (finished.isEmpty() && !finished.wait(10000))
        return QStringLiteral("no answer");
    return finished.at(0).at(0).toString();
}

Answer decode(const QString &address)
{
    const qsizetype comma = address.indexOf(QLatin1Char(','));
    const QString head = address.left(comma);
    return {head.mid(5, head.indexOf(QLatin1Char(';')) - 5).toLatin1(),
            QImage::fromData(QByteArray::fromBase64(address.mid(comma + 1).toLatin1()))};
}

TEST(AvatarCrop, OutputSizesAndFormats)
{
    const struct
    {
        const char *name;
        QImage picture;
        double zoom;
        QSize size;
        const char *mime;
    } rows[] = {
        {"large square, untouched: the whole picture at 512",
         quadrants(1000, 1000),
         1,
         {512, 512},
         "image/png"},
        {"small square: never enlarged", quadrants(300, 300), 1, {300, 300}, "image/png"},
        {"zoom 2: the centre half", quadrants(400, 400), 2, {200, 200}, "image/png"},
        {"wide picture: its centred square", quadrants(600, 300), 1, {300, 300}, "image/png"},
        {"photograph too large as PNG: JPEG", noise(600), 1, {512, 512}, "image/jpeg"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        ImageCropperState cropper;
        load(cropper, pngOf(row.picture));
        cropper.setZoomFromSlider(row.zoom);
        const Answer answer = decode(saved(cropper));
        EXPECT_EQ(answer.mime, QByteArray(row.mime));
        ASSERT_FALSE(answer.image.isNull());
        EXPECT_EQ(answer.image.size(), row.size);
    }
}

// The saved square is the one the frame shows: for a wide picture at zoom 1 the centred one
// (with the blue-red seam in its middle), not the one at the picture's left edge.
TEST(AvatarCrop, TheSquareIsTheFramedOne)
{
    const QImage wide = quadrants(600, 300);
    const QMatrix4x4 identity;
    EXPECT_EQ(AvatarCrop::cropRect(wide.size(), identity), QRect(150, 0, 300, 300));
    QMatrix4x4 zoomed(2, 0, 0, -110, 0, 2, 0, -110, 0, 0, 1, 0, 0, 0, 0, 1);
    EXPECT_EQ(AvatarCrop::cropRect(QSize(400, 400), zoomed), QRect(100, 100, 200, 200));
    // Panned to the far right: the square ends at the picture's edge.
    QMatrix4x4 panned(1, 0, 0, -110, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    const auto right = AvatarCrop::cropRect(wide.size(), panned);
    EXPECT_EQ(right, QRect(300, 0, 300, 300));
    // Nothing left to cut: the save fails and the dialog stays.
    QMatrix4x4 beyond(1, 0, 0, -5000, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    EXPECT_FALSE(AvatarCrop::cropRect(wide.size(), beyond));

    ImageCropperState cropper;
    load(cropper, pngOf(wide));
    const Answer answer = decode(saved(cropper));
    EXPECT_EQ(answer.image.pixel(10, 10), 0xFFFF0000u);
    EXPECT_EQ(answer.image.pixel(290, 10), 0xFF0000FFu);
}

TEST(AvatarCrop, PickedFiles)
{
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("me.png"));
    ASSERT_TRUE(quadrants(40, 40).save(picture, "PNG"));
    const QString empty = folder.filePath(QStringLiteral("empty.png"));
    QFile(empty).open(QIODevice::WriteOnly);
    const QString svg = folder.filePath(QStringLiteral("logo.SVG"));
    QFile::copy(picture, svg);
    EXPECT_TRUE(AvatarCrop::isPickableImage(QUrl::fromLocalFile(picture)));
    EXPECT_FALSE(AvatarCrop::isPickableImage(QUrl::fromLocalFile(svg)));
    EXPECT_FALSE(AvatarCrop::isPickableImage(QUrl::fromLocalFile(empty)));
    EXPECT_FALSE(
        AvatarCrop::isPickableImage(QUrl::fromLocalFile(QStringLiteral("/nonexistent/a.png"))));

    ImageCropperState undecodable;
    load(undecodable, "not a picture");
    EXPECT_TRUE(saved(undecodable).isEmpty());
}

// A large photograph file is cut from the file itself at the output size: the region the frame
// shows, never the reduced copy the frame draws.
TEST(AvatarCrop, ALargeFileIsCutFromTheFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("photo.png"));
    ASSERT_TRUE(quadrants(4000, 4000).save(path, "PNG"));
    ImageCropperState cropper;
    QSignalSpy changed(&cropper, &ImageCropperState::imageChanged);
    cropper.setSource(QUrl::fromLocalFile(path));
    ASSERT_TRUE(changed.size() >= 2 || changed.wait(10000));
    ASSERT_TRUE(cropper.hasSourceImage());
    EXPECT_EQ(cropper.sourceImage().width(), ImageCropperState::kPreviewSide);
    // Zoomed 4 times about the centre: the middle 1000 pixels, across the four quadrants.
    cropper.setZoomFromSlider(4);
    const Answer answer = decode(saved(cropper));
    ASSERT_EQ(answer.image.size(), QSize(512, 512));
    EXPECT_EQ(answer.image.pixel(10, 10), 0xFFFF0000u);
    EXPECT_EQ(answer.image.pixel(500, 10), 0xFF0000FFu);
    EXPECT_EQ(answer.image.pixel(10, 500), 0xFF00FF00u);
}

} // namespace
} // namespace vesk
