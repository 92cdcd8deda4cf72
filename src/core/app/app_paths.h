#pragma once

#include <QString>

namespace vesk {
class AppLogger;
}

namespace vesk {

// Folders the program reads and writes. Everything here is computed from the environment on
// each call, so that a test can point HOME or APPDATA elsewhere.
namespace AppPaths {

// "HOME" when set, else "USERPROFILE", else the system's temporary folder.
QString homeFolder();
// "<home>/.vesk": local state, the cache and the per-user secret. Created readable only by
// the user.
QString programFolder();
// Makes sure the folder exists readable only by the user: a missing one is created so (its
// parents as they come), an existing one has its permissions changed only when they differ,
// because every change of the folder is an event to the processes that watch it. False when
// it cannot, and when the folder is a symbolic link, which is never followed (logged).
bool ensurePrivateFolder(const QString &path, AppLogger &logger);
// Whether the path itself is a symbolic link (dangling or not). The client's own files and
// folders never are; one found there was planted, and writers refuse it.
bool isSymbolicLink(const QString &path);
// The assets that ship beside the code image: "<program dir>/data/assets".
QString assetsFolder();

} // namespace AppPaths

} // namespace vesk
