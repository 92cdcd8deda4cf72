import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// The phone step: the mobile number with the "+98" prefix, the button that asks for a code
// and the terms notice.
Column {
    id: root

    property SignInActions actions: null
    property AuthViewModel auth: null

    readonly property bool loading: auth ? auth.isLoading : false

    spacing: 12

    AppTextField {
        id: phoneField
        objectName: "phoneField"
        width: parent.width
        label: qsTrId("auth.phone_label")
        hint: qsTrId("auth.phone_hint")
        size: AppTextField.Md
        pill: true
        maxLength: 10
        isPhone: true
        autofocus: true
        textDirection: Qt.LeftToRight
        borderColor: root.auth && root.auth.error !== "" ? AppColors.error : undefined
        initialValue: root.auth ? root.auth.phone : ""
        Component.onCompleted: forceEditorFocus()
        onEdited: value => root.actions.enterPhone(value)
        onSubmitted: value => root.actions.submitPhone(value)
    }

    AppButton {
        objectName: "getOtpButton"
        width: parent.width
        label: qsTrId("auth.get_otp_button")
        variant: AppButtonLook.Neutral
        size: AppButtonLook.Md
        borderRadius: 999
        isLoading: root.loading
        pressAction: root.actions.canSubmitPhone ? function () {
            root.actions.submitPhone(phoneField.text);
        } : null
    }

    AppText {
        width: parent.width
        text: qsTrId("auth.terms_notice")
        fontSize: 10
        lineHeightPx: 14
        weight: 500
        color: AppColors.text40
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        maximumLineCount: 2
    }
}
