import QtQuick
import Vesk.Core
import Vesk.UiKit

// Asks before a knowledge file is deleted; "common.delete" closes it with true.
AppDialog {
    id: root

    required property string fileName

    objectName: "projectFileDeleteDialog"
    width: 380
    background: Rectangle {
        radius: 16
        color: AppColors.card
        border.width: 1
        border.color: AppColors.errorSoft
    }

    Column {
        width: parent.width
        LayoutMirroring.enabled: I18n.rightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: 12

        Row {
            width: parent.width
            spacing: 10
            Rectangle {
                width: 32
                height: 32
                radius: 10
                color: AppColors.error12
                border.width: 1
                border.color: AppColors.errorSoft
                AppIcon {
                    anchors.centerIn: parent
                    asset: "assets/icons/common/delete_outline.svg"
                    size: 16
                    color: AppColors.error
                }
            }
            Column {
                width: parent.width - 42
                spacing: 2
                AppText {
                    width: parent.width
                    text: qsTrId("project_settings.file_delete_confirm_title")
                    fontSize: 14
                    weight: 700
                }
                AppText {
                    width: parent.width
                    text: root.fileName
                    fontSize: 12
                    color: AppColors.text60
                }
            }
        }
        AppDivider {
            width: parent.width
        }
        AppText {
            width: parent.width
            text: I18n.fill(qsTrId("project_settings.file_delete_confirm_desc"), [root.fileName])
            fontSize: 12
            color: AppColors.text80
            wrapMode: Text.Wrap
            maximumLineCount: 3
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            AppButton {
                label: qsTrId("project_settings.cancel")
                variant: AppButtonLook.Outline
                size: AppButtonLook.Xs
                pressAction: () => root.finish(false)
            }
            AppButton {
                objectName: "confirmButton"
                label: qsTrId("common.delete")
                variant: AppButtonLook.Error
                size: AppButtonLook.Xs
                pressAction: () => root.finish(true)
            }
        }
    }
}
