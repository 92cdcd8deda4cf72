/*
 * Reads and edits one shared JSON object on disk. The single-key writers both go through
 * updateLocalState, which queues an edit rather than a finished copy, so keys it does not name
 * keep their values.
 */
#include "local_state_file.h"

#include "core/app/app_paths.h"
#include "json_file.h"

#include <QDir>
#include <QStringList>

namespace vesk {

QString localStateFile()
{
    return AppPaths::programFolder() + QStringLiteral("/local_state.json");
}

QJsonObject readLocalState()
{
    return JsonFile::readObjectWithPending(localStateFile()).value_or(QJsonObject{});
}

std::optional<QJsonObject> readLocalStateIfValid()
{
    return JsonFile::readObjectWithPending(localStateFile());
}

void writeLocalState(const QString &key, const QJsonValue &value, AppLogger &logger)
{
    updateLocalState(QJsonObject{{key, value}}, {}, logger);
}

void removeLocalStateKey(const QString &key, AppLogger &logger)
{
    updateLocalState({}, {key}, logger);
}

void updateLocalState(const QJsonObject &set, const QStringList &remove, AppLogger &logger)
{
    // A refused folder ends the call before anything is queued, so later reads do not see the
    // change.
    if (!AppPaths::ensurePrivateFolder(AppPaths::programFolder(), logger))
        return;
    // Written behind the event loop: the lock may be held by another process for a while.
    JsonFile::updateBehind(localStateFile(), [set, remove](QJsonObject &object) {
        // Sets run before removals: setting a to 1 while also removing a leaves no a.
        for (auto it = set.begin(); it != set.end(); ++it)
            object.insert(it.key(), it.value());
        for (const QString &key : remove)
            object.remove(key);
    });
}

} // namespace vesk
