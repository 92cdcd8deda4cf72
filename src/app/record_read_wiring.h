#pragma once

#include <QString>

class QQmlEngine;

namespace vesk {

// Gives the record readers of every module what they cannot reach themselves: media paths are
// completed with the backend address, icon names take the kit's names and colours are read
// as the kit reads them. Called once per process, before any record is read.
void wireRecordReadHooks(const QString &backendAddress);

// Gives the engine's avatar views the same completion of server-relative media paths. Called
// for every engine, after the kit's types are registered.
void wireAvatarMediaUrls(QQmlEngine *engine, const QString &backendAddress);

} // namespace vesk
