import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// The settings sheet's content: language and calendar, notifications, theme, and the ways to
// the update check and About. Every control shows the stored setting and changes it through
// the window's settings; the sheet closes (`closeAction`) before it opens anything else.
Item {
    id: root

    property var closeAction: null
    property real maximumHeight: 10000

    function close() {
        const action = closeAction;
        if (typeof action === "function")
            action();
    }

    implicitWidth: 420
    implicitHeight: Math.min(handle.height + 20 + content.implicitHeight + 28, maximumHeight)

    Component {
        id: aboutDialog
        AboutDialog {
        }
    }

    // Rounded at the top only: the bottom corners are covered.
    Rectangle {
        anchors.fill: parent
        radius: 24
        color: AppColors.card
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 24
        color: AppColors.card
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        height: 1
        color: AppColors.border
    }

    Rectangle {
        id: handle
        anchors.horizontalCenter: parent.horizontalCenter
        y: 10
        width: 36
        height: 4
        radius: 2
        color: AppColors.border
    }

    Flickable {
        anchors.fill: parent
        anchors.topMargin: handle.y + handle.height + 10 + 4
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.bottomMargin: 24
        clip: contentHeight > height
        interactive: contentHeight > height
        contentHeight: content.implicitHeight
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            width: parent.width
            spacing: 8

            Row {
                spacing: 8
                bottomPadding: 2
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    asset: "assets/icons/common/setting_outline.svg"
                    size: 18
                    color: AppColors.text
                }
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTrId("sidebar.settings")
                    fontSize: 14
                    lineHeightPx: 18
                    weight: 700
                }
            }

            SettingsSection {
                width: parent.width
                SettingsRow {
                    width: parent.width
                    icon: "assets/icons/common/earth_outline.svg"
                    label: qsTrId("settings.language")
                    control: LanguageToggle {
                        changedAction: code => AppMenu.languageChosen(code)
                    }
                }
                Rectangle {
                    width: parent.width
                    height: 1
                    color: AppColors.border
                }
                SettingsRow {
                    width: parent.width
                    icon: "assets/icons/common/calendar_outline.svg"
                    label: qsTrId("app_menu.calendar")
                    control: CalendarSystemToggle {
                        objectName: "calendarToggle"
                        calendarSystem: AppMenu.calendarSystem
                        chosenAction: calendar => AppMenu.chooseCalendar(calendar)
                    }
                }
            }

            SettingsSection {
                width: parent.width
                SettingsRow {
                    width: parent.width
                    icon: "assets/icons/common/ringtone_2_outline.svg"
                    label: qsTrId("app_menu.notifications")
                    control: AppSwitch {
                        objectName: "notificationsSwitch"
                        value: AppMenu.notificationsEnabled
                        changedAction: enabled => AppMenu.setNotifications(enabled, false)
                    }
                }
            }

            SettingsSection {
                width: parent.width
                SettingsRow {
                    width: parent.width
                    icon: "assets/icons/common/moon_outline.svg"
                    label: qsTrId("settings.theme")
                    control: ThemeModeToggle {
                        objectName: "themeToggle"
                        themeMode: AppMenu.themeMode
                        changedAction: mode => AppMenu.chooseTheme(mode)
                    }
                }
            }

            SettingsSection {
                width: parent.width
                clip: true
                SettingsActionRow {
                    objectName: "checkUpdatesRow"
                    width: parent.width
                    icon: "assets/icons/common/refresh_right_outline.svg"
                    label: qsTrId("vesk_menu.check_updates")
                    tapAction: () => {
                        root.close();
                        const notice = AppMenu.activate("check_updates");
                        if (notice !== "")
                            AppToasts.showTranslated(notice, ColorRole.Info);
                    }
                }
                Rectangle {
                    width: parent.width
                    height: 1
                    color: AppColors.border
                }
                SettingsActionRow {
                    objectName: "aboutRow"
                    width: parent.width
                    icon: "assets/icons/common/info_square_outline.svg"
                    label: qsTrId("vesk_menu.about")
                    tapAction: () => {
                        root.close();
                        AppDialogs.showUniqueDialog(aboutDialog, root, "app_about", true);
                    }
                }
            }
        }
    }
}
