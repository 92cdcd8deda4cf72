#pragma once

#include <QString>
#include <QStringList>

namespace vesk {

class AppLogger;

// Where the ambient video is opened from. The first of the candidate files that exists wins
// (the shipped assets beside the code image, a development tree); otherwise the copy built
// into the code image is written to the user's own cache folder and opened from there (an
// existing copy of the same length is reused). Empty when none of this works.
class AmbientVideoSource
{
public:
    static constexpr auto kAssetPath = "assets/video/ambient_gradient_animation.mp4";
    static constexpr auto kBundledVideo = ":/vesk/media/ambient_gradient_animation.mp4";

    static QStringList candidateFiles();
    // "<user cache>/vesk/ambient_gradient_animation.mp4".
    static QString cacheCopyPath();
    static QString resolve(AppLogger &logger);
    // The cache copy of `bundled`: reused when it has the same length, else rewritten.
    static QString copyToCache(const QString &bundled, const QString &copyPath, AppLogger &logger);
};

} // namespace vesk
