import QtQuick
import Vesk.Chat
import Vesk.Core
import Vesk.UiKit

// The dialog is made in the window's root context, where bound components could not be made;
// the rows reach the dialog by id, and the linter is told.
// qmllint disable unqualified

// Forwards one message to a room or to a person of the workspace, with an optional note: the
// message's preview, the note, the search and the targets, then cancel or forward. Closes with
// true after a forward; a failure is told in a toast and the dialog stays.
AppDialog {
    id: root

    required property ForwardMessageDialogState dialogState

    readonly property var preview: dialogState.preview
    readonly property color senderColor: AppAvatarLook.colorForName(AppColors.colors, preview.senderName)
    readonly property real windowHeight: parent ? parent.height : 768

    objectName: "forwardMessageDialog"
    width: 440
    padding: 16

    background: Rectangle {
        radius: 20
        color: AppColors.card
        border.width: 1
        border.color: AppColors.border
    }

    Connections {
        target: root.dialogState
        function onFinished() {
            root.finish(true);
        }
        function onToastRequested(text, role) {
            AppToasts.show(text, role);
        }
    }
    // Closed without a forward: a forward still under way closes nothing afterwards.
    Connections {
        target: root
        function onClosed() {
            if (root.result === null)
                root.dialogState.close();
        }
    }

    Column {
        id: content
        width: parent.width
        spacing: 12
        LayoutMirroring.enabled: I18n.rightToLeft
        LayoutMirroring.childrenInherit: true

        Row {
            width: parent.width
            spacing: 10
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                asset: "assets/icons/common/share_outline.svg"
                size: 20
                color: AppColors.text
            }
            Column {
                width: parent.width - 30
                spacing: 2
                AppText {
                    width: parent.width
                    text: qsTrId("chat.forward_title")
                    fontSize: 16
                    weight: 700
                }
                AppText {
                    width: parent.width
                    text: qsTrId("chat.forward_subtitle")
                    fontSize: 12
                    color: AppColors.text60
                    elide: Text.ElideRight
                }
            }
        }

        // The message: the sender's colour as a tint and a bar on the start side.
        Rectangle {
            objectName: "forwardPreview"
            width: parent.width
            height: previewColumn.implicitHeight + 16
            radius: 8
            color: Qt.rgba(root.senderColor.r, root.senderColor.g, root.senderColor.b, 0.12)
            clip: true
            Rectangle {
                anchors.left: parent.left
                width: 2.5
                height: parent.height
                color: root.senderColor
            }
            Column {
                id: previewColumn
                x: 12
                y: 8
                width: parent.width - 20
                spacing: 2
                AppText {
                    visible: text !== ""
                    width: parent.width
                    text: root.preview.senderName
                    fontSize: 12
                    weight: 700
                    color: root.senderColor
                    elide: Text.ElideRight
                }
                AppText {
                    width: parent.width
                    text: root.preview.text
                    fontSize: 12
                    color: AppColors.text80
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
        }

        AppTextField {
            objectName: "forwardNote"
            width: parent.width
            label: qsTrId("chat.forward_note")
            hint: qsTrId("chat.input_placeholder")
            initialValue: root.dialogState.note
            readOnly: root.dialogState.busy
            onEdited: text => root.dialogState.note = text
        }

        AppSearchField {
            objectName: "forwardSearch"
            width: parent.width
            placeholder: qsTrId("chat.search_placeholder")
            changeAction: text => root.dialogState.search = text
        }

        Rectangle {
            objectName: "forwardTargets"
            width: parent.width
            height: Math.max(120, Math.min(220, Math.min(targetList.contentHeight + 8, root.windowHeight * 0.85 - 330)))
            radius: 12
            color: "transparent"
            border.width: 1
            border.color: AppColors.border
            clip: true
            ListView {
                id: targetList
                anchors.fill: parent
                anchors.margins: 4
                model: root.dialogState.targets
                interactive: !root.dialogState.busy
                boundsBehavior: Flickable.StopAtBounds
                delegate: Item {
                    id: target
                    required property var modelData
                    required property int index
                    objectName: "forwardTarget_" + modelData.key
                    width: targetList.width
                    height: 52
                    AppDivider {
                        visible: target.index > 0
                        width: parent.width
                    }
                    Rectangle {
                        anchors.fill: parent
                        anchors.topMargin: 2
                        anchors.bottomMargin: 2
                        radius: 8
                        color: target.modelData.selected ? Qt.rgba(AppColors.info.r, AppColors.info.g, AppColors.info.b, 0.12) : hover.hovered ? AppColors.text8 : "transparent"
                    }
                    Row {
                        anchors.fill: parent
                        anchors.leftMargin: 8
                        anchors.rightMargin: 8
                        spacing: 10
                        UserAvatarView {
                            anchors.verticalCenter: parent.verticalCenter
                            size: 32
                            imageUrl: target.modelData.avatarUrl
                            name: target.modelData.title
                            online: target.modelData.isPerson && target.modelData.online
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 80
                            AppText {
                                width: parent.width
                                text: target.modelData.title
                                fontSize: 13
                                weight: 600
                                maximumLineCount: 1
                                elide: Text.ElideRight
                            }
                            AppText {
                                visible: text !== ""
                                width: parent.width
                                text: target.modelData.subtitle
                                fontSize: 11
                                color: AppColors.text60
                                maximumLineCount: 1
                                elide: Text.ElideRight
                            }
                        }
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 18
                            height: 18
                            radius: 9
                            color: "transparent"
                            border.width: target.modelData.selected ? 5 : 1.2
                            border.color: target.modelData.selected ? AppColors.info : AppColors.text60
                        }
                    }
                    HoverHandler {
                        id: hover
                        cursorShape: Qt.PointingHandCursor
                    }
                    TapHandler {
                        enabled: !root.dialogState.busy
                        onTapped: root.dialogState.select(target.modelData.key)
                    }
                }
            }
            AppEmptyState {
                anchors.centerIn: parent
                visible: targetList.count === 0
                maxContentWidth: 300
                compact: true
                title: qsTrId("chat.no_results")
                description: qsTrId("chat.no_results_desc")
                icon: "assets/icons/common/users_bold.svg"
            }
        }

        Row {
            width: parent.width
            spacing: 8
            AppButton {
                objectName: "forwardCancel"
                width: (parent.width - 8) / 2
                label: qsTrId("common.cancel")
                variant: AppButtonLook.Outline
                pressAction: () => root.finish(null)
            }
            AppButton {
                objectName: "forwardSubmit"
                width: (parent.width - 8) / 2
                label: qsTrId("chat.forward_button")
                variant: AppButtonLook.Success
                isLoading: root.dialogState.busy
                pressAction: root.dialogState.canForward ? () => root.dialogState.submit() : null
            }
        }
    }
}
