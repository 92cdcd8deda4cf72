pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Chat
import Vesk.Core
import Vesk.UiKit

// One group on the page of files: the day header where the day changes, the sender's avatar
// and a bubble with their name, the task-file badge, the files and the time. The group that
// holds a focused file is tinted in the sender's colour for a moment.
Column {
    id: root

    required property var group
    // The file whose group is tinted (empty: none).
    property string highlightedId: ""
    readonly property bool highlighted: root.highlightedId !== "" && (root.group.ids || []).indexOf(root.highlightedId) >= 0
    readonly property color senderColor: AppAvatarLook.colorForName(AppColors.colors, root.group.senderName || "")

    spacing: 8

    DateSeparatorChip {
        visible: root.group.dayHeader === true
        anchors.horizontalCenter: parent.horizontalCenter
        date: root.group.time || new Date()
    }

    Row {
        width: root.width
        spacing: 8
        ChatSenderAvatar {
            visible: root.group.hasSender === true
            name: root.group.senderName || ""
            imageUrl: root.group.senderAvatar || ""
            colorSeed: root.group.senderId || ""
        }
        Rectangle {
            objectName: "fileGroup_" + (root.group.key || "")
            width: parent.width - (root.group.hasSender === true ? 40 : 0)
            height: bubble.implicitHeight + 16
            radius: 12
            color: root.highlighted ? Qt.rgba(root.senderColor.r, root.senderColor.g, root.senderColor.b, 0.12) : (!AppColors.dark ? AppColors.card : (root.group.own === true ? AppColors.text8 : AppColors.surface40))
            border.width: 1
            border.color: root.highlighted ? root.senderColor : AppColors.border
            Behavior on color  {
                ColorAnimation {
                    duration: 250
                }
            }
            Column {
                id: bubble
                x: 8
                y: 8
                width: parent.width - 16
                spacing: 6
                Row {
                    spacing: 6
                    AppText {
                        visible: root.group.hasSender === true
                        text: root.group.senderName || ""
                        fontSize: 12
                        weight: 600
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        color: root.senderColor
                    }
                    AppBadge {
                        visible: root.group.isTaskAttachment === true
                        label: qsTrId("tasks.task_attachment")
                        variant: ColorRole.Success
                        badgeStyle: AppBadgeLook.Soft
                        size: AppBadgeLook.Xs
                    }
                }
                Repeater {
                    model: root.group.files || []
                    delegate: ChatAttachmentTile {
                        required property var modelData
                        width: bubble.width
                        attachment: modelData
                    }
                }
                AppText {
                    visible: root.group.hasTime === true
                    width: parent.width
                    text: LocaleDigits.localDigits(root.group.timeText || "", I18n.language)
                    fontSize: 10
                    color: AppColors.text40
                    horizontalAlignment: Text.AlignRight
                }
            }
        }
    }
}
