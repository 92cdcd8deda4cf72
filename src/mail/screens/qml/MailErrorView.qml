import QtQuick
import Vesk.UiKit

// A mail failure in a panel: the message (a "mail." key already translated by its model, or a
// server text as it came) in the error colour and, when a retry is given, a retry button.
MailPanel {
    id: root

    property string message: ""
    property var retryAction: null

    objectName: "mailErrorView"

    Row {
        width: parent.width
        spacing: 10
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            asset: "assets/icons/common/error_circle_outline.svg"
            size: 18
            color: AppColors.error
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 28 - (retry.visible ? retry.width + 10 : 0)
            text: root.message
            color: AppColors.error
            fontSize: 12
            wrapMode: Text.Wrap
            maximumLineCount: 4
            elide: Text.ElideRight
        }
        AppButton {
            id: retry
            objectName: "mailRetryButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: typeof root.retryAction === "function"
            label: qsTrId("mail.retry")
            variant: AppButtonLook.Outline
            size: AppButtonLook.Sm
            pressAction: function () {
                const retry = root.retryAction;
                retry();
            }
        }
    }
}
