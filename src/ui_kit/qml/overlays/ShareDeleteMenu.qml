import QtQuick
import Vesk.UiKit

// The two-item menu of cards that can be shared or deleted. Choosing an item first closes the
// menu, then runs its action, so that a dialog the action opens lies above the screen.
Rectangle {
    id: root

    required property var shareAction
    property var deleteAction: null

    signal closeRequested

    readonly property bool canDelete: typeof deleteAction === "function"

    implicitWidth: 210
    implicitHeight: column.implicitHeight + 12
    radius: 12
    color: AppColors.card
    border.width: 1
    border.color: AppColors.border

    component MenuItem: Rectangle {
        id: item
        property string label
        property string icon
        property color tint
        property color labelColor: AppColors.text
        signal chosen
        width: parent ? parent.width : 198
        height: 32
        radius: 8
        color: mouse.containsMouse ? AppColors.text8 : "transparent"
        Behavior on color  {
            ColorAnimation {
                duration: AppMotion.hover
            }
        }
        Row {
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                asset: item.icon
                size: 15
                color: item.tint
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                text: item.label
                fontSize: 12
                weight: 600
                color: item.labelColor
            }
        }
        MouseArea {
            id: mouse
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: item.chosen()
        }
    }

    Column {
        id: column
        anchors.fill: parent
        anchors.margins: 6
        spacing: 0

        MenuItem {
            objectName: "shareItem"
            label: qsTrId("common.share")
            icon: "assets/icons/common/share_outline.svg"
            tint: AppColors.text
            // The menu closes first, so that what the action opens lies above the screen.
            onChosen: {
                root.closeRequested();
                const action = root.shareAction;
                action();
            }
        }
        Rectangle {
            visible: root.canDelete
            width: parent.width
            height: 1
            color: AppColors.border
        }
        MenuItem {
            objectName: "deleteItem"
            visible: root.canDelete
            label: qsTrId("common.delete")
            icon: "assets/icons/common/delete_outline.svg"
            tint: AppColors.error
            labelColor: AppColors.errorSoftContent
            onChosen: {
                root.closeRequested();
                const action = root.deleteAction;
                action();
            }
        }
    }
}
