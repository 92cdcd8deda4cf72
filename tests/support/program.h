#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QString>

namespace vesk::test {

// The built program, beside the test binaries.
inline QString programPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vesk"));
}

} // namespace vesk::test
