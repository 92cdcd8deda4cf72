import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Workspaces

// Topping the wallet up: six preset amounts, the amount field (grouped as typed), and the step
// to the payment page. WalletTopUpForm decides and sends; the management dialog opens the
// verify dialog once the charge exists.
AppDialog {
    id: root

    required property WorkspaceManagementController controller
    property string workspaceId: ""
    property bool forPlan: false

    readonly property WalletTopUpForm form: controller.newTopUp(workspaceId, forPlan, root)

    objectName: "walletTopUpDialog"
    width: 460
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

        Row {
            width: parent.width
            spacing: 12
            Rectangle {
                width: 40
                height: 40
                radius: 12
                color: AppColors.primary12
                AppIcon {
                    anchors.centerIn: parent
                    asset: "assets/icons/common/wallet_bold.svg"
                    size: 18
                    color: AppColors.primary
                }
            }
            Column {
                width: parent.width - 52
                spacing: 2
                AppText {
                    width: parent.width
                    text: qsTrId("workspace.wallet_tab.dialog_title")
                    fontSize: 15
                    weight: 700
                }
                AppText {
                    width: parent.width
                    text: qsTrId("workspace.wallet_tab.dialog_subtitle")
                    fontSize: 12
                    color: AppColors.text80
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                }
            }
        }

        Grid {
            id: presets
            width: parent.width
            columns: 3
            columnSpacing: 8
            rowSpacing: 8
            // The suffix below goes to the field's loader, so this file cannot bind its
            // components; the chips reach the dialog by id.
            // qmllint disable unqualified
            Repeater {
                model: root.form.presets
                AppChip {
                    required property var modelData
                    objectName: "preset_" + modelData.amount
                    width: (presets.width - 2 * presets.columnSpacing) / 3
                    label: modelData.label
                    isSelected: modelData.selected
                    variant: ColorRole.Primary
                    tapAction: () => root.form.choosePreset(modelData.amount)
                }
            }
            // qmllint enable unqualified
        }

        AppTextField {
            id: amountField
            objectName: "amountField"
            width: parent.width
            label: qsTrId("workspace.wallet_tab.input_label")
            hint: qsTrId("workspace.wallet_tab.input_hint")
            initialValue: root.form.amountText.text
            inputFormatter: TextEditing.GroupedDigits
            textDirection: Qt.LeftToRight
            onEdited: text => root.form.amountText.text = text
            suffix: Component {
                AppText {
                    text: qsTrId("workspace.wallet_tab.toman") // qmllint disable unqualified
                    fontSize: 12
                    color: AppColors.text80
                }
            }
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
                pressAction: root.form.submitting ? null : () => root.close()
            }
            AppButton {
                objectName: "proceedButton"
                label: qsTrId("workspace.wallet_tab.proceed_to_payment")
                variant: AppButtonLook.Primary
                size: AppButtonLook.Sm
                borderRadius: 999
                isLoading: root.form.submitting
                pressAction: () => root.form.submit()
            }
        }
    }
}
