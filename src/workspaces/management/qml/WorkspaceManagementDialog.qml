import QtQuick
import Vesk.Core
import Vesk.Media
import Vesk.UiKit
import Vesk.Workspaces

// The dialog in which a user looks after the current workspace: the header with its logo, name
// and the user's role, the tab bar (managers only), the settings, members, plans or wallet tab
// sliding in, and Save and Cancel while the tab shown has unsaved edits; and the dialogs the
// plans and wallet tabs open (confirming a subscription, topping up, waiting for a payment).
// WorkspaceManagementController decides all of it; this file only draws it.
AppDialog {
    id: root

    required property WorkspaceScreens screens
    property int initialTab: WorkspaceManagementController.Settings
    // Picks the new logo, framed in the cropper, and hands it to the function it gets (the
    // data address, or null when nothing was chosen); none: the media module's picker with
    // its file dialog.
    property var pickLogoAction: null

    readonly property WorkspaceManagementController controller: screens.newManagement(initialTab, root)
    readonly property real windowHeight: parent && parent.height > 0 ? parent.height : 800
    readonly property real windowWidth: parent && parent.width > 0 ? parent.width : 800

    objectName: "workspaceManagementDialog"
    // 740, but never past a narrow window's edges.
    width: Math.min(740, windowWidth - 32)
    height: Math.max(480, Math.min(720, windowHeight - 80))
    padding: 0

    onAboutToHide: root.controller.close()

    Connections {
        target: root.controller
        function onCloseRequested() {
            root.close();
        }
        function onInsufficientBalance(workspaceId) {
            AppToasts.showWithAction(qsTrId("workspace.management.insufficient_wallet_balance"), ColorRole.Error, qsTrId("workspace.management.charge_wallet_button"), () => root.topUp(workspaceId, true), 6000);
        }
        function onSubscriptionConfirmRequested(title, message, confirmLabel) {
            AppDialogs.showUniqueDialog(subscriptionConfirmComponent, root.contentItem, "workspace_subscription_confirm", true, {
                    "title": title,
                    "message": message,
                    "confirmLabel": confirmLabel
                }, result => root.controller.answerSubscription(result === true));
        }
        function onPaymentVerifyRequested(chargeId, workspaceId, forPlan) {
            AppDialogs.showUniqueDialog(paymentVerifyComponent, root.contentItem, "workspace_wallet_payment_verify", false, {
                    "controller": root.controller,
                    "chargeId": chargeId,
                    "workspaceId": workspaceId,
                    "forPlan": forPlan
                });
        }
    }

    Component {
        id: confirmComponent
        WorkspaceDangerConfirmDialog {
        }
    }
    Component {
        id: subscriptionConfirmComponent
        WorkspaceConfirmDialog {
        }
    }
    Component {
        id: topUpComponent
        WalletTopUpDialog {
        }
    }
    Component {
        id: paymentVerifyComponent
        WalletPaymentVerifyDialog {
        }
    }

    // The top-up dialog for a workspace's wallet, from the wallet tab or the plans tab's notice.
    function topUp(workspaceId, forPlan) {
        return AppDialogs.showUniqueDialog(topUpComponent, root.contentItem, "workspace_wallet_topup", true, {
                "controller": root.controller,
                "workspaceId": workspaceId,
                "forPlan": forPlan
            });
    }

    function pickLogo() {
        const controller = root.controller;
        const done = text => controller.pickLogo(text ? text : "");
        const pick = root.pickLogoAction;
        if (typeof pick === "function")
            pick(done);
        else
            logoPicker.pickAvatarImage(done);
    }

    function confirmDanger() {
        const settings = root.controller.settings;
        AppDialogs.showUniqueDialog(confirmComponent, root.contentItem, "delete_workspace", true, {
                "deleting": settings.ownerDeletes,
                "workspaceName": settings.workspaceName
            }, result => {
                if (result !== true)
                    return;
                if (settings.ownerDeletes)
                    root.controller.deleteWorkspace();
                else
                    root.controller.leaveWorkspace();
            });
    }

    // A child rather than contentItem, which is deferred and would refuse the ids inside.
    Item {
        anchors.fill: parent
        // A pop-up lives in the window's overlay, outside its opener's mirroring.
        LayoutMirroring.enabled: I18n.rightToLeft
        LayoutMirroring.childrenInherit: true

        AvatarImagePicker {
            id: logoPicker
            objectName: "logoPicker"
        }

        Item {
            id: header
            x: 20
            y: 18
            width: parent.width - 40
            height: 44

            AppAvatar {
                id: logo
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                size: 40
                cornerRadius: 12
                name: root.controller.workspaceName
                source: root.controller.avatarUrl
            }
            Rectangle {
                objectName: "logoButton"
                visible: root.controller.isManager
                anchors.left: logo.left
                anchors.bottom: logo.bottom
                anchors.leftMargin: -4
                anchors.bottomMargin: -4
                width: 18
                height: 18
                radius: 9
                color: AppColors.card
                border.width: 1
                border.color: AppColors.border
                AppIcon {
                    anchors.centerIn: parent
                    asset: "assets/icons/common/image_2_outline.svg"
                    size: 11
                    color: AppColors.text80
                }
                MouseArea {
                    id: logoMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.pickLogo()
                }
                AppTooltip {
                    text: qsTrId("workspace.management.logo_picker_tooltip")
                    shown: logoMouse.containsMouse
                }
            }

            Column {
                anchors.left: logo.right
                anchors.leftMargin: 12
                anchors.right: footer.visible ? footer.left : closeButton.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2

                AppText {
                    objectName: "workspaceName"
                    anchors.left: parent.left
                    width: Math.min(implicitWidth, parent.width)
                    text: root.controller.workspaceName
                    fontSize: 16
                    weight: 700
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                }
                Row {
                    width: parent.width
                    spacing: 6
                    AppText {
                        objectName: "subtitle"
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.controller.isManager ? qsTrId("workspace.management.title") : qsTrId("workspace.colleagues")
                        fontSize: 12
                        color: AppColors.text60
                    }
                    AppBadge {
                        anchors.verticalCenter: parent.verticalCenter
                        label: root.controller.roleLabelKey !== "" ? qsTrId(root.controller.roleLabelKey) : undefined
                        variant: root.controller.roleTone
                        size: AppBadgeLook.Xs
                    }
                }
            }

            Row {
                id: footer
                objectName: "footer"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                visible: root.controller.footerShown

                AppButton {
                    objectName: "discardButton"
                    label: qsTrId("workspace.create_dialog.cancel_button")
                    variant: AppButtonLook.Outline
                    size: AppButtonLook.Xs
                    borderRadius: 999
                    pressAction: () => root.controller.discardActiveTab()
                }
                AppButton {
                    objectName: "saveButton"
                    label: qsTrId("workspace.settings_tab.save_button")
                    variant: AppButtonLook.Success
                    size: AppButtonLook.Xs
                    borderRadius: 999
                    pressAction: () => root.controller.saveActiveTab()
                }
            }

            // Without edits to save, the header ends in the close button; Save and Cancel
            // take its place while there are.
            AppIconButton {
                id: closeButton
                objectName: "closeButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: !root.controller.footerShown
                size: 28
                iconSize: 14
                pressAction: () => root.close()
            }

            // Pressing and dragging the header moves the window.
            DragHandler {
                target: null
                onActiveChanged: {
                    if (active && root.Window.window)
                        root.Window.window.startSystemMove();
                }
            }
        }

        WorkspaceManagementTabBar {
            id: tabBar
            objectName: "tabBar"
            x: 20
            anchors.top: header.bottom
            anchors.topMargin: 14
            width: parent.width - 40
            visible: root.controller.isManager
            height: visible ? implicitHeight : 0
            current: root.controller.currentTab
            memberCount: root.controller.memberCount
            billingTabsComingSoon: root.controller.billingTabsComingSoon
            chooseAction: tab => root.controller.changeTab(tab)
        }

        AppAnimatedTabView {
            id: tabs
            anchors.top: tabBar.bottom
            anchors.topMargin: root.controller.isManager ? 8 : 14
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            clip: true
            currentKey: root.controller.currentTab
            keys: [WorkspaceManagementController.Settings, WorkspaceManagementController.Members, WorkspaceManagementController.Plans, WorkspaceManagementController.Wallet]

            Loader {
                anchors.fill: parent
                sourceComponent: {
                    if (tabs.shownKey === WorkspaceManagementController.Settings)
                        return root.controller.settingsLoading ? settingsPlaceholder : settingsTab;
                    if (tabs.shownKey === WorkspaceManagementController.Plans)
                        return root.controller.plansLoading ? plansPlaceholder : plansTab;
                    if (tabs.shownKey === WorkspaceManagementController.Wallet)
                        return walletTab;
                    return root.controller.membersLoading ? membersPlaceholder : membersTab;
                }
            }
        }
    }

    // The tab view's loader and the dialog service create these components outside this
    // file's context, which Qt 6.4 refuses for bound components; so the lines that reach the
    // dialog by its id turn the unqualified-access check off.
    // qmllint disable unqualified
    Component {
        id: settingsTab
        WorkspaceSettingsTab {
            form: root.controller.settings
            webHost: root.screens.webHost
            dangerAction: () => root.confirmDanger()
        }
    }
    Component {
        id: membersTab
        WorkspaceMembersTab {
            form: root.controller.members
            directory: root.screens.directory
        }
    }
    Component {
        id: plansTab
        WorkspacePlansTab {
            plans: root.controller.plans
        }
    }
    Component {
        id: walletTab
        WorkspaceWalletTab {
            wallet: root.controller.wallet
            topUpAction: () => root.topUp(root.controller.workspaceId, false)
        }
    }
    Component {
        id: plansPlaceholder
        PlansTabPlaceholder {
        }
    }
    Component {
        id: settingsPlaceholder
        WorkspaceTabPlaceholder {
            members: false
        }
    }
    Component {
        id: membersPlaceholder
        WorkspaceTabPlaceholder {
            members: true
        }
    }
    // qmllint enable unqualified
}
