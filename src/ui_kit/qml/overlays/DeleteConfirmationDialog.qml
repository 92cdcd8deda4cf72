import QtQuick
import Vesk.UiKit

// The confirmation every destructive action asks through: the title, the message, a delete
// icon in the error colour and two equal buttons, cancel and the destructive one.
AppDialog {
    id: root

    property string title: ""
    property string message: ""
    property string confirmLabel: ""

    width: 360

    contentItem: Column {
        spacing: 16

        Rectangle {
            width: 44
            height: 44
            radius: 22
            color: AppColors.error12
            anchors.horizontalCenter: parent.horizontalCenter
            AppIcon {
                anchors.centerIn: parent
                asset: "assets/icons/common/delete_outline.svg"
                size: 22
                color: AppColors.error
            }
        }

        Column {
            width: parent.width
            spacing: 6
            AppText {
                width: parent.width
                text: root.title
                fontSize: 16
                weight: 700
                horizontalAlignment: Text.AlignHCenter
            }
            AppText {
                width: parent.width
                text: root.message
                fontSize: 14
                color: AppColors.text80
                maximumLineCount: 4
                horizontalAlignment: Text.AlignHCenter
            }
        }

        Row {
            width: parent.width
            spacing: 8
            AppButton {
                objectName: "cancelButton"
                width: (parent.width - 8) / 2
                label: qsTrId("workspace.create_dialog.cancel_button")
                variant: AppButtonLook.Outline
                pressAction: function () {
                    root.finish(false);
                }
            }
            AppButton {
                objectName: "confirmButton"
                width: (parent.width - 8) / 2
                label: root.confirmLabel
                variant: AppButtonLook.Error
                pressAction: function () {
                    root.finish(true);
                }
            }
        }
    }
}
