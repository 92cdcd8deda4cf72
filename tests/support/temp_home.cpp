#include "support/temp_home.h"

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
    qputenv("HOME", oldHome_);
    qputenv("XDG_CONFIG_HOME", oldConfig_);
    if (hadAppData_)
        qputenv("APPDATA", oldAppData_);
}

} // namespace vesk::test
