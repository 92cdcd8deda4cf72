import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// The bottom bar of a narrow window: home, assistant, search and profile, and at the end of
// the row the round tools button that opens the module shortcuts above it.
Item {
    id: root

    required property MobileNavState navState
    property string location: ""
    property string selectedProjectId: ""
    property string userName: ""
    property string userAvatar: ""

    readonly property bool moduleActive: navState.moduleRouteActive(location)
    readonly property real rowWidth: width - 24 - 52 - 8
    readonly property int selected: navState.selectedPrimary(location)
    readonly property int accentRole: navState.toolAccentRole(location)

    objectName: "mobileNavBar"
    height: 52 + 24

    Rectangle {
        id: primary
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: root.rowWidth
        height: 52
        radius: 32
        color: AppColors.card
        border.width: 1
        border.color: AppColors.border

        Row {
            anchors.fill: parent
            // The items reach the bar by id: its panel goes to a Loader, which refuses
            // components bound to this file.
            // qmllint disable unqualified
            Repeater {
                model: [{
                        "key": "sidebar.home",
                        "icon": "assets/icons/common/home_outline.svg",
                        "active": "assets/icons/common/home_bold.svg"
                    }, {
                        "key": "sidebar.assistant",
                        "icon": "assets/icons/common/circle_message_2_line_outline.svg",
                        "active": "assets/icons/common/circle_message_2_line_outline.svg"
                    }, {
                        "key": "sidebar.search",
                        "icon": "assets/icons/common/search_outline.svg",
                        "active": "assets/icons/common/search_outline.svg"
                    }, {
                        "key": "user_profile.tooltip",
                        "icon": "",
                        "active": ""
                    }]
                delegate: Item {
                    id: item
                    required property var modelData
                    required property int index
                    readonly property bool isSelected: root.selected === index
                    objectName: "mobileNavItem" + index
                    width: root.rowWidth / 4
                    height: 52

                    Rectangle {
                        anchors.fill: parent
                        anchors.leftMargin: 2
                        anchors.rightMargin: 2
                        anchors.topMargin: 1.5
                        anchors.bottomMargin: 1.5
                        radius: height / 2
                        // literal colour: the selected item is a white pill in both themes.
                        color: item.isSelected ? "#FFFFFF" : "transparent"
                        Behavior on color  {
                            ColorAnimation {
                                duration: 200
                            }
                        }
                    }
                    Column {
                        anchors.centerIn: parent
                        spacing: 1.5
                        AppIcon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            visible: item.index < 3
                            asset: item.isSelected ? item.modelData.active : item.modelData.icon
                            size: 20
                            // literal colour: the dark ink on the white pill.
                            color: item.isSelected ? "#16151A" : AppColors.withTone(AppColors.text, 75)
                        }
                        UserAvatarView {
                            anchors.horizontalCenter: parent.horizontalCenter
                            visible: item.index === 3
                            size: 22
                            name: root.userName
                            imageUrl: root.userAvatar
                            borderWidth: 1
                        }
                        AppText {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: item.width - 8
                            horizontalAlignment: Text.AlignHCenter
                            text: qsTrId(item.modelData.key)
                            fontSize: 10
                            weight: item.isSelected ? 800 : 600
                            // literal colour: the dark ink on the white pill.
                            color: item.isSelected ? "#16151A" : AppColors.withTone(AppColors.text, 75)
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.navState.tapPrimary(item.index)
                    }
                }
            }
            // qmllint enable unqualified
        }
    }

    Rectangle {
        id: toolsButton
        objectName: "mobileNavToolsButton"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 52
        height: 52
        radius: 26
        // literal colour: the active module's white disc.
        color: root.moduleActive ? "#FFFFFF" : AppColors.card
        Behavior on color  {
            ColorAnimation {
                duration: 200
                easing.type: Easing.BezierSpline
                easing.bezierCurve: AppMotion.easeOutCubic
            }
        }
        border.width: 1
        border.color: AppColors.border

        readonly property color ink: root.moduleActive ? (root.accentRole < 0 ? AppColors.text : SidebarItemLook.roleColor(AppColors.colors, root.accentRole)) : AppColors.withTone(AppColors.text, 75)

        // Open and closed each have their picture; the new one grows in from 0.88 and fades
        // in while the old one goes.
        AnimatedSwitcher {
            objectName: "mobileNavToolsContent"
            anchors.centerIn: parent
            scaleFrom: 0.88
            duration: 200
            content: ({
                    "key": root.navState.isToolsOpen ? "btn_tools_open" : "btn_tools_closed",
                    "shown": true,
                    "icon": root.navState.isToolsOpen ? "assets/icons/common/close_remove_outline.svg" : root.navState.toolsIcon(root.location),
                    "label": root.navState.isToolsOpen ? qsTrId("common.close") : qsTrId("sidebar.tools"),
                    "ink": toolsButton.ink,
                    "bold": root.moduleActive
                })
            delegate: Column {
                id: toolsContent
                property var content
                spacing: 1.5
                AppIcon {
                    objectName: "mobileNavToolsIcon"
                    anchors.horizontalCenter: parent.horizontalCenter
                    asset: toolsContent.content ? toolsContent.content.icon : ""
                    size: 20
                    color: toolsContent.content ? toolsContent.content.ink : AppColors.text
                }
                AppText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: toolsContent.content ? toolsContent.content.label : ""
                    fontSize: 10
                    weight: toolsContent.content && toolsContent.content.bold ? 800 : 600
                    color: toolsContent.content ? toolsContent.content.ink : AppColors.text
                    maximumLineCount: 1
                }
            }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: root.navState.toggleTools()
        }

        Popup {
            id: panel

            // 0 closed, 1 open: the entrance and exit run it, and the dim and shadow follow.
            property real shown: 0
            readonly property bool startAnchored: root.LayoutMirroring.enabled

            objectName: "mobileNavToolsPanel"
            visible: root.navState.isToolsOpen
            width: 230
            x: root.LayoutMirroring.enabled ? 0 : toolsButton.width - width
            y: -height - 8
            padding: 6
            // Holds the keys while open: Escape closes it rather than going back a page.
            focus: true
            dim: true
            closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
            onClosed: root.navState.closeTools()
            // It grows out of its corner over the button.
            transformOrigin: startAnchored ? Popup.BottomLeft : Popup.BottomRight
            scale: 0.9 + 0.1 * shown
            opacity: shown
            // The dim over the window, faded with the panel. The window's overlay makes it, so
            // it reaches the panel by id.
            // qmllint disable unqualified
            T.Overlay.modeless: Rectangle {
                objectName: "mobileNavToolsBarrier"
                // literal colour: the barrier is black in both themes, only its strength changes.
                color: Qt.rgba(0, 0, 0, (AppColors.dark ? 0.25 : 0.06) * panel.shown)
            }
            // qmllint enable unqualified
            background: Item {
                AppShadow {
                    objectName: "mobileNavToolsShadow"
                    soft: true
                    anchors.fill: parent
                    radius: 18
                    blur: AppColors.dark ? 28 : 20
                    offsetY: 8
                    // literal colour: a black shadow, its strength by theme.
                    color: Qt.rgba(0, 0, 0, (AppColors.dark ? 0.15 : 0.08) * panel.shown)
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 18
                    color: AppColors.card
                    border.width: 1
                    border.color: AppColors.border
                }
            }
            enter: Transition {
                NumberAnimation {
                    property: "shown"
                    from: 0
                    to: 1
                    duration: 180
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: AppMotion.easeOutCubic
                }
            }
            exit: Transition {
                NumberAnimation {
                    property: "shown"
                    to: 0
                    duration: 220
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: AppMotion.easeInCubic
                }
            }

            // qmllint disable unqualified
            contentItem: Loader {
                active: panel.visible
                sourceComponent: MobileNavToolsPanel {
                    navState: root.navState
                    location: root.location
                    selectedProjectId: root.selectedProjectId
                }
            }
            // qmllint enable unqualified
        }
    }
}
