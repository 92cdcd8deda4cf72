import QtQuick
import Vesk.UiKit

// The pill of filters and choices: selected or not, optionally removable. Hovering changes
// only its border.
Rectangle {
    id: root

    property string label: ""
    property Component leading: null
    property var tapAction: null
    property var removeAction: null
    property int variant: ColorRole.Surface
    property var backgroundColor: undefined
    property var foregroundColor: undefined
    property var borderColor: undefined
    property bool isSelected: false
    property bool isExpanded: false
    property var fixedHeight: undefined

    readonly property bool tappable: typeof tapAction === "function"
    readonly property bool removable: typeof removeAction === "function"
    readonly property bool hovered: mouse.containsMouse
    readonly property var look: AppChipLook.look(AppColors.colors, variant, isSelected, hovered, backgroundColor, foregroundColor, borderColor)

    signal clicked

    implicitWidth: row.implicitWidth + 16
    implicitHeight: fixedHeight !== undefined ? fixedHeight : row.implicitHeight + 8
    radius: height / 2
    color: look.background
    border.width: 1
    border.color: look.border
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

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: root.tappable || root.removable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: {
            if (root.tappable) {
                {
                    const action = root.tapAction;
                    action();
                }
                root.clicked();
            }
        }
    }

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: root.isExpanded ? undefined : parent.left
        anchors.leftMargin: 8
        anchors.horizontalCenter: root.isExpanded ? parent.horizontalCenter : undefined
        spacing: 4

        Loader {
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: root.leading
            active: root.leading !== null
            visible: active
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            fontSize: 12
            weight: 700
            color: root.look.foreground
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 8
        }
        Item {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.removable
            width: 14
            height: 14
            AppIcon {
                anchors.centerIn: parent
                asset: "assets/icons/common/close_remove_outline.svg"
                size: 10
                color: root.look.foreground
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    const action = root.removeAction;
                    action();
                }
            }
        }
    }
}
