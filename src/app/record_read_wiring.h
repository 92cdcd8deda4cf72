#pragma once

#include "ui_kit/images/media_url.h"

#include <QString>

#include <memory>

class QQmlEngine;

namespace vesk {

class NetworkImageCache;

// The media services of a process, made once at start: the one resolver of server-relative
// media paths that records and views share, and the file cache of network pictures.
struct MediaServices
{
    MediaUrlResolver resolveMediaUrl;
    std::shared_ptr<NetworkImageCache> networkImages;
};

MediaServices makeMediaServices(const QString &backendAddress, const QString &imageCacheFolder);

// Gives the record readers of every module what they cannot reach themselves: media paths are
// completed by the process's resolver, icon names take the kit's names and colours are read
// as the kit reads them. Called once per process, before any record is read.
void wireRecordReadHooks(const MediaUrlResolver &resolveMediaUrl);

// Gives the engine's avatar views the same resolver and the network picture cache. Called for
// every engine, after the kit's types are registered.
void wireAvatarImages(QQmlEngine *engine, const MediaServices &media);

} // namespace vesk
