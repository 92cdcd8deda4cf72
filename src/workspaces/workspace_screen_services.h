#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

namespace vesk {

class AppLogger;
class ShellRepository;
class TranslationService;
class WorkspaceShellAccess;

// What every workspace screen works with: the window's shell, the repository, the texts, the
// log and the window's toast slot.
struct WorkspaceScreenServices
{
    WorkspaceShellAccess &shell;
    ShellRepository &repository;
    const TranslationService &translations;
    AppLogger &logger;
    // Shows a toast with this (already translated) text in a ColorRole's look; none: none.
    std::function<void(const QString &text, int colorRole)> showToast{};

    // The translation of the key with its "{}" filled in order.
    QString text(const char *key, const QStringList &arguments = {}) const;
    void toast(const QString &text, int colorRole) const;
    void toastKey(const char *key, int colorRole) const { toast(text(key), colorRole); }
    // The failure's text for the user, a leading "Exception: " removed and trimmed; the
    // translation of fallbackKey when nothing is left.
    QString failureText(std::exception_ptr error, const char *fallbackKey) const;
};

} // namespace vesk
