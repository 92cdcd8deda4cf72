import QtQuick
import Vesk.UiKit

// The image preview's context menu: copy the picture, save it as a file.
Rectangle {
    id: root

    required property var copyAction
    required property var saveAction
    // The file menu of the media preview shows "Copy file" and a floppy disk instead.
    property bool forFile: false

    signal closeRequested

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
        signal chosen
        width: parent ? parent.width : 198
        height: 32
        radius: 8
        color: mouse.containsMouse ? AppColors.text8 : "transparent"
        Row {
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                asset: item.icon
                size: 15
                color: AppColors.text
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                text: item.label
                fontSize: 12
                weight: 600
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
        MenuItem {
            objectName: "copyItem"
            label: root.forFile ? qsTrId("chat.copy_file") : qsTrId("image_preview.copy_image")
            icon: "assets/icons/common/copy_1_outline.svg"
            onChosen: {
                root.closeRequested();
                const action = root.copyAction;
                action();
            }
        }
        MenuItem {
            objectName: "saveItem"
            label: qsTrId("image_preview.save_as")
            icon: root.forFile ? "assets/icons/common/floppy_disk_save_outline.svg" : "assets/icons/common/folder_file_outline.svg"
            onChosen: {
                root.closeRequested();
                const action = root.saveAction;
                action();
            }
        }
    }
}
