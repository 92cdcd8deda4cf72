import QtQuick
import Vesk.Chat
import Vesk.Core
import Vesk.UiKit

// The dialog is made in the window's root context, where bound components (the entries'
// icons, the rows) could not be made; they reach the dialog by id, and the linter is told.
// qmllint disable unqualified

// The dialog that starts a conversation: a direct chat or a topic conversation with one
// colleague (chosen first, then the kind), or a group or channel with its title and members.
// Errors stay in the dialog. Closes with the id of the room it created or reused.
AppDialog {
    id: root

    required property NewChatDialogState dialogState

    readonly property bool groupLike: dialogState.mode >= 2
    readonly property bool oneToOneStep: !groupLike && dialogState.modeStep

    width: 440
    barrierDismissible: dialogState.dismissible
    // Whoever opens the dialog may set the flag; what is entered or sent still decides.
    Component.onCompleted: barrierDismissible = Qt.binding(() => root.dialogState.dismissible)

    Connections {
        target: root.dialogState
        function onFinished(roomId) {
            root.finish(roomId);
        }
    }
    // Closed without a room: a send still under way opens nothing afterwards.
    Connections {
        target: root
        function onClosed() {
            if (root.result === null)
                root.dialogState.close();
        }
    }

    Column {
        width: parent.width
        spacing: 14
        LayoutMirroring.enabled: I18n.rightToLeft
        LayoutMirroring.childrenInherit: true

        // Header.
        Row {
            width: parent.width
            spacing: 10
            AppIcon {
                visible: root.dialogState.pickingColleague
                anchors.verticalCenter: parent.verticalCenter
                asset: "assets/icons/common/edit_square_outline.svg"
                size: 20
                color: AppColors.text
            }
            AppButton {
                objectName: "newChatBack"
                visible: !root.dialogState.pickingColleague
                anchors.verticalCenter: parent.verticalCenter
                label: qsTrId("chat.back")
                leading: I18n.rightToLeft ? "assets/icons/common/arrow_right_2_outline.svg" : "assets/icons/common/arrow_left_2_outline.svg"
                variant: AppButtonLook.Outline
                size: AppButtonLook.Xs
                pressAction: root.dialogState.submitting ? null : () => root.dialogState.goBack()
            }
            Column {
                spacing: 2
                AppText {
                    text: qsTrId("chat.new_chat")
                    fontSize: 16
                    weight: 700
                }
                AppText {
                    text: qsTrId("chat.start_chat_subtitle")
                    fontSize: 12
                    color: AppColors.text60
                }
            }
        }

        // The first step offers a group or a channel instead.
        Column {
            width: parent.width
            spacing: 4
            visible: root.dialogState.pickingColleague
            Repeater {
                model: [{
                        "mode": 2,
                        "labelKey": "chat.create_group",
                        "icon": "assets/icons/common/users_outline.svg"
                    }, {
                        "mode": 3,
                        "labelKey": "chat.create_channel",
                        "icon": "assets/icons/common/call_phone_outline.svg"
                    }]
                delegate: AppDropdownItem {
                    id: entry
                    required property var modelData
                    objectName: "newChatMode_" + modelData.mode
                    width: parent.width
                    label: qsTrId(modelData.labelKey)
                    leading: Component {
                        AppIcon {
                            asset: entry.modelData.icon
                            size: 16
                            color: AppColors.text
                        }
                    }
                    tapAction: () => root.dialogState.chooseMode(entry.modelData.mode)
                }
            }
        }

        // The second step: a direct chat or a topic.
        Column {
            width: parent.width
            spacing: 8
            visible: root.oneToOneStep
            AppRadioOption {
                objectName: "newChatDirect"
                width: parent.width
                value: 0
                groupValue: root.dialogState.mode
                label: qsTrId("chat.direct_chat")
                isEnabled: !root.dialogState.submitting
                changedAction: value => root.dialogState.chooseMode(value)
            }
            AppRadioOption {
                objectName: "newChatTopic"
                width: parent.width
                value: 1
                groupValue: root.dialogState.mode
                label: qsTrId("chat.convo_topic")
                isEnabled: !root.dialogState.submitting
                changedAction: value => root.dialogState.chooseMode(value)
            }
            AppTextField {
                objectName: "new_chat_topic_input"
                width: parent.width
                hint: qsTrId("chat.topic_title")
                initialValue: root.dialogState.title
                readOnly: root.dialogState.mode !== 1
                tapAction: () => {
                    if (root.dialogState.mode !== 1 && !root.dialogState.submitting)
                        root.dialogState.chooseMode(1);
                }
                onEdited: text => root.dialogState.title = text
            }
        }

        AppTextField {
            objectName: "newChatTitle"
            visible: root.groupLike
            width: parent.width
            label: root.dialogState.mode === 3 ? qsTrId("chat.channel_title") : qsTrId("chat.group_title")
            hint: qsTrId("chat.convo_topic_hint")
            initialValue: root.dialogState.title
            readOnly: root.dialogState.submitting
            onEdited: text => root.dialogState.title = text
        }

        AppSearchField {
            visible: root.groupLike || root.dialogState.pickingColleague
            width: parent.width
            placeholder: qsTrId("chat.search_colleague")
            changeAction: text => root.dialogState.search = text
        }

        Rectangle {
            visible: root.dialogState.errorText !== ""
            width: parent.width
            height: errorLabel.implicitHeight + 16
            radius: 10
            color: AppColors.errorSoft
            AppText {
                id: errorLabel
                anchors.centerIn: parent
                width: parent.width - 20
                text: root.dialogState.errorText
                fontSize: 12
                color: AppColors.error
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }

        // The colleagues.
        Rectangle {
            visible: root.groupLike || root.dialogState.pickingColleague
            width: parent.width
            height: Math.max(120, Math.min(240, colleagueList.contentHeight + 8))
            radius: 12
            color: "transparent"
            border.width: 1
            border.color: AppColors.border
            clip: true
            ListView {
                id: colleagueList
                anchors.fill: parent
                anchors.margins: 4
                model: root.dialogState.colleagues
                interactive: !root.dialogState.submitting
                delegate: Rectangle {
                    id: colleague
                    required property var modelData
                    width: colleagueList.width
                    height: 48
                    radius: 8
                    color: hover.hovered ? AppColors.text8 : "transparent"
                    Row {
                        anchors.fill: parent
                        anchors.leftMargin: 8
                        anchors.rightMargin: 8
                        spacing: 10
                        UserAvatarView {
                            anchors.verticalCenter: parent.verticalCenter
                            size: 32
                            imageUrl: colleague.modelData.avatarUrl
                            name: colleague.modelData.name
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 80
                            AppText {
                                width: parent.width
                                text: colleague.modelData.name
                                fontSize: 13
                                weight: 600
                                elide: Text.ElideRight
                            }
                            AppText {
                                visible: text !== ""
                                width: parent.width
                                text: colleague.modelData.subtitle
                                fontSize: 11
                                color: AppColors.text60
                                elide: Text.ElideRight
                            }
                        }
                        Rectangle {
                            visible: root.groupLike
                            anchors.verticalCenter: parent.verticalCenter
                            width: 18
                            height: 18
                            radius: 9
                            color: colleague.modelData.chosen ? AppColors.success : "transparent"
                            border.width: colleague.modelData.chosen ? 0 : 1.5
                            border.color: AppColors.text40
                            AppIcon {
                                visible: colleague.modelData.chosen
                                anchors.centerIn: parent
                                asset: "assets/icons/common/checkmark_outline.svg"
                                size: 12
                                color: AppColors.onSuccess
                            }
                        }
                    }
                    HoverHandler {
                        id: hover
                        cursorShape: Qt.PointingHandCursor
                    }
                    TapHandler {
                        enabled: !root.dialogState.submitting
                        onTapped: root.dialogState.tapColleague(colleague.modelData.key)
                    }
                }
            }
            AppEmptyState {
                anchors.centerIn: parent
                visible: !root.dialogState.loadingMembers && colleagueList.count === 0
                maxContentWidth: 300
                compact: true
                title: qsTrId("chat.no_colleagues_found")
                description: qsTrId("chat.no_colleagues_desc")
                icon: "assets/icons/common/users_bold.svg"
            }
            AppLoadingSkeleton {
                anchors.fill: parent
                visible: root.dialogState.loadingMembers
            }
        }

        Row {
            width: parent.width
            spacing: 10
            AppButton {
                width: (parent.width - 10) / 2
                label: qsTrId("common.cancel")
                variant: AppButtonLook.Outline
                pressAction: () => {
                    if (root.dialogState.pickingColleague)
                        root.finish(null);
                    else
                        root.dialogState.goBack();
                }
            }
            AppButton {
                objectName: "newChatSubmit"
                width: (parent.width - 10) / 2
                label: root.dialogState.pickingColleague ? qsTrId("chat.next_step") : qsTrId("chat.start_chat")
                variant: AppButtonLook.Success
                isLoading: root.dialogState.submitting
                pressAction: root.dialogState.canSubmit ? () => root.dialogState.submitForm() : null
            }
        }
    }
}
