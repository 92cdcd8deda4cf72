import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// One entry of the app menu with what stands before it (4 within a group, a divider with 6 on
// either side between groups) and its trailing control. It fades in and slides in by 4 % of
// its width after its delay, except the entries that show at once.
Item {
    id: root

    required property appMenuEntry entry
    property bool first: false
    property var runAction: null

    readonly property real gap: first ? 0 : entry.dividerBefore ? 13 : 4
    // The pointer is on the calendar's row or on its side panel.
    readonly property bool sideMenuOpen: calendarRow.visible && calendarRow.holdsPointer
    readonly property bool animated: entry.delay >= 0
    property real shown: animated ? 0 : 1
    property real slid: animated ? 0 : 1

    function run() {
        const action = runAction;
        if (typeof action === "function")
            action();
    }

    objectName: "entry_" + entry.id
    implicitHeight: gap + item.implicitHeight

    Rectangle {
        visible: root.entry.dividerBefore && !root.first
        y: 6
        width: parent.width
        height: 1
        color: AppColors.border
    }

    SequentialAnimation {
        running: root.animated
        PauseAnimation {
            duration: Math.max(0, root.entry.delay)
        }
        ParallelAnimation {
            NumberAnimation {
                target: root
                property: "shown"
                from: 0
                to: 1
                duration: 100
            }
            NumberAnimation {
                target: root
                property: "slid"
                from: 0
                to: 1
                duration: 100
                easing.type: Easing.BezierSpline
                easing.bezierCurve: AppMotion.easeOutCubic
            }
        }
    }

    Item {
        id: item
        y: root.gap
        width: parent.width
        implicitHeight: row.implicitHeight
        height: implicitHeight
        opacity: root.shown
        // The slide follows the ease-out cubic curve while the fade is linear.
        transform: Translate {
            x: (root.LayoutMirroring.enabled ? -1 : 1) * 0.04 * item.width * (1 - root.slid)
        }

        CalendarMenuRow {
            id: calendarRow
            visible: root.entry.id === "calendar"
            enabled: visible
            width: parent.width
            calendarSystem: AppMenu.calendarSystem
            selectedAction: calendar => AppMenu.chooseCalendar(calendar)
        }

        AppDropdownItem {
            id: row
            parent: root.entry.id === "calendar" ? calendarRow.holder : item
            width: parent.width
            label: qsTrId(root.entry.labelKey)
            variant: root.entry.isExit ? AppDropdownItemLook.Error : AppDropdownItemLook.Normal
            centerLabel: root.entry.isExit
            leading: root.entry.icon !== "" ? leadingIcon : null
            trailing: {
                switch (root.entry.id) {
                case "new_window":
                    return newWindowKey;
                case "language":
                    return languageToggle;
                case "calendar":
                    return calendarCaption;
                case "theme":
                    return themeToggle;
                case "launch_at_startup":
                    return launchSwitch;
                case "notifications":
                    return notificationsSwitch;
                case "shortcuts":
                    return shortcutsKey;
                }
                return null;
            }
            tapAction: {
                switch (root.entry.id) {
                case "language":
                case "calendar":
                case "theme":
                    return null;
                case "launch_at_startup":
                    return () => AppMenu.toggleLaunchAtStartup();
                case "notifications":
                    return () => AppMenu.setNotifications(!AppMenu.notificationsEnabled, true);
                }
                return () => root.run();
            }
        }
    }

    // The kit's rows load these components in their own Loaders, which in Qt 6.4 refuse
    // components bound to this file, the form that would let qmllint see the ids they read.
    // qmllint disable unqualified
    Component {
        id: leadingIcon
        AppIcon {
            asset: root.entry.icon
            size: 14
            color: AppColors.text
        }
    }
    // qmllint enable unqualified
    Component {
        id: newWindowKey
        AppKbd {
            caption: "Ctrl N"
            variant: AppKbd.Standard
        }
    }
    Component {
        id: shortcutsKey
        AppKbd {
            caption: "Ctrl /"
            variant: AppKbd.Standard
        }
    }
    Component {
        id: languageToggle
        LanguageToggle {
            changedAction: code => AppMenu.languageChosen(code)
        }
    }
    Component {
        id: calendarCaption
        Row {
            spacing: 4
            AppText {
                objectName: "calendarCaption"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTrId(AppMenu.calendarLabelKey(AppMenu.calendarSystem))
                fontSize: 12
                weight: 500
                color: AppColors.text60
                elide: Text.ElideRight
            }
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                asset: I18n.rightToLeft ? "assets/icons/common/arrow_left_2_outline.svg" : "assets/icons/common/arrow_right_2_outline.svg"
                size: 10
                color: AppColors.text40
            }
        }
    }
    Component {
        id: themeToggle
        ThemeModeToggle {
            themeMode: AppMenu.themeMode
            changedAction: mode => AppMenu.chooseTheme(mode)
        }
    }
    Component {
        id: launchSwitch
        AppSwitch {
            objectName: "launchSwitch"
            value: AppMenu.launchAtStartup
            changedAction: enabled => AppMenu.setLaunchAtStartup(enabled)
        }
    }
    Component {
        id: notificationsSwitch
        AppSwitch {
            objectName: "notificationsSwitch"
            value: AppMenu.notificationsEnabled
            changedAction: enabled => AppMenu.setNotifications(enabled, true)
        }
    }
}
