#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vesk {

// One row of the app menu: what it shows, when it enters and what a tap on it does to the
// panel. The trailing control of a row is the view's business; the row's id names it.
struct AppMenuEntry
{
    Q_GADGET
    QML_VALUE_TYPE(appMenuEntry)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString labelKey MEMBER labelKey)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(int delay MEMBER delay)
    Q_PROPERTY(bool dividerBefore MEMBER dividerBefore)
    Q_PROPERTY(bool closesPanel MEMBER closesPanel)
    Q_PROPERTY(bool isExit MEMBER isExit)

public:
    QString id;
    QString labelKey;
    // A design asset path; empty for none.
    QString icon;
    // Milliseconds before the row's entrance starts; -1: shown at once, without an entrance.
    int delay = 0;
    // Starts a new group: a divider goes above it.
    bool dividerBefore = false;
    // The panel closes before the entry's action runs (the entry opens a dialog, a window or
    // ends the program); the settings entries keep it open.
    bool closesPanel = false;
    // Drawn in the error look with a centred label.
    bool isExit = false;

    friend bool operator==(const AppMenuEntry &, const AppMenuEntry &) = default;
};

// The rows of the app menu from top to bottom. The three flags list "new window", the
// calendar and the keyboard shortcuts (the title bar's full mode passes all three, its minimal
// mode none); a group left empty takes its divider with it.
QList<AppMenuEntry> appMenuEntries(bool showNewWindow, bool showCalendar, bool showShortcuts);

} // namespace vesk
