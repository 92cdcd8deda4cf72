#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <exception>
#include <functional>

namespace vesk {

class AppLogger;
class ShellRepository;
class TranslationService;
class WorkspaceShellAccess;

// What every workspace screen works with: the window's shell, the repository, the texts, the
// log, the window's toast slot and its browser.
struct WorkspaceScreenServices
{
    WorkspaceShellAccess &shell;
    ShellRepository &repository;
    const TranslationService &translations;
    AppLogger &logger;
    // Shows a toast with this (already translated) text in a ColorRole's look; none: none.
    std::function<void(const QString &text, int colorRole)> showToast{};
    // Hands an address to the system's browser; true when it was taken. None: nothing opens.
    std::function<bool(const QUrl &address)> openUrl{};
    // The one switch of the plans and wallet tabs: off, they answer "coming soon" wherever
    // they would open.
    bool billingTabsAvailable = false;

    // The translation of the key with its "{}" filled in order.
    QString text(const char *key, const QStringList &arguments = {}) const;
    void toast(const QString &text, int colorRole) const;
    void toastKey(const char *key, int colorRole) const { toast(text(key), colorRole); }
    // The failure's text for the user, a leading "Exception: " removed and trimmed; the
    // translation of fallbackKey when nothing is left.
    QString failureText(std::exception_ptr error, const char *fallbackKey) const;
};

} // namespace vesk
