import QtQuick
import Vesk.UiKit

// One round window button of the app's own title bar; its symbol shows while the row is
// hovered.
Rectangle {
    id: root

    property color fillColor: "grey"
    property color borderColor: "grey"
    property string icon: ""
    property bool hovered: false
    property var tapAction: null

    signal clicked

    implicitWidth: 12
    implicitHeight: 12
    radius: 6
    color: fillColor
    border.width: 0.5
    border.color: borderColor

    AppIcon {
        anchors.centerIn: parent
        visible: root.hovered && root.icon !== ""
        asset: root.icon
        size: 10
        color: AppColors.captionGlyph
    }

    MouseArea {
        anchors.fill: parent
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
