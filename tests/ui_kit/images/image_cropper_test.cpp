#include "ui_kit/images/crop_transform_controller.h"
#include "ui_kit/images/image_cropper_state.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace vesk;

namespace {

QMatrix4x4 scaled(double sx, double sy, QPointF shift = {})
{
    return QMatrix4x4(float(sx), 0, 0, float(shift.x()), 0, float(sy), 0, float(shift.y()), 0, 0, 1,
                      0, 0, 0, 0, 1);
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
    state.setImageData(QByteArray("definitely not a picture"));
    EXPECT_FALSE(state.hasSourceImage());
    EXPECT_FALSE(state.crop().isValid());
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
    ASSERT_TRUE(state.hasSourceImage());
    EXPECT_EQ(state.pictureRect(), QRectF(-110, 0, 440, 220));

    QImage whole = state.crop().value<QImage>();
    EXPECT_TRUE(state.isSaving());
    ASSERT_EQ(whole.size(), QSize(440, 440));
    EXPECT_EQ(whole.pixelColor(100, 220), QColor(Qt::red));
    EXPECT_EQ(whole.pixelColor(340, 220), QColor(Qt::blue));

    // Zoomed in 2× about the frame's centre, then panned right: the frame sees only red.
    state.setZoomFromSlider(2.0);
    state.panBy({120, 0});
    QImage zoomed = state.crop().value<QImage>();
    ASSERT_EQ(zoomed.size(), QSize(440, 440));
    EXPECT_EQ(zoomed.pixelColor(20, 220), QColor(Qt::red));
    EXPECT_EQ(zoomed.pixelColor(420, 220), QColor(Qt::red));
}
