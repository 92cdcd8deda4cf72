#include "ui_kit/images/crop_transform_controller.h"
#include "ui_kit/images/image_cropper_state.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vesk;

namespace {

QMatrix4x4 scaled(double sx, double sy, QPointF shift = {})
{
    return QMatrix4x4(float(sx), 0, 0, float(shift.x()), 0, float(sy), 0, float(shift.y()), 0, 0, 1,
                      0, 0, 0, 0, 1);
}

// Waits for the picture's decoding off the GUI thread.
bool loaded(ImageCropperState &state)
{
    if (state.hasSourceImage())
        return true;
    QSignalSpy changed(&state, &ImageCropperState::imageChanged);
    return changed.wait(10000) && state.hasSourceImage();
}

// The frame's region as startCrop answers it, off the GUI thread.
QVariant cropOf(ImageCropperState &state)
{
    QSignalSpy finished(&state, &ImageCropperState::cropFinished);
    state.startCrop();
    if (finished.isEmpty() && !finished.wait(10000))
        return QVariant(QStringLiteral("no answer"));
    return finished.at(0).at(0);
}

} // namespace

TEST(CropTransformController, LargestScaleIsTheLongestColumnOfTheUpperPart)
{
    EXPECT_DOUBLE_EQ(CropTransformController::largestScale(QMatrix4x4()), 1.0);
    EXPECT_NEAR(CropTransformController::largestScale(scaled(1.5, 2.5, {-40, 30})), 2.5, 1e-6);
    QMatrix4x4 rotated = scaled(2, 2);
    rotated.rotate(30, 0, 0, 1);
    EXPECT_NEAR(CropTransformController::largestScale(rotated), 2.0, 1e-6);
}

// A gesture's scale reaches the slider only when it moved it by more than 0.01, clamped to
// the slider's range; each time it does, the dialog redraws once.
TEST(ImageCropperState, GestureScaleMovesTheSliderBeyondTheTolerance)
{
    ImageCropperState state;
    QSignalSpy redraws(&state, &ImageCropperState::zoomChanged);
    EXPECT_DOUBLE_EQ(state.zoom(), 1.0);
    const struct
    {
        double scale;
        double zoom;
        int redraws;
    } steps[] = {
        {1.01, 1.0, 0},                  // exactly the tolerance: nothing
        {1.02, 1.02, 1},                 // beyond it: the slider follows
        {1.025, 1.02, 1}, {0.5, 1.0, 2}, // below the range: the slider's start
        {0.995, 1.0, 2},                 // still within 0.01 of the shown 1.0
        {6.0, 4.0, 3},                   // above the range: its end
        {4.005, 4.0, 3},  {2.0, 2.0, 4},
    };
    for (const auto &step : steps) {
        state.setTransform(scaled(step.scale, step.scale, {-10, -10}));
        EXPECT_NEAR(state.zoom(), step.zoom, 1e-6) << step.scale;
        EXPECT_EQ(redraws.count(), step.redraws) << step.scale;
    }
}

TEST(ImageCropperState, PanningNeverRedrawsAndTheSliderCausesOneRedraw)
{
    ImageCropperState state;
    state.zoomAt(2.0, {50, 80});
    ASSERT_NEAR(state.zoom(), 2.0, 1e-6);
    // The point under the pointer stays put.
    EXPECT_EQ(state.transform().map(QPointF(50, 80)), QPointF(50, 80));

    QSignalSpy redraws(&state, &ImageCropperState::zoomChanged);
    QSignalSpy moved(&state, &ImageCropperState::transformChanged);
    state.panBy({12, -7});
    state.panBy({-30, 4});
    EXPECT_EQ(moved.count(), 2);
    EXPECT_EQ(redraws.count(), 0);

    state.setZoomFromSlider(3.0);
    EXPECT_EQ(redraws.count(), 1);
    EXPECT_DOUBLE_EQ(state.zoom(), 3.0);
    // A scale about the frame's centre: translation -(s - 1) * 110 on both axes.
    EXPECT_EQ(state.transform().map(QPointF(0, 0)), QPointF(-220, -220));
    EXPECT_EQ(state.transform().map(QPointF(110, 110)), QPointF(110, 110));
}

TEST(ImageCropperState, ReleasedStateFollowsNoMoreGestures)
{
    ImageCropperState state;
    QSignalSpy redraws(&state, &ImageCropperState::zoomChanged);
    state.release();
    state.zoomAt(3.0, {0, 0});
    state.setZoomFromSlider(2.0);
    EXPECT_EQ(redraws.count(), 0);
    EXPECT_DOUBLE_EQ(state.zoom(), 1.0);
}

