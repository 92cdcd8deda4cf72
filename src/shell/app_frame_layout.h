#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace vesk {

// Decisions of the window frame and the module header: which layout the frame takes, how
// much of the title bar it offers, and what the header makes of the current location.
class AppFrameLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit AppFrameLayout(QObject *parent = nullptr) : QObject(parent) {}
    static AppFrameLayout *create(QQmlEngine *, QJSEngine *) { return new AppFrameLayout; }

    // releaseBlocked: the release service holds the app (maintenance or a forced update).
    // The page fills the window and a reduced bar floats over it.
    Q_INVOKABLE static bool fullWindow(bool signedIn, bool releaseBlocked);
    // Only the app-menu control and the caption buttons. An empty workspace list counts only
    // once the shell has loaded and knows its user.
    Q_INVOKABLE static bool minimalBar(bool signedIn, bool releaseBlocked, bool shellLoading,
                                       bool hasUser, int workspaceCount);

    // The location without query and fragment, and without a trailing "/" when 4 or more
    // characters long.
    Q_INVOKABLE static QString headerPath(const QString &location);
    // The pages that are a module's own start, where the header offers no back button.
    Q_INVOKABLE static bool isTopLevel(const QString &location);
    Q_INVOKABLE static bool showBack(bool compact, bool canGoBack, const QString &location);
    // The module of a location: inside a project the segment after its identifier, else the
    // first segment, else "ai".
    Q_INVOKABLE static QString currentModule(const QString &location);
    // Translation key of the module's name: "sidebar." and the module of the location, with
    // a project's own list as "projects".
    Q_INVOKABLE static QString moduleTitleKey(const QString &location);
};

} // namespace vesk
