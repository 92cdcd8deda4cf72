pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Workspaces

// The management dialog's tabs: settings, members (with its count), plans and wallet. While the
// plans and wallet tabs are still to come they are drawn muted; choosing any tab goes to the
// dialog, which decides.
Item {
    id: root

    property int current: WorkspaceManagementController.Settings
    property int memberCount: 0
    property bool billingTabsComingSoon: true
    property var chooseAction: null

    readonly property var tabs: [{
            "tab": WorkspaceManagementController.Settings,
            "key": "workspace.management.tabs.settings",
            "icon": "setting"
        }, {
            "tab": WorkspaceManagementController.Members,
            "key": "workspace.management.tabs.members",
            "icon": "users"
        }, {
            "tab": WorkspaceManagementController.Plans,
            "key": "workspace.management.tabs.plans",
            "icon": "ticket_star"
        }, {
            "tab": WorkspaceManagementController.Wallet,
            "key": "workspace.management.tabs.wallet",
            "icon": "wallet"
        }]

    function choose(tab) {
        const action = root.chooseAction;
        if (typeof action === "function")
            action(tab);
    }

    implicitHeight: 36

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: AppColors.border
    }

    Row {
        width: parent.width
        height: parent.height
        spacing: 4

        Repeater {
            model: root.tabs

            Item {
                id: tab
                required property var modelData
                readonly property bool selected: modelData.tab === root.current
                readonly property bool comingSoon: root.billingTabsComingSoon && (modelData.tab === WorkspaceManagementController.Plans || modelData.tab === WorkspaceManagementController.Wallet)
                readonly property color tint: selected ? AppColors.text : comingSoon ? AppColors.text40 : AppColors.text60

                objectName: "tab_" + modelData.tab
                width: content.implicitWidth + 20
                height: parent.height

                Row {
                    id: content
                    anchors.centerIn: parent
                    spacing: 6
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        asset: "assets/icons/common/" + tab.modelData.icon + (tab.selected ? "_bold.svg" : "_outline.svg")
                        size: 12
                        color: tab.tint
                    }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTrId(tab.modelData.key)
                        fontSize: 13
                        weight: tab.selected ? 700 : 500
                        color: tab.tint
                    }
                    AppBadge {
                        anchors.verticalCenter: parent.verticalCenter
                        // Hidden at 0 (the badge's own rule would be overridden here).
                        visible: tab.modelData.tab === WorkspaceManagementController.Members && root.memberCount > 0
                        count: root.memberCount
                        variant: ColorRole.Primary
                        size: AppBadgeLook.Xs
                    }
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 2
                    radius: 1
                    color: AppColors.primary
                    visible: tab.selected
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.choose(tab.modelData.tab)
                }
            }
        }
    }
}
