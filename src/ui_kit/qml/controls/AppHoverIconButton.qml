import QtQuick
import Vesk.Core
import Vesk.UiKit

// The small round icon button of the window header (sidebar toggle, back, forward, the app
// menu's anchor): a round highlight while hovered or pressed, or while what it opened shows
// (`active`); dimmed and inert without an action or when disabled; a hint with the shortcut
// of its action.
Item {
    id: root

    // Design asset path of the icon, drawn unless `content` is given.
    property string icon: ""
    property color iconColor: AppColors.text60
    property real iconSize: 16
    // Replaces the icon; it can follow the button's shownHover and shownPress.
    property Component content: null
    property string tooltip: ""
    property string shortcut: ""
    property var tapAction: null
    property bool active: false

    readonly property hoverIconButtonLook look: AppControlLooks.hoverIconButton(enabled, typeof tapAction === "function", active, mouse.containsMouse, mouse.pressed)
    readonly property bool interactive: look.interactive
    readonly property bool shownHover: look.shownHover
    readonly property bool shownPress: look.shownPress

    implicitWidth: 28
    implicitHeight: 28
    opacity: look.opacity
    Behavior on opacity  {
        NumberAnimation {
            duration: AppMotion.hover
        }
    }

    Rectangle {
        objectName: "highlight"
        anchors.fill: parent
        radius: width / 2
        color: root.look.highlighted ? AppColors.card : "transparent"
        border.width: 1
        border.color: root.look.highlighted ? AppColors.cardBorder : "transparent"
        Behavior on color  {
            ColorAnimation {
                duration: AppMotion.hover
            }
        }
        Behavior on border.color  {
            ColorAnimation {
                duration: AppMotion.hover
            }
        }
    }

    AppIcon {
        anchors.centerIn: parent
        visible: root.content === null && root.icon !== ""
        asset: root.icon
        size: root.iconSize
        color: root.iconColor
    }
    Loader {
        anchors.centerIn: parent
        active: root.content !== null
        sourceComponent: root.content
    }

    // Off while the button cannot act, which also clears its hover and press at once, so a
    // button that becomes usable again does not start highlighted.
    MouseArea {
        id: mouse
        anchors.fill: parent
        enabled: root.interactive
        hoverEnabled: true
        cursorShape: root.interactive ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: {
            const action = root.tapAction;
            action();
        }
    }

    AppShortcutTooltip {
        message: root.look.showsHint ? root.tooltip : ""
        shortcut: root.look.showsHint ? root.shortcut : ""
        shown: mouse.containsMouse
        preferBelow: true
    }
}
