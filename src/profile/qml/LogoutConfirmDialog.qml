import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Profile

// Asks before signing out, showing who is signed in. Confirming signs out (the sign-out runs to
// its end even if the dialog is dismissed meanwhile); an open dialog then closes with true,
// starts the history afresh, says so and goes to the sign-in page. Cancel gives false, a tap
// outside nothing.
AppDialog {
    id: root

    required property ProfileScreens screens
    property var user: null

    readonly property LogoutController controller: screens.newLogout(root)
    readonly property string name: user && user.displayName !== "" ? user.displayName : qsTrId("user_profile.default_title")
    readonly property string secondLine: !user ? "" : user.phone !== "" ? LocaleDigits.localDigits(user.phone, I18n.language) : user.email

    objectName: "logoutConfirmDialog"
    width: Math.min(440, (parent ? parent.width : 440) - 32)
    padding: 16
    background: Rectangle {
        radius: 20
        color: AppColors.card
        border.width: 1
        border.color: AppColors.border
    }
    onClosed: controller.dismiss()

    Connections {
        target: root.controller
        function onSignedOut() {
            root.finish(true);
            root.controller.leaveForSignIn();
            root.screens.toast(qsTrId("user_profile.logout_dialog.logout_success"), true);
        }
    }

    Column {
        width: parent.width
        LayoutMirroring.enabled: I18n.rightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: 16

        ProfileDialogHeading {
            width: parent.width
            icon: "assets/icons/common/user_circle_outline.svg"
            title: qsTrId("user_profile.logout_dialog.title")
            subtitle: qsTrId("user_profile.logout_dialog.subtitle")
        }
        AppDivider {
            width: parent.width
        }
        Rectangle {
            objectName: "logoutUserBox"
            width: parent.width
            height: Math.max(38, who.implicitHeight) + 24
            radius: 12
            color: AppColors.textTone(3)
            border.width: 1
            border.color: AppColors.border

            UserAvatarView {
                id: avatar
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                size: 38
                imageUrl: root.user ? root.user.avatarUrl : ""
                name: root.name
            }
            Column {
                id: who
                anchors.left: avatar.right
                anchors.leftMargin: 10
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                AppText {
                    horizontalAlignment: Text.AlignLeft
                    objectName: "logoutUserName"
                    width: parent.width
                    text: root.name
                    fontSize: 14
                    weight: 600
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                }
                AppText {
                    horizontalAlignment: Text.AlignLeft
                    objectName: "logoutUserDetail"
                    width: parent.width
                    visible: root.secondLine !== ""
                    text: root.secondLine
                    fontSize: 12
                    color: AppColors.text60
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                }
            }
        }
        AppText {
            horizontalAlignment: Text.AlignLeft
            width: parent.width
            text: qsTrId("user_profile.logout_dialog.message")
            fontSize: 12
            maximumLineCount: 4
            wrapMode: Text.Wrap
            elide: Text.ElideRight
        }
        Row {
            width: parent.width
            spacing: 8
            topPadding: 4

            AppButton {
                objectName: "cancelButton"
                fixedWidth: (parent.width - 8) / 2
                label: qsTrId("user_profile.logout_dialog.cancel_button")
                variant: AppButtonLook.Outline
                size: AppButtonLook.Sm
                borderRadius: 999
                pressAction: () => root.finish(false)
            }
            AppButton {
                objectName: "logoutButton"
                fixedWidth: (parent.width - 8) / 2
                label: qsTrId("user_profile.logout_dialog.logout_button")
                variant: AppButtonLook.Error
                size: AppButtonLook.Sm
                borderRadius: 999
                isLoading: root.controller.busy
                pressAction: () => root.controller.confirm()
            }
        }
    }
}
