import QtQuick
import Vesk.Core
import Vesk.UiKit

// One knowledge file: its name, size and processing state, and its delete button (a spinner
// while it is being deleted).
Rectangle {
    id: root

    // A fileRows entry of the settings dialog.
    required property var file
    property bool editable: false
    property bool deleting: false
    property var deleteAction: null

    function run(action) {
        if (typeof action === "function")
            action();
    }

    objectName: "knowledgeFile_" + file.id
    implicitHeight: 44
    radius: 8
    color: AppColors.card
    border.width: 0.8
    border.color: AppColors.border

    Column {
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.right: end.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        AppText {
            width: parent.width
            text: root.file.name
            fontSize: 12
            weight: 600
        }
        Row {
            spacing: 6
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                text: LocaleDigits.localDigits(root.file.sizeText, I18n.language)
                fontSize: 10
                color: AppColors.text60
            }
            AppBadge {
                objectName: "statusBadge"
                anchors.verticalCenter: parent.verticalCenter
                size: AppBadgeLook.Xxs
                variant: root.file.status === 0 ? ColorRole.Success : root.file.status === 1 ? ColorRole.Error : ColorRole.Warning
                label: root.file.status === 0 ? qsTrId("project_settings.status_ready") : root.file.status === 1 ? qsTrId("project_settings.status_failed") : qsTrId("project_settings.status_processing")
            }
        }
    }
    Item {
        id: end
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: root.editable ? 16 : 0
        height: 16
        visible: root.editable
        AppSpinner {
            anchors.centerIn: parent
            visible: root.deleting
            size: 14
        }
        AppIcon {
            objectName: "deleteFileButton"
            anchors.centerIn: parent
            visible: !root.deleting
            asset: "assets/icons/common/delete_outline.svg"
            size: 14
            color: AppColors.error
            MouseArea {
                anchors.fill: parent
                anchors.margins: -4
                cursorShape: Qt.PointingHandCursor
                onClicked: root.run(root.deleteAction)
            }
        }
    }
}
