pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Chat
import Vesk.Core
import Vesk.UiKit

// One entry of a task's timeline: the day header where the day changes, the actor's avatar on
// a rail joined to the next entry, and a card with the actor's name, the sentence with its
// chips, the values line and the time.
Column {
    id: root

    required property var entry
    signal fileTapped(string attachmentId)
    signal projectTapped(string projectId)

    spacing: 8

    DateSeparatorChip {
        visible: root.entry.dayHeader === true
        anchors.horizontalCenter: parent.horizontalCenter
        date: root.entry.time || new Date()
    }

    Item {
        width: root.width
        height: card.height + 12

        // The rail: avatar and the line down to the next entry.
        Item {
            id: rail
            anchors.left: parent.left
            width: 32
            height: parent.height
            ChatSenderAvatar {
                name: root.entry.actorName || ""
                imageUrl: root.entry.actorAvatar || ""
                colorSeed: root.entry.actorId || ""
            }
            Rectangle {
                visible: root.entry.last !== true
                anchors.horizontalCenter: parent.horizontalCenter
                y: 36
                width: 1
                height: parent.height - 36
                color: AppColors.border
            }
        }

        Rectangle {
            id: card
            anchors.left: rail.right
            anchors.leftMargin: 8
            width: parent.width - rail.width - 8
            height: cardColumn.implicitHeight + 16
            radius: 12
            color: !AppColors.dark ? AppColors.card : (root.entry.own === true ? AppColors.text8 : AppColors.surface40)
            border.width: 1
            border.color: AppColors.border

            Column {
                id: cardColumn
                x: 8
                y: 8
                width: parent.width - 16
                spacing: 6

                AppText {
                    visible: root.entry.hasActor === true
                    width: parent.width
                    text: root.entry.actorName || ""
                    fontSize: 12
                    weight: 600
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    color: AppAvatarLook.colorForName(AppColors.colors, root.entry.actorName || "")
                }
                TaskActivityParts {
                    width: parent.width
                    parts: root.entry.parts || []
                    multiLine: root.entry.row === 11
                    onFileTapped: id => root.fileTapped(id)
                    onProjectTapped: id => root.projectTapped(id)
                }
                TaskActivityParts {
                    visible: (root.entry.values || []).length > 0
                    width: parent.width
                    parts: root.entry.values || []
                }
                AppText {
                    visible: (root.entry.timeText || "") !== ""
                    width: parent.width
                    text: LocaleDigits.localDigits(root.entry.timeText || "", I18n.language)
                    fontSize: 10
                    color: AppColors.text40
                    horizontalAlignment: Text.AlignRight
                }
            }
        }
    }
}
