#pragma once

#include <QImage>
#include <QString>

namespace vesk::testing {

// How a screenshot differs from its reference. A pixel counts as different when one channel
// moves by more than `channelThreshold`: low enough that a soft tint (a role at 12 % moves a
// channel by about 20) counts. Antialiasing and hinting move edges by a pixel, so the images
// still match while at most `maximumShare` of the pixels differ; a mirrored, missing or
// recoloured part of a small component changes far more.
struct ScreenshotComparison
{
    static constexpr int channelThreshold = 16;
    static constexpr double maximumShare = 0.01;

    bool sameSize = false;
    qsizetype differing = 0;
    qsizetype total = 0;
    QImage difference; // the differing pixels in red over a faded copy of the screenshot

    double share() const { return total > 0 ? double(differing) / double(total) : 1.0; }
    bool matches() const { return sameSize && share() <= maximumShare; }
};

ScreenshotComparison compareScreenshots(const QImage &actual, const QImage &reference);

} // namespace vesk::testing
