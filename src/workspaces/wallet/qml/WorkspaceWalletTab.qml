pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Workspaces

// The wallet tab: the balance card with the top-up button, the accounting-service panel, and
// the history with its refresh button, the empty state, or the offline state when there is no
// history to show offline; pulling the content down reloads. WorkspaceWalletController decides
// what each shows; the skeleton stands in until the first load ends.
Item {
    id: root

    required property WorkspaceWalletController wallet
    // Opens the top-up dialog for the tab's workspace.
    property var topUpAction: null

    function topUp() {
        const action = root.topUpAction;
        if (typeof action === "function")
            action();
    }

    WalletTabPlaceholder {
        anchors.fill: parent
        visible: root.wallet.loading
    }

    AppRefreshableScroll {
        id: scroll
        objectName: "walletContent"
        anchors.fill: parent
        visible: !root.wallet.loading
        contentHeight: column.implicitHeight + 12 + 16
        refreshing: root.wallet.refreshing
        refreshAction: () => root.wallet.refresh()

        Column {
            id: column
            x: 20
            y: 12
            width: scroll.width - 40
            spacing: 14

            Rectangle {
                objectName: "balanceCard"
                width: parent.width
                height: 88
                radius: 16
                color: AppColors.primary12
                border.width: 1
                border.color: AppColors.border

                Rectangle {
                    id: walletCircle
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: 48
                    height: 48
                    radius: 24
                    color: AppColors.card
                    AppIcon {
                        anchors.centerIn: parent
                        asset: "assets/icons/common/wallet_bold.svg"
                        size: 22
                        color: AppColors.primary
                    }
                }
                Column {
                    anchors.left: walletCircle.right
                    anchors.leftMargin: 12
                    anchors.right: topUpButton.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    AppText {
                        width: parent.width
                        text: qsTrId("workspace.wallet_tab.current_balance_label")
                        fontSize: 12
                        color: AppColors.text80
                    }
                    AppText {
                        objectName: "balanceText"
                        width: parent.width
                        text: root.wallet.balanceText
                        fontSize: root.wallet.balanceKnown ? 20 : 13
                        weight: root.wallet.balanceKnown ? 800 : 600
                        color: root.wallet.balanceKnown ? AppColors.text : AppColors.errorSoftContent
                        maximumLineCount: 2
                        wrapMode: Text.Wrap
                    }
                }
                AppButton {
                    id: topUpButton
                    objectName: "topUpButton"
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    label: qsTrId("workspace.wallet_tab.top_up_button")
                    leading: "assets/icons/common/plus_outline.svg"
                    variant: AppButtonLook.Primary
                    size: AppButtonLook.Sm
                    borderRadius: 999
                    pressAction: () => root.topUp()
                }
            }

            Rectangle {
                objectName: "syncPanel"
                visible: root.wallet.showsSyncPanel
                width: parent.width
                height: visible ? syncTexts.implicitHeight + 24 : 0
                radius: 14
                color: AppColors.info12
                Column {
                    id: syncTexts
                    anchors.left: parent.left
                    anchors.leftMargin: 14
                    anchors.right: syncBadge.left
                    anchors.rightMargin: 12
                    y: 12
                    spacing: 2
                    AppText {
                        width: parent.width
                        text: qsTrId("workspace.wallet_tab.ledgora_sync_active")
                        fontSize: 13
                        weight: 700
                        color: AppColors.infoSoftContent
                    }
                    AppText {
                        width: parent.width
                        text: qsTrId("workspace.wallet_tab.ledgora_sync_desc")
                        fontSize: 12
                        color: AppColors.text80
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                    }
                }
                AppBadge {
                    id: syncBadge
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    label: qsTrId("workspace.wallet_tab.ledgora_connected_badge")
                    variant: ColorRole.Info
                    size: AppBadgeLook.Xs
                }
            }

            Item {
                width: parent.width
                height: 32
                AppText {
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTrId("workspace.wallet_tab.title")
                    fontSize: 14
                    weight: 700
                }
                AppButton {
                    objectName: "refreshButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    leading: "assets/icons/common/refresh_right_outline.svg"
                    tooltip: qsTrId("workspace.wallet_tab.refresh_tooltip")
                    variant: AppButtonLook.Outline
                    size: AppButtonLook.Xs
                    isLoading: root.wallet.refreshing
                    pressAction: () => root.wallet.refresh()
                }
            }

            Rectangle {
                objectName: "history"
                visible: root.wallet.rows.length > 0
                width: parent.width
                height: visible ? rows.implicitHeight : 0
                radius: 14
                color: "transparent"
                border.width: 1
                border.color: AppColors.border
                Column {
                    id: rows
                    width: parent.width
                    Repeater {
                        model: root.wallet.rows
                        Column {
                            id: entry
                            required property walletTransactionRow modelData
                            required property int index
                            width: rows.width
                            AppDivider {
                                width: parent.width
                                visible: entry.index > 0
                            }
                            WalletTransactionRowView {
                                width: parent.width
                                row: entry.modelData
                            }
                        }
                    }
                }
            }

            AppEmptyState {
                objectName: "walletOffline"
                visible: root.wallet.showsOffline
                width: parent.width
                maxContentWidth: 360
                offline: true
                actionHandler: () => root.wallet.refresh()
            }

            AppEmptyState {
                objectName: "emptyHistory"
                visible: root.wallet.rows.length === 0 && !root.wallet.showsOffline
                width: parent.width
                maxContentWidth: 360
                compact: true
                title: qsTrId("workspace.wallet_tab.empty_title")
                description: qsTrId("workspace.wallet_tab.empty_desc")
                icon: "assets/icons/common/wallet_outline.svg"
                actionLabel: qsTrId("workspace.wallet_tab.top_up_button")
                actionIcon: "assets/icons/common/plus_outline.svg"
                actionHandler: () => root.topUp()
            }
        }
    }
}
