#pragma once

#include <QString>

namespace vesk {

// Folders the program reads and writes. Everything here is computed from the environment on
// each call, so that a test can point HOME or APPDATA elsewhere.
namespace AppPaths {

// "HOME" when set, else "USERPROFILE", else the system's temporary folder.
QString homeFolder();
// "<home>/.vesk": local state, the cache and the per-user secret. Created readable only by
// the user.
QString programFolder();
// Creates the folder (and its parents) with owner-only permissions. False when it cannot.
bool ensurePrivateFolder(const QString &path);
// The assets that ship beside the code image: "<program dir>/data/assets".
QString assetsFolder();

} // namespace AppPaths

} // namespace vesk
