pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Core
import Vesk.UiKit

// One letter of the mailbox list. First line: the sender's avatar, the subject (bold while
// unread, outside the sent folder), the date and the people involved; second line: the reply
// and file counters, the preview, and the label, paraf and number marks. A tap opens the
// letter; a secondary click asks for the actions menu at the pointer.
Item {
    id: root

    required property string letterId
    required property string subject
    required property string number
    required property bool bold
    required property string dateText
    required property bool hasDate
    required property bool hasSender
    required property string senderName
    required property string senderAvatar
    required property var people
    required property int hiddenPeople
    required property int replyCount
    required property int attachmentCount
    required property string previewName
    required property string previewAvatar
    required property string previewText
    required property string labelText
    required property string labelColor
    required property bool needsParaf

    property var tapAction: null
    // Called with the row and the pointer's position in the row.
    property var menuAction: null

    readonly property bool hovered: mouse.containsMouse

    objectName: "letterRow_" + letterId
    implicitHeight: 64
    Accessible.name: subject
    Accessible.role: Accessible.ListItem

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: root.hovered ? AppColors.withTone(AppColors.text, AppColors.dark ? 8 : 4) : "transparent"
        Behavior on color  {
            ColorAnimation {
                duration: 150
            }
        }
    }

    Column {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 6

        Row {
            id: firstLine
            width: parent.width
            height: 24
            spacing: 8
            UserAvatarView {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.hasSender
                size: 20
                name: root.senderName
                imageUrl: root.senderAvatar
            }
            AppText {
                objectName: "letterSubject"
                anchors.verticalCenter: parent.verticalCenter
                width: firstLine.width - (root.hasSender ? 28 : 0) - (datePill.visible ? datePill.width + 8 : 0) - (stack.visible ? stack.width + 8 : 0)
                text: root.subject
                fontSize: 13
                weight: root.bold ? 700 : 600
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            Rectangle {
                id: datePill
                anchors.verticalCenter: parent.verticalCenter
                visible: root.hasDate
                width: dateRow.implicitWidth + 12
                height: 20
                radius: 10
                color: AppColors.text8
                Row {
                    id: dateRow
                    anchors.centerIn: parent
                    spacing: 4
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        asset: "assets/icons/common/calendar_outline.svg"
                        size: 11
                        color: AppColors.text60
                    }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.dateText
                        fontSize: 10
                        color: AppColors.text60
                        maximumLineCount: 1
                    }
                }
            }
            AppAvatarStack {
                id: stack
                anchors.verticalCenter: parent.verticalCenter
                visible: root.people.length > 0
                people: root.people
                totalCount: root.hiddenPeople + Math.min(root.people.length, 3)
                size: 24
                maxVisible: 3
                overlap: 8
            }
        }

        Row {
            id: secondLine
            width: parent.width
            height: 20
            spacing: 8
            Rectangle {
                id: counters
                anchors.verticalCenter: parent.verticalCenter
                visible: root.replyCount > 0 || root.attachmentCount > 0
                width: countersRow.implicitWidth + 12
                height: 20
                radius: 10
                color: AppColors.text8
                Row {
                    id: countersRow
                    anchors.centerIn: parent
                    spacing: 4
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.replyCount > 0
                        asset: "assets/icons/common/circle_message_2_line_outline.svg"
                        size: 11
                        color: AppColors.text60
                    }
                    AppText {
                        objectName: "replyCount"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.replyCount > 0
                        text: LocaleDigits.localDigits(String(root.replyCount), I18n.language)
                        fontSize: 10
                        color: AppColors.text60
                    }
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.replyCount > 0 && root.attachmentCount > 0
                        width: 1
                        height: 10
                        color: AppColors.border
                    }
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.attachmentCount > 0
                        asset: "assets/icons/common/link_outline.svg"
                        size: 11
                        color: AppColors.text60
                    }
                    AppText {
                        objectName: "attachmentCount"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.attachmentCount > 0
                        text: LocaleDigits.localDigits(String(root.attachmentCount), I18n.language)
                        fontSize: 10
                        color: AppColors.text60
                    }
                }
            }
            UserAvatarView {
                anchors.verticalCenter: parent.verticalCenter
                size: 20
                name: root.previewName
                imageUrl: root.previewAvatar
            }
            AppText {
                objectName: "letterPreview"
                anchors.verticalCenter: parent.verticalCenter
                width: secondLine.width - 28 - (counters.visible ? counters.width + 8 : 0) - (marks.visible ? marks.width + 8 : 0)
                text: root.previewText
                fontSize: 11
                color: AppColors.text60
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            Row {
                id: marks
                anchors.verticalCenter: parent.verticalCenter
                visible: root.labelText !== "" || root.needsParaf || root.number !== ""
                spacing: 6
                Rectangle {
                    id: labelChip
                    readonly property var colors: ColorSets.tagColors(root.labelColor)
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.labelText !== ""
                    width: labelRow.implicitWidth + 12
                    height: 20
                    radius: 10
                    color: AppColors.withTone(colors.foreground, 20)
                    Row {
                        id: labelRow
                        anchors.centerIn: parent
                        spacing: 3
                        AppText {
                            text: "#"
                            fontSize: 11
                            weight: 700
                            color: labelChip.colors.foreground
                        }
                        AppText {
                            objectName: "letterLabel"
                            text: root.labelText
                            fontSize: 11
                            weight: 600
                            color: labelChip.colors.foreground
                            maximumLineCount: 1
                        }
                    }
                }
                AppBadge {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.needsParaf
                    label: qsTrId("mail.needs_paraf")
                    variant: ColorRole.Error
                    badgeStyle: AppBadgeLook.Soft
                    size: AppBadgeLook.Xs
                }
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    objectName: "letterNumber"
                    visible: root.number !== ""
                    text: LocaleDigits.localDigits(root.number, I18n.language)
                    fontSize: 10
                    color: AppColors.text40
                    maximumLineCount: 1
                }
            }
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        cursorShape: Qt.PointingHandCursor
        onClicked: mouse => {
            if (mouse.button === Qt.RightButton) {
                const menu = root.menuAction;
                if (typeof menu === "function")
                    menu(root, Qt.point(mouse.x, mouse.y));
                return;
            }
            const tap = root.tapAction;
            if (typeof tap === "function")
                tap();
        }
    }
}
