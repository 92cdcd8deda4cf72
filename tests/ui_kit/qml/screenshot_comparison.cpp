/*
 * Compares two images pixel by pixel, counting the pixels whose widest channel change passes the
 * threshold and painting where they are. The caller gets its verdict from the result's share() and
 * matches().
 */
#include "screenshot_comparison.h"

#include <QColor>

#include <algorithm>
#include <cstdlib>

namespace vesk::testing {

ScreenshotComparison compareScreenshots(const QImage &actual, const QImage &reference)
{
    ScreenshotComparison result;
    // Two null images have equal sizes, so the null check is what makes them fail. On this early
    // return total stays 0, which share() reads as 1.0.
    result.sameSize = !actual.isNull() && actual.size() == reference.size();
    if (!result.sameSize)
        return result;
    // One 32-bit format for both lets the scan lines be read as QRgb.
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32);
    const QImage b = reference.convertToFormat(QImage::Format_ARGB32);
    result.total = qsizetype(a.width()) * a.height();
    result.difference = QImage(a.size(), QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y) {
        const auto *lineA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lineB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(result.difference.scanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = lineA[x], q = lineB[x];
            const int delta =
                std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            if (delta > ScreenshotComparison::channelThreshold) {
                ++result.differing;
                out[x] = qRgb(255, 0, 0);
            } else {
                // Keeps a quarter of the contrast: black becomes 255 - 63 = 192, white stays 255.
                const int grey = 255 - (255 - qGray(p)) / 4;
                out[x] = qRgb(grey, grey, grey);
            }
        }
    }
    return result;
}

} // namespace vesk::testing
