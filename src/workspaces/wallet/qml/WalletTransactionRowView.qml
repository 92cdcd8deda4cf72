import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Workspaces

// One row of the wallet's history: the kind's icon, the title, the date and invoice, and the
// signed amount with the balance after it. WalletTransactionRow holds every decision.
Item {
    id: root

    required property walletTransactionRow row

    readonly property color tint: row.tone === ColorRole.Success ? AppColors.success : row.tone === ColorRole.Primary ? AppColors.primary : row.tone === ColorRole.Info ? AppColors.info : AppColors.text60
    readonly property color soft: row.tone === ColorRole.Success ? AppColors.success12 : row.tone === ColorRole.Primary ? AppColors.primary12 : row.tone === ColorRole.Info ? AppColors.info12 : AppColors.text8

    objectName: "transaction_" + row.id
    implicitHeight: 64

    Rectangle {
        id: badge
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 36
        height: 36
        radius: 18
        color: root.soft
        AppIcon {
            anchors.centerIn: parent
            asset: root.row.icon
            size: 16
            color: root.tint
        }
    }

    Column {
        anchors.left: badge.right
        anchors.leftMargin: 10
        anchors.right: amounts.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3
        AppText {
            objectName: "title"
            width: parent.width
            text: root.row.title
            fontSize: 13
            weight: 600
        }
        Row {
            width: parent.width
            spacing: 4
            AppText {
                objectName: "date"
                text: root.row.dateText
                fontSize: 11
                color: AppColors.text80
            }
            AppText {
                visible: root.row.invoiceText !== ""
                text: "•"
                fontSize: 11
                color: AppColors.text80
            }
            AppText {
                objectName: "invoice"
                visible: root.row.invoiceText !== ""
                text: root.row.invoiceText
                fontSize: 11
                color: AppColors.primary
            }
        }
    }

    Column {
        id: amounts
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3
        AppText {
            objectName: "amount"
            anchors.right: parent.right
            text: root.row.amountText
            fontSize: 13
            weight: 800
            color: root.row.isCredit ? AppColors.successSoftContent : AppColors.errorSoftContent
        }
        AppText {
            anchors.right: parent.right
            text: root.row.balanceAfterText
            fontSize: 11
            color: AppColors.text80
        }
    }
}
