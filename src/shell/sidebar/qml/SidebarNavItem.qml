import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// One entry of the sidebar: an icon cell that stays in the collapsed 32-wide sidebar and a
// label with its badge beside it; collapsed, the label, shortcut and badge text move into a
// tooltip and a filled count becomes a dot. A disabled entry still answers a tap (with its
// coming-soon notice) but shows no hover or press.
Item {
    id: root

    required property var entry
    property bool sidebarExpanded: true
    property var tapAction: null
    // Replaces the badge (the mail entry's upgrade pill).
    property Component trailing: null

    readonly property var emphasized: [0.05, 0, 0.133333, 0.06, 0.166666, 0.4, 0.208333, 0.82, 0.25, 1, 1, 1]
    readonly property string shownLabel: entry.label !== "" ? entry.label : qsTrId(entry.labelKey)
    readonly property var colors: SidebarItemLook.look(AppColors.colors, entry, mouse.containsMouse && entry.enabled, activeFocus && entry.enabled, mouse.pressed && entry.enabled)
    readonly property string badgeText: entry.badgeTextKey !== "" ? qsTrId(entry.badgeTextKey) : ""

    objectName: "sidebarItem_" + entry.id
    width: sidebarExpanded ? 224 : 32
    height: 32
    activeFocusOnTab: entry.enabled
    Behavior on width  {
        NumberAnimation {
            duration: 200
            easing.type: Easing.BezierSpline
            easing.bezierCurve: root.emphasized
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: root.colors.background
        clip: true

        Item {
            id: iconCell
            anchors.left: parent.left
            width: 32
            height: 32

            AppIcon {
                id: icon
                anchors.centerIn: parent
                asset: root.entry.selected && root.entry.activeIcon !== "" ? root.entry.activeIcon : root.entry.icon
                size: 16
                color: root.colors.icon
            }
            Rectangle {
                objectName: "sidebarItemDot"
                width: 6
                height: 6
                radius: 3
                color: root.colors.dot
                x: icon.x + icon.width + 4 - width
                y: icon.y - 2
                opacity: !root.sidebarExpanded && root.entry.showsDot ? 1 : 0
                Behavior on opacity  {
                    NumberAnimation {
                        duration: 200
                        easing.type: Easing.BezierSpline
                        easing.bezierCurve: root.emphasized
                    }
                }
            }
        }

        Item {
            anchors.left: iconCell.right
            width: 192 - 8
            height: 32
            opacity: root.sidebarExpanded ? 1 : 0
            Behavior on opacity  {
                NumberAnimation {
                    duration: 200
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: root.emphasized
                }
            }

            AppText {
                objectName: "sidebarItemLabel"
                anchors.left: parent.left
                anchors.right: trailingSlot.left
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                text: root.shownLabel
                fontSize: 14
                weight: 600
                color: root.colors.label
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Item {
                id: trailingSlot
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: childrenRect.width
                height: 20

                Loader {
                    anchors.verticalCenter: parent.verticalCenter
                    active: root.trailing !== null
                    sourceComponent: root.trailing
                }
                AppBadge {
                    objectName: "sidebarItemBadge"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.trailing === null && shown
                    label: root.badgeText !== "" ? root.badgeText : undefined
                    count: root.badgeText === "" && root.entry.badgeCount > 0 ? root.entry.badgeCount : undefined
                    variant: root.entry.badgeTone
                    badgeStyle: root.entry.badgeFilled ? AppBadgeLook.Filled : AppBadgeLook.Soft
                    size: AppBadgeLook.Xs
                }
            }
        }
    }

    AppShortcutTooltip {
        shown: !root.sidebarExpanded && mouse.containsMouse
        message: root.shownLabel
        shortcut: root.entry.shortcutCaption
        badgeLabel: root.badgeText
        badgeVariant: ColorRole.Warning
        verticalOffset: 20
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.activate()
    }

    function activate() {
        const action = root.tapAction;
        if (typeof action === "function")
            action();
    }

    Keys.onReturnPressed: root.activate()
    Keys.onSpacePressed: root.activate()
}
