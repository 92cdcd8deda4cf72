import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.AppViews

// The code step: the phone with its edit button, six code cells (left to right in every
// language) and the resend button with its countdown.
Column {
    id: root

    property SignInActions actions: null
    property AuthViewModel auth: null

    readonly property bool loading: auth ? auth.isLoading : false
    readonly property bool hasError: auth ? auth.error !== "" : false

    // What each of the six cells shows; the cells read only this.
    readonly property var cells: {
        const result = []
        const code = input.text
        const focusedIndex = input.activeFocus ? Math.min(code.length, 5) : -1
        for (let i = 0; i < 6; ++i)
            result.push({ digit: code.length > i ? code.charAt(i) : "", focused: focusedIndex === i,
                          error: root.hasError })
        return result
    }

    spacing: 12

    Rectangle {
        objectName: "phoneChip"
        width: parent.width
        height: 32
        radius: 16
        color: AppColors.card
        border.width: 1.5
        border.color: AppColors.border

        Row {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 4
            spacing: 8
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true

            AppIcon {
                id: phoneIcon
                anchors.verticalCenter: parent.verticalCenter
                visible: String(AppIcons.url(asset)) !== ""
                asset: "assets/icons/common/call_phone_outline.svg"
                size: 15
                color: AppColors.text60
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - (phoneIcon.visible ? phoneIcon.width + 8 : 0) - editButton.width - 8
                text: root.auth ? "+98 " + root.auth.phone : ""
                fontSize: 12
                lineHeightPx: 16
                language: "en"
            }
            AppButton {
                id: editButton
                objectName: "editPhoneButton"
                anchors.verticalCenter: parent.verticalCenter
                label: qsTrId("auth.edit_phone")
                variant: AppButtonLook.Outline
                size: AppButtonLook.Xs
                borderRadius: 999
                readonly property string pencil: "assets/icons/common/pencil_outline.svg"
                leading: String(AppIcons.url(pencil)) !== "" ? pencil : ""
                pressAction: function() { root.actions.editPhone() }
            }
        }
    }

    Item {
        id: codeField
        objectName: "codeField"
        width: parent.width
        height: 48
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true

        TextInput {
            id: input
            objectName: "codeInput"
            anchors.fill: parent
            opacity: 0
            focus: true
            inputMethodHints: Qt.ImhDigitsOnly
            cursorVisible: false
            Component.onCompleted: forceActiveFocus()
            onTextEdited: {
                const code = SignInFormat.filterOtpCode(text)
                if (code !== text)
                    text = code
                root.actions.enterOtpCode(code)
                if (code.length === 6 && !root.loading)
                    root.actions.submitCode(code)
            }
            onAccepted: if (!root.loading) root.actions.submitCode(text)
        }

        Row {
            anchors.centerIn: parent
            spacing: (codeField.width - 6 * 48) / 5

            Repeater {
                model: root.cells
                delegate: OtpCodeCell {
                    required property var modelData
                    digit: modelData.digit
                    focusedCell: modelData.focused
                    hasError: modelData.error
                }
            }
        }

        MouseArea {
            anchors.fill: parent
            onClicked: input.forceActiveFocus()
        }
    }

    OtpResendButton {
        objectName: "resendButton"
        anchors.horizontalCenter: parent.horizontalCenter
        canResend: root.auth ? root.auth.resendCountdown < 1 : false
        loading: root.loading
        remaining: root.auth ? root.auth.resendCountdown : 0
        total: root.auth ? root.auth.otpExpiresIn : 0
        onResendRequested: root.actions.resend()
    }
}
