#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace vesk {

class AppLogger;

// "local_state.json" in the user's ".vesk" folder: the non-secret session values that every
// process of the program shares (never tokens).

// The file's path. Only the writers below create the private ".vesk" folder, and they refuse
// a folder that is a symbolic link.
QString localStateFile();
// The whole file as an object; empty when it is missing or unusable. Never fails.
QJsonObject readLocalState();
// The same, but none when the file is missing or unusable, for callers that must tell an
// unreadable file apart from one that says nothing.
std::optional<QJsonObject> readLocalStateIfValid();
// Sets one key under the file's lock and writes the whole file back atomically, on the small
// files' writer thread (JsonFile::updateBehind); the reads above see it at once. Failures are
// ignored (the value then lives only in the caller's memory).
void writeLocalState(const QString &key, const QJsonValue &value, AppLogger &logger);
void removeLocalStateKey(const QString &key, AppLogger &logger);
// Several changes in one locked rewrite.
void updateLocalState(const QJsonObject &set, const QStringList &remove, AppLogger &logger);

} // namespace vesk