TEST(ImageCropperState, BytesThatAreNoImageCropToNothing)
{
    ImageCropperState state;
    QSignalSpy changed(&state, &ImageCropperState::imageChanged);
    state.setImageData(QByteArray("definitely not a picture"));
    // Once when the bytes arrive, once when their decoding has found nothing.
    ASSERT_TRUE(changed.size() >= 2 || changed.wait(10000));
    EXPECT_FALSE(state.hasSourceImage());
    EXPECT_FALSE(cropOf(state).isValid());
    EXPECT_FALSE(state.isSaving());
}

TEST(ImageCropperState, CropCutsTheFramesRegionAtThePicturesResolution)
{
    // A 880 × 440 picture: left half red, right half blue. It covers the frame at 0.5 points
    // per pixel, so the frame shows its middle 440 × 440.
    QImage picture(880, 440, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    for (int y = 0; y < 440; ++y)
        for (int x = 440; x < 880; ++x)
            picture.setPixelColor(x, y, Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");

    ImageCropperState state;
    state.setImageData(bytes);
    ASSERT_TRUE(loaded(state));
    EXPECT_EQ(state.pictureRect(), QRectF(-110, 0, 440, 220));

    QSignalSpy saving(&state, &ImageCropperState::isSavingChanged);
    QImage whole = cropOf(state).value<QImage>();
    EXPECT_EQ(saving.size(), 2) << "saving is shown while the crop runs";
    EXPECT_FALSE(state.isSaving());
    ASSERT_EQ(whole.size(), QSize(440, 440));
    EXPECT_EQ(whole.pixelColor(100, 220), QColor(Qt::red));
    EXPECT_EQ(whole.pixelColor(340, 220), QColor(Qt::blue));

    // Zoomed in 2× about the frame's centre, then panned right: the frame sees only red.
    state.setZoomFromSlider(2.0);
    state.panBy({120, 0});
    QImage zoomed = cropOf(state).value<QImage>();
    ASSERT_EQ(zoomed.size(), QSize(440, 440));
    EXPECT_EQ(zoomed.pixelColor(20, 220), QColor(Qt::red));
    EXPECT_EQ(zoomed.pixelColor(420, 220), QColor(Qt::red));
}

// A large photograph is shown from a reduced copy decoded off the GUI thread (its shorter side
// at most the preview's), while the frame keeps the original's proportions and the crop is
// cut from the original file at its own resolution.
TEST(ImageCropperState, ALargePictureIsShownReducedAndCroppedFromTheFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("photo.jpg"));
    QImage picture(3000, 2000, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (int y = 0; y < 2000; ++y)
        for (int x = 1500; x < 3000; ++x)
            picture.setPixel(x, y, 0xFF0000FF);
    ASSERT_TRUE(picture.save(path, "JPEG", 95));

    ImageCropperState state;
    state.setSource(QUrl::fromLocalFile(path));
    EXPECT_FALSE(state.hasSourceImage()) << "decoded on the GUI thread";
    ASSERT_TRUE(loaded(state));
    EXPECT_EQ(state.pictureSize(), QSize(3000, 2000));
    EXPECT_EQ(state.sourceImage().height(), ImageCropperState::kPreviewSide);
    EXPECT_EQ(state.sourceImage().width(), 1536);
    EXPECT_EQ(state.pictureRect(), QRectF(-55, 0, 330, 220));

    // The centred square of the original, red on the left and blue on the right.
    const QImage whole = cropOf(state).value<QImage>();
    ASSERT_EQ(whole.size(), QSize(2000, 2000));
    EXPECT_LT(qAbs(whole.pixelColor(200, 1000).red() - 255), 8);
    EXPECT_LT(qAbs(whole.pixelColor(1800, 1000).blue() - 255), 8);

    // Another picture replaces it; a file that is no picture leaves none to save.
    const QString junk = folder.filePath(QStringLiteral("junk.png"));
    {
        QFile file(junk);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture at all");
    }
    QSignalSpy changed(&state, &ImageCropperState::imageChanged);
    state.setSource(QUrl::fromLocalFile(junk));
    EXPECT_FALSE(state.hasSourceImage());
    ASSERT_TRUE(changed.size() >= 2 || changed.wait(10000));
    EXPECT_FALSE(state.hasSourceImage());
}
