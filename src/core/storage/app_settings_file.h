#pragma once

#include "json_file.h"

#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

namespace vesk {

class AppLogger;

// "settings.json": the user's application settings and a few remembered view choices, shared by
// every process. "APPDATA"/vesk when APPDATA is set (Windows); otherwise, on Linux, the user's
// XDG config folder (~/.config/vesk). In the toolkit's test mode, or without either folder,
// there is no file: reads are empty and writes are dropped.

std::optional<QString> appSettingsFile(AppLogger &logger);
// The file's object with the changes still queued for it applied; empty when there is no file
// or it is unusable. Never fails.
QJsonObject readAppSettingsFile(AppLogger &logger);
// True when the file exists but does not hold a readable object.
bool appSettingsFileUnreadable(AppLogger &logger);
// Replaces the file's content with the object, atomically, behind the event loop. Failures are
// logged there.
void writeAppSettingsFile(const QJsonObject &settings, AppLogger &logger);
// Reads, changes and writes the file under its lock, so that a key another process wrote in
// between is not lost; made on the small files' writer thread (JsonFile::updateBehind), so that
// a setting flipped while another process holds the lock never holds the event loop. The way
// every writer of single keys or of the settings record should save. A file that exists but
// cannot be read is replaced, unless `unreadable` keeps it: a write the user did not ask for (one
// made at start) must not wipe out every setting in a file it could not read. False when there
// is no file to write (test mode, no settings folder).
bool updateAppSettingsFile(std::function<void(QJsonObject &)> change, AppLogger &logger,
                           JsonFile::Unreadable unreadable = JsonFile::Unreadable::Replace);

} // namespace vesk
