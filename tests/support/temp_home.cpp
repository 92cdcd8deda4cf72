#include "support/temp_home.h"

#include "core/storage/json_file.h"

#include <QDir>
#include <QStandardPaths>

namespace vesk::test {

TempHome::TempHome()
    : oldHome_(qgetenv("HOME")), oldConfig_(qgetenv("XDG_CONFIG_HOME")),
      oldAppData_(qgetenv("APPDATA")), hadAppData_(qEnvironmentVariableIsSet("APPDATA"))
{
    qputenv("HOME", dir_.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", QDir(dir_.path()).filePath(QStringLiteral(".config")).toUtf8());
    qunsetenv("APPDATA");
}

TempHome::~TempHome()
{
    // What a test queued behind the event loop into this home (the local state, the settings)
    // is written before the folder goes: a write that lands later would recreate it, and one
    // still running at the process's end would meet what the exit has already destroyed.
    JsonFile::flushBehind(QDeadlineTimer(JsonFile::kLongestQueuedUpdateMs + 1000));
    qputenv("HOME", oldHome_);
    qputenv("XDG_CONFIG_HOME", oldConfig_);
    if (hadAppData_)
        qputenv("APPDATA", oldAppData_);
}

} // namespace vesk::test
