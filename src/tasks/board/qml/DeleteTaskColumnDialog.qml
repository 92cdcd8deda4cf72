import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Tasks

// Asks before a list is deleted; its cards go to the first remaining list.
AppDialog {
    id: root

    property TaskBoardScreenModel screen: null
    // The list's JSON object.
    property var columnData: ({})

    objectName: "deleteTaskColumnDialog"
    padding: 20
    background: Rectangle {
        radius: 20
        color: AppColors.card
        border.width: 1
        border.color: AppColors.errorSoft
    }

    TaskColumnDeleteState {
        id: remove
        screen: root.screen
        columnId: root.columnData.id || ""
        title: root.columnData.title || ""
        onToastRequested: (kind, text, isKey) => {
            const variant = kind === "success" ? ColorRole.Success : ColorRole.Error;
            if (isKey)
                AppToasts.showTranslated(text, variant);
            else
                AppToasts.show(text, variant);
        }
        onCloseRequested: root.finish(true)
    }

    Column {
        width: 400 - 40
        spacing: 16

        Rectangle {
            width: parent.width
            height: 56
            radius: 14
            color: AppColors.error12
            border.width: 1
            border.color: AppColors.errorSoft
            Row {
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    asset: "assets/icons/common/delete_outline.svg"
                    size: 16
                    color: AppColors.error
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    AppText {
                        text: qsTrId("tasks.delete_list")
                        fontSize: 14
                        weight: 700
                        color: AppColors.error
                    }
                    AppText {
                        text: remove.shownTitle
                        fontSize: 11
                        weight: 500
                        color: AppColors.text60
                    }
                }
            }
        }

        AppDivider {
            width: parent.width
        }

        AppText {
            objectName: "deleteColumnMessage"
            width: parent.width
            text: I18n.fill(qsTrId("tasks.delete_list_confirm"), [remove.shownTitle])
            fontSize: 12
            weight: 500
            lineHeightPx: 16
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            color: AppColors.text80
        }

        Row {
            anchors.right: parent.right
            spacing: 8
            AppButton {
                objectName: "deleteColumnCancel"
                label: qsTrId("common.cancel")
                variant: AppButtonLook.Outline
                size: AppButtonLook.Sm
                borderRadius: 999
                pressAction: () => root.finish(false)
            }
            AppButton {
                objectName: "deleteColumnConfirm"
                label: qsTrId("tasks.delete_list")
                variant: AppButtonLook.Error
                size: AppButtonLook.Sm
                borderRadius: 999
                isLoading: remove.isDeleting
                pressAction: remove.isDeleting ? null : () => remove.confirmDelete()
            }
        }
    }
}
