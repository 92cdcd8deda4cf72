import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// The profile step of a new user: first name, last name and user name. Tab walks the fields
// in this order and then the button; Enter moves to the next field and, in the user name,
// submits. The sign-out row returns the flow to the phone step.
Column {
    id: root

    property SignInActions actions: null
    property AuthViewModel auth: null

    readonly property bool loading: auth ? auth.isLoading : false
    readonly property bool filled: SignInFormat.isProfileFilled(firstName.text, lastName.text, userName.text)
    readonly property bool canSubmit: filled && !loading

    // The actions send nothing while the profile is incomplete or a request runs.
    function submit() {
        root.actions.submitProfile(firstName.text, lastName.text, userName.text);
    }

    spacing: 14

    Rectangle {
        width: parent.width
        height: 36
        radius: 18
        color: AppColors.card
        border.width: 1
        border.color: AppColors.border
        Row {
            anchors.fill: parent
            anchors.leftMargin: 14
            anchors.rightMargin: 14
            spacing: 8
            LayoutMirroring.enabled: false
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                visible: String(AppIcons.url(asset)) !== ""
                asset: "assets/icons/common/call_phone_outline.svg"
                size: 15
                color: AppColors.text60
            }
            AppText {
                objectName: "phoneEcho"
                anchors.verticalCenter: parent.verticalCenter
                text: root.auth ? SignInFormat.phoneEcho(root.auth.phone, I18n.language, false) : ""
                fontSize: 12
                lineHeightPx: 16
                weight: 600
                color: AppColors.text80
            }
        }
    }

    AppTextField {
        id: firstName
        objectName: "firstNameField"
        width: parent.width
        label: qsTrId("auth.first_name_label")
        hint: qsTrId("auth.first_name_hint")
        prefix: Component {
            AppIcon {
                asset: "assets/icons/common/user_outline.svg"
                size: 15
                color: AppColors.text60
            }
        }
        pill: true
        Component.onCompleted: forceEditorFocus()
        onSubmitted: lastName.forceEditorFocus()
    }
    AppTextField {
        id: lastName
        objectName: "lastNameField"
        width: parent.width
        label: qsTrId("auth.last_name_label")
        hint: qsTrId("auth.last_name_hint")
        prefix: Component {
            AppIcon {
                asset: "assets/icons/common/id_badge_outline.svg"
                size: 15
                color: AppColors.text60
            }
        }
        pill: true
        onSubmitted: userName.forceEditorFocus()
    }
    AppTextField {
        id: userName
        objectName: "userNameField"
        width: parent.width
        label: qsTrId("auth.username_label")
        hint: qsTrId("auth.username_hint")
        prefix: Component {
            AppIcon {
                asset: "assets/icons/common/mention_outline.svg"
                size: 15
                color: AppColors.text60
            }
        }
        pill: true
        textDirection: Qt.LeftToRight
        onEdited: value => {
            const kept = SignInFormat.filterUserName(value);
            if (kept !== value)
                store(kept);
        }
        onSubmitted: root.submit()
    }

    AppButton {
        objectName: "completeProfileButton"
        width: parent.width
        label: qsTrId("auth.complete_profile_button")
        variant: AppButtonLook.Primary
        size: AppButtonLook.Md
        borderRadius: 999
        isLoading: root.loading
        // Reached by Tab from the user name once there is something to send.
        activeFocusOnTab: root.canSubmit
        pressAction: root.canSubmit ? function () {
            root.submit();
        } : null
    }

    AppButton {
        objectName: "signOutRow"
        width: parent.width
        label: qsTrId("user_profile.logout")
        variant: AppButtonLook.Ghost
        size: AppButtonLook.Md
        foregroundColor: AppColors.error
        pressAction: root.loading ? null : function () {
            root.actions.signOut();
        }
    }
}
