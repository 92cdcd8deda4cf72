import QtQuick
import Vesk.UiKit

// One round window button of the app's own title bar: its colour inside a thin ring of the
// deeper shade (which also fills it while the pointer is on it or presses it); its symbol
// shows while the row is hovered.
Rectangle {
    id: root

    property color fillColor: "grey"
    // The ring, and the fill while hovered or pressed.
    property color activeColor: "grey"
    property string icon: ""
    // The row is hovered: the symbol shows.
    property bool hovered: false
    property var tapAction: null

    readonly property bool active: mouse.containsMouse || mouse.pressed

    signal clicked

    implicitWidth: 12
    implicitHeight: 12
    radius: 6
    color: active ? activeColor : fillColor
    border.width: 0.5
    border.color: activeColor
    antialiasing: true

    AppIcon {
        anchors.centerIn: parent
        visible: root.hovered && root.icon !== ""
        asset: root.icon
        size: 10
        color: AppColors.captionGlyph
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            if (typeof root.tapAction === "function") {
                const action = root.tapAction;
                action();
            }
            root.clicked();
        }
    }
}
