#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace vesk::test {

// Points HOME, XDG_CONFIG_HOME and APPDATA at a fresh temporary folder for the lifetime of
// the object, so that a test never reads or writes the real user's files.
class TempHome
{
public:
    TempHome();
    ~TempHome();

    QString path() const { return dir_.path(); }
    QString filePath(const QString &relative) const { return dir_.filePath(relative); }

private:
    QTemporaryDir dir_;
    QByteArray oldHome_, oldConfig_, oldAppData_;
    bool hadAppData_ = false;
};

} // namespace vesk::test
