import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Workspaces

// Waiting for the payment made in the browser: the user asks when done, and only a paid charge
// (or Cancel) closes the dialog. WalletPaymentVerifyForm asks the server and decides.
AppDialog {
    id: root

    required property WorkspaceManagementController controller
    property string chargeId: ""
    property string workspaceId: ""
    property bool forPlan: false

    readonly property WalletPaymentVerifyForm form: controller.newPaymentVerify(chargeId, workspaceId, forPlan, root)

    objectName: "walletPaymentVerifyDialog"
    width: 420
    padding: 20
    background: Rectangle {
        radius: 20
        color: AppColors.card
        border.width: 1
        border.color: AppColors.border
    }

    onAboutToHide: root.form.close()

    Connections {
        target: root.form
        function onCloseRequested() {
            root.close();
        }
    }

    // A child rather than contentItem, which is deferred and would refuse the ids inside.
    Column {
        width: parent.width
        LayoutMirroring.enabled: I18n.rightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: 16

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 48
            height: 48
            radius: 24
            color: AppColors.primary12
            AppIcon {
                anchors.centerIn: parent
                asset: "assets/icons/common/wallet_bold.svg"
                size: 22
                color: AppColors.primary
            }
        }
        AppText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTrId("workspace.wallet_tab.payment_waiting_title")
            fontSize: 15
            weight: 700
        }
        AppText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTrId("workspace.wallet_tab.payment_waiting_desc")
            fontSize: 12
            color: AppColors.text80
            wrapMode: Text.Wrap
            maximumLineCount: 3
        }
        AppSpinner {
            objectName: "verifyingSpinner"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.form.verifying
            size: 22
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            AppButton {
                objectName: "cancelButton"
                label: qsTrId("workspace.wallet_tab.cancel")
                variant: AppButtonLook.Outline
                size: AppButtonLook.Sm
                borderRadius: 999
                pressAction: root.form.verifying ? null : () => root.close()
            }
            AppButton {
                objectName: "verifyButton"
                label: qsTrId("workspace.wallet_tab.verify_payment_button")
                variant: AppButtonLook.Primary
                size: AppButtonLook.Sm
                borderRadius: 999
                isLoading: root.form.verifying
                pressAction: () => root.form.verify()
            }
        }
    }
}
