import QtQuick
import Vesk.Core
import Vesk.UiKit

// Asks before ending one session or all the others; closes with true only when confirmed (a
// tap outside closes it without an answer).
AppDialog {
    id: root

    // One session, or (allOthers) every session but this device's.
    property bool allOthers: false
    property string sessionTitle: ""
    property string sessionSubtitle: ""
    property string ipAddress: ""
    property int count: 0

    readonly property string icon: allOthers ? "assets/icons/common/earth_outline.svg" : "assets/icons/common/pc_outline.svg"
    readonly property string detail: sessionSubtitle !== "" && ipAddress !== "" ? sessionSubtitle + " • " + ipAddress : sessionSubtitle + ipAddress

    objectName: "terminateSessionDialog"
    width: Math.min(440, (parent ? parent.width : 440) - 32)
    padding: 16
    background: Rectangle {
        radius: 20
        color: AppColors.card
        border.width: 1
        border.color: AppColors.border
    }

    Column {
        width: parent.width
        LayoutMirroring.enabled: I18n.rightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: 16

        ProfileDialogHeading {
            width: parent.width
            icon: root.icon
            title: root.allOthers ? qsTrId("user_profile.sessions_tab.terminate_all_dialog_title") : qsTrId("user_profile.sessions_tab.terminate_dialog_title")
            subtitle: root.allOthers ? qsTrId("user_profile.sessions_tab.terminate_all_dialog_subtitle") : qsTrId("user_profile.sessions_tab.terminate_dialog_subtitle")
        }
        AppDivider {
            width: parent.width
        }
        Rectangle {
            width: parent.width
            height: card.implicitHeight + 24
            radius: 12
            color: AppColors.textTone(3)
            border.width: 1
            border.color: AppColors.border

            Row {
                id: card
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 10

                AppIcon {
                    asset: root.icon
                    size: 18
                    color: AppColors.text
                }
                Column {
                    width: card.width - 28
                    spacing: 2

                    AppText {
                        horizontalAlignment: Text.AlignLeft
                        objectName: "cardTitle"
                        width: parent.width
                        text: root.allOthers ? I18n.fill(qsTrId("user_profile.sessions_tab.terminate_all_dialog_sessions_count"), [LocaleDigits.localDigits(String(root.count), I18n.language)]) : root.sessionTitle
                        fontSize: 13
                        weight: 600
                        maximumLineCount: 2
                        wrapMode: Text.Wrap
                        elide: Text.ElideRight
                    }
                    AppText {
                        horizontalAlignment: Text.AlignLeft
                        width: parent.width
                        readonly property string line: root.allOthers ? qsTrId("user_profile.sessions_tab.terminate_all_dialog_subtitle") : root.detail
                        visible: line !== ""
                        text: line
                        fontSize: 12
                        color: AppColors.text60
                        maximumLineCount: 2
                        wrapMode: Text.Wrap
                        elide: Text.ElideRight
                    }
                }
            }
        }
        AppText {
            horizontalAlignment: Text.AlignLeft
            width: parent.width
            text: root.allOthers ? qsTrId("user_profile.sessions_tab.terminate_all_dialog_message") : qsTrId("user_profile.sessions_tab.terminate_dialog_message")
            fontSize: 12
            color: AppColors.text80
            maximumLineCount: 4
            wrapMode: Text.Wrap
            elide: Text.ElideRight
        }
        Row {
            width: parent.width
            spacing: 8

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
                objectName: "confirmButton"
                fixedWidth: (parent.width - 8) / 2
                label: root.allOthers ? qsTrId("user_profile.sessions_tab.terminate_other_sessions") : qsTrId("user_profile.sessions_tab.terminate_button")
                variant: AppButtonLook.Error
                size: AppButtonLook.Sm
                borderRadius: 999
                pressAction: () => root.finish(true)
            }
        }
    }
}
