#pragma once

#include "core/providers/provider_container.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace vesk {

class AppRefreshProgress;
class AppRefreshService;
class ConnectivityService;
class ShellGuards;
class ShellViewModel;

// What the window's chrome (title bar, refresh pills, page headers) reads and does: whether the
// backend is reachable, whether a full refresh or the shell's load runs, the refresh with its
// notice, the search that is not there yet, and the permission guards. One per window.
class ShellChrome : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("One per window, made by its container")
    Q_PROPERTY(bool offline READ offline NOTIFY connectivityChanged)
    Q_PROPERTY(bool checking READ checking NOTIFY connectivityChanged)
    Q_PROPERTY(bool vpnActive READ vpnActive NOTIFY connectivityChanged)
    Q_PROPERTY(bool refreshInProgress READ refreshInProgress NOTIFY busyChanged)
    Q_PROPERTY(bool shellLoading READ shellLoading NOTIFY busyChanged)

public:
    struct Dependencies
    {
        ConnectivityService &connectivity;
        AppRefreshProgress &progress;
        ShellViewModel &shell;
        AppRefreshService &refresher;
        ShellGuards &guards;
        // The live signed-in flag of the window.
        std::function<bool()> isSignedIn;
        // Shows a toast of a translation key in a ColorRole's look.
        std::function<void(const QString &key, int colorRole)> showToast;
    };

    explicit ShellChrome(Dependencies dependencies, QObject *parent = nullptr);

    bool offline() const;
    bool checking() const;
    bool vpnActive() const;
    bool refreshInProgress() const;
    bool shellLoading() const;

    // Reloads everything, then says how it went: "shell.refreshed" only when the refresh ran
    // and succeeded, "common.network_error" when it failed or was refused. Nothing is said when
    // nobody is signed in, or when the session ended before the refresh did. Never throws.
    QCoro::Task<bool> refreshWithToast();
    // Asks the connectivity service to probe the backend now.
    QCoro::Task<bool> checkConnection();

    // The search box and Ctrl K: there is no search yet.
    Q_INVOKABLE void search();
    Q_INVOKABLE void showComingSoon();
    Q_INVOKABLE bool ensureCanUseChat();
    Q_INVOKABLE bool ensureCanUseMail();
    Q_INVOKABLE bool ensureCanManageProjects(bool showToast = true);
    // The route that opening a catalogue module leads to, or empty after its notice.
    Q_INVOKABLE QString moduleTarget(const QString &moduleId);

Q_SIGNALS:
    void connectivityChanged();
    void busyChanged();

private:
    Dependencies deps_;
};

extern const Provider<ShellChrome> shellChromeProvider;

} // namespace vesk
