pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// Share and settings of the open project, two round buttons in one pill. Without an action of
// its own a button says that it is coming.
Rectangle {
    id: root

    property var comingSoonAction: null
    property var shareAction: null
    property var settingsAction: null

    objectName: "projectHeaderActions"
    width: row.width + 8
    height: 32
    radius: 16
    color: AppColors.card
    border.width: 1
    border.color: AppColors.border

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 2
        Repeater {
            model: [{
                    "name": "projectShareButton",
                    "action": "share",
                    "icon": "assets/icons/common/share_outline.svg",
                    "key": "project_header.share"
                }, {
                    "name": "projectSettingsButton",
                    "action": "settings",
                    "icon": "assets/icons/common/setting_outline.svg",
                    "key": "project_header.settings"
                }]
            delegate: Rectangle {
                id: button
                required property var modelData
                objectName: modelData.name
                width: 24
                height: 24
                radius: 12
                color: area.containsMouse ? AppColors.text8 : "transparent"
                AppIcon {
                    anchors.centerIn: parent
                    asset: button.modelData.icon
                    size: 16
                    color: AppColors.text60
                }
                AppShortcutTooltip {
                    shown: area.containsMouse
                    message: qsTrId(button.modelData.key)
                }
                MouseArea {
                    id: area
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        const own = button.modelData.action === "share" ? root.shareAction : root.settingsAction;
                        const action = typeof own === "function" ? own : root.comingSoonAction;
                        if (typeof action === "function")
                            action();
                    }
                }
            }
        }
    }
}
