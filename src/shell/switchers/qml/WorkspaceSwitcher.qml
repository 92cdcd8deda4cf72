import QtQuick
import QtQuick.Controls.Basic
import Vesk.Core
import Vesk.UiKit
import Vesk.Workspaces
import Vesk.Shell

// The workspace button at the top of the sidebar: the current workspace's picture, name and
// plan in a pill as wide as the sidebar (the picture alone when collapsed), opening the
// workspace menu below it. Opening it closes every other header pop-up; every choice but the
// pin closes it before it is passed on.
Item {
    id: root

    required property WorkspaceSwitcherViewModel switcher
    property bool isSidebarExpanded: true
    // The settings' calendar for the invitations' dates, a CalendarDates.CalendarSystem.
    property int calendar: CalendarDates.Shamsi
    property var upgradePlanAction: null
    property var subscriptionPlanAction: null
    property var membersAction: null
    property var settingsAction: null
    property var walletAction: null
    property var createWorkspaceAction: null

    readonly property bool menuOpen: menu.visible
    readonly property string shownName: switcher.hasWorkspace ? switcher.name : qsTrId("shell.workspace_fallback")
    readonly property var emphasized: [0.05, 0, 0.133333, 0.06, 0.166666, 0.4, 0.208333, 0.82, 0.25, 1, 1, 1]

    function toggle() {
        if (menu.visible)
            menu.close();
        else
            menu.open();
    }
    // Closes the menu, then runs the choice.
    function choose(action, value) {
        menu.close();
        if (typeof action === "function")
            action(value);
    }

    implicitWidth: pill.width

    Binding {
        target: root.switcher
        property: "calendar"
        value: root.calendar
    }
    Binding {
        target: root.switcher
        property: "language"
        value: I18n.language
    }
    implicitHeight: 32

    Rectangle {
        id: pill
        width: root.isSidebarExpanded ? 224 : 32
        height: 32
        radius: 16
        color: AppColors.card
        clip: true
        Behavior on width  {
            NumberAnimation {
                duration: 200
                easing.type: Easing.BezierSpline
                easing.bezierCurve: root.emphasized
            }
        }

        Item {
            x: root.LayoutMirroring.enabled ? pill.width - 32 : 0
            width: 32
            height: 32
            AppAvatar {
                anchors.centerIn: parent
                size: 16
                cornerRadius: 999
                name: root.shownName
                source: root.switcher.avatarUrl
            }
        }

        Row {
            x: root.LayoutMirroring.enabled ? pill.width - 32 - width : 32
            width: 192
            height: 32
            spacing: 4
            opacity: root.isSidebarExpanded ? 1 : 0
            Behavior on opacity  {
                NumberAnimation {
                    duration: 200
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: root.emphasized
                }
            }

            AppText {
                objectName: "workspaceName"
                anchors.verticalCenter: parent.verticalCenter
                width: 192 - 10 - 4 - arrow.width - (badge.visible ? badge.width + 10 : 0)
                text: root.shownName
                fontSize: 14
                lineHeightPx: 18
                weight: 700
                elide: Text.ElideNone
                clip: true
            }
            AppBadge {
                id: badge
                anchors.verticalCenter: parent.verticalCenter
                visible: root.switcher.planLabelKey !== ""
                label: root.switcher.planLabelKey !== "" ? qsTrId(root.switcher.planLabelKey) : undefined
                variant: root.switcher.planTone
                badgeStyle: AppBadgeLook.Soft
                size: AppBadgeLook.Xs
            }
            AppIcon {
                id: arrow
                anchors.verticalCenter: parent.verticalCenter
                asset: "assets/icons/common/arrow_down_2_outline.svg"
                size: 12
                color: AppColors.text60
                rotation: root.menuOpen ? 180 : 0
                Behavior on rotation  {
                    NumberAnimation {
                        duration: 150
                        easing.type: Easing.InOutCubic
                    }
                }
            }
        }
    }

    Rectangle {
        anchors.fill: pill
        radius: 16
        color: "transparent"
        border.width: 1
        border.color: mouse.containsMouse || root.menuOpen ? AppColors.textTone(24) : "transparent"
        Behavior on border.color  {
            ColorAnimation {
                duration: 150
            }
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: pill
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.toggle()
    }

    AppShortcutTooltip {
        message: root.isSidebarExpanded || root.menuOpen ? "" : root.shownName
        shown: mouse.containsMouse
    }

    AppOverlayPopup {
        id: menu
        objectName: "workspaceMenu"
        x: root.LayoutMirroring.enabled ? pill.width - width : 0
        y: pill.height + 8
        transformOrigin: root.LayoutMirroring.enabled ? Popup.TopRight : Popup.TopLeft
        // The menu stays built between openings: each opening starts without a search.
        onAboutToShow: root.switcher.searchText = ""

        contentItem: WorkspaceMenu {
            switcher: root.switcher
            LayoutMirroring.enabled: root.LayoutMirroring.enabled
            LayoutMirroring.childrenInherit: true
            switchAction: id => root.choose(workspaceId => root.switcher.switchTo(workspaceId), id)
            pinAction: id => root.switcher.togglePin(id)
            acceptAction: id => root.choose(workspaceId => root.switcher.acceptInvitation(workspaceId), id)
            declineAction: id => root.choose(workspaceId => root.switcher.declineInvitation(workspaceId), id)
            upgradePlanAction: () => root.choose(root.upgradePlanAction)
            subscriptionPlanAction: () => root.choose(root.subscriptionPlanAction)
            membersAction: () => root.choose(root.membersAction)
            settingsAction: () => root.choose(root.settingsAction)
            walletAction: () => root.choose(root.walletAction)
            createWorkspaceAction: () => root.choose(root.createWorkspaceAction)
        }
    }
}
