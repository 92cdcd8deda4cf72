pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// The code step: the phone with its edit button, six code cells (left to right in every
// language) and the resend button with its countdown.
Column {
    id: root

    property SignInActions actions: null
    property AuthViewModel auth: null

    readonly property bool loading: auth ? auth.isLoading : false
    readonly property bool hasError: auth ? auth.error !== "" : false

    // The code the cells show and the cell the next keystroke goes into; both come from the
    // actions, which decide what a keystroke does.
    property string code: ""
    property int typingCell: 0

    // What each of the six cells shows; the cells read only this.
    readonly property var cells: root.actions ? root.actions.codeCells(root.code, root.typingCell, input.activeFocus, I18n.language) : []

    function take(edit) {
        root.code = edit.code;
        root.typingCell = edit.cell;
        input.text = edit.code;
        input.cursorPosition = edit.cell;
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
                objectName: "phoneEcho"
                text: root.auth ? SignInFormat.phoneEcho(root.auth.phone, I18n.language, true) : ""
                fontSize: 12
                lineHeightPx: 16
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
                pressAction: function () {
                    root.actions.editPhone();
                }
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
            onTextEdited: root.take(root.actions.editCode(root.code, text, cursorPosition))
            // Backspace always takes the last digit, wherever the typing cell is.
            Keys.onPressed: event => {
                if (event.key !== Qt.Key_Backspace)
                    return;
                event.accepted = true;
                root.take(root.actions.eraseCode(root.code));
            }
            onAccepted: root.actions.submitCode(root.code)
        }

        Row {
            id: cellRow
            anchors.centerIn: parent
            spacing: (codeField.width - 6 * 48) / 5

            Repeater {
                model: root.cells
                delegate: OtpCodeCell {
                    required property var modelData
                    digit: modelData.digit
                    focusedCell: modelData.focused
                    hasError: root.hasError
                }
            }
        }

        // A tap types into the tapped cell, never past the first empty one.
        MouseArea {
            anchors.fill: parent
            onClicked: mouse => {
                const tapped = root.actions.cellAt(mouse.x - cellRow.x, 48, cellRow.spacing);
                root.typingCell = root.actions.tappedCell(root.code, tapped);
                input.cursorPosition = root.typingCell;
                input.forceActiveFocus();
            }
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
