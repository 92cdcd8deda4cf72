#include "desktop_file_opener.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#include <shellapi.h>
#endif

namespace vesk {

bool DesktopFileOpener::open(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
#ifdef Q_OS_WIN
    const std::wstring native = QDir::toNativeSeparators(info.absoluteFilePath()).toStdWString();
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", native.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteW reports success with a value above 32.
    return result > 32;
#else
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
#endif
}

bool DesktopFileOpener::reveal(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
#ifdef Q_OS_WIN
    // The program itself, with its arguments as a list: nothing goes through a command line
    // interpreter.
    return QProcess::startDetached(
        QStringLiteral("explorer.exe"),
        {QStringLiteral("/select,"), QDir::toNativeSeparators(info.absoluteFilePath())});
#else
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absolutePath()));
#endif
}

} // namespace vesk
