#pragma once

#include "ui_kit/images/media_url.h"

#include <QByteArray>
#include <QString>

namespace vesk {

// Where an avatar's source came from. Server data may only point at the web, data: addresses
// and the bundled assets; a local file is drawn only when the client itself staged it (a
// picked or cropped picture), so that remote data can never make the client read local files.
enum class AvatarSourceOrigin
{
    remote,
    staged
};

// How one avatar source is drawn; the view only follows this decision.
struct AvatarImage
{
    enum class Kind
    {
        fallback,      // the initial-letter avatar
        svgDocument,   // `svg` holds the document
        rasterBytes,   // `bytes` hold an encoded picture (already checked to decode)
        svgFile,       // `location` is a local path
        rasterFile,    // `location` is a local path
        svgAsset,      // `location` is a path under the assets, tinted with the text colour
        rasterAsset,   // `location` is a path under the assets
        networkSvg,    // `location` is an http(s) address
        networkRaster, // `location` is an http(s) address, decoded at `decodeSize`
    };

    Kind kind = Kind::fallback;
    QString svg;
    QByteArray bytes;
    QString location;
    double drawSize = 0; // 0.55 x size for SVG (contain), the full size for rasters (cover)
    int decodeSize = 0;  // network rasters only
    bool tinted = false;

    bool isSvg() const
    {
        return kind == Kind::svgDocument || kind == Kind::svgFile || kind == Kind::svgAsset ||
               kind == Kind::networkSvg;
    }
};

// Decides how an avatar source is drawn. `resolveMediaUrl` completes server-relative paths
// with the backend address; without one the text is used as it is.
AvatarImage decideAvatarImage(const QString &source, double size,
                              AvatarSourceOrigin origin = AvatarSourceOrigin::remote,
                              const MediaUrlResolver &resolveMediaUrl = {});

// The size network avatars are decoded at: 2.5 x the logical size, 48..256 pixels.
int avatarDecodeSize(double size);

// True when a regular file exists at the path; false for folders, on any error, and for
// network (UNC) paths, which are never probed: touching one makes Windows contact that host.
bool fileExistsSafe(const QString &path);

// An SVG that came from outside may not pull in other files or addresses: references are
// allowed only inside the document and to data: addresses.
bool isSelfContainedSvg(const QString &svg);

} // namespace vesk
