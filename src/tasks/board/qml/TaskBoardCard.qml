pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Core
import Vesk.UiKit

// One task of a list: the check box and counts, the due chip and assignees, the title and
// description, the labels, and the priority stripe along its start edge. The card only draws;
// its list starts drags and handles taps. `card` holds the card model's roles of the task.
Item {
    id: root

    property var card: ({})
    property color columnColor: AppColors.text60
    property bool hovered: false
    property bool lifted: false
    // (taskId, checked); none: the check box is inert.
    property var toggleAction: null
    // (people); none: the "+N" bubble is inert.
    property var assigneesAction: null

    readonly property bool completed: card.isCompleted === true
    readonly property color stripeColor: card.priorityRole === "error" ? AppColors.error : card.priorityRole === "warning" ? AppColors.warning : card.priorityRole === "info" ? AppColors.info : "transparent"
    readonly property var people: {
        const list = card.assignees || [];
        return list.map(person => ({
                        "name": person.name,
                        "imageUrl": person.avatar
                    }));
    }

    implicitHeight: content.implicitHeight + 24

    AppShadow {
        anchors.fill: parent
        radius: 12
        // literal colour: the card's shadow is black at the design's opacities in both themes.
        color: root.lifted ? Qt.rgba(0, 0, 0, 0.16) : root.hovered ? Qt.rgba(0, 0, 0, 0.08) : Qt.rgba(0, 0, 0, 0.03)
        blur: root.lifted ? 16 : root.hovered ? 8 : 4
        offsetY: root.lifted ? 8 : 2
    }

    Rectangle {
        id: box
        anchors.fill: parent
        radius: 12
        clip: true
        color: AppColors.dark ? AppColors.card : "white"
        border.width: 1
        border.color: root.hovered || root.lifted ? AppColors.withTone(root.columnColor, 40) : AppColors.border
        Behavior on border.color  {
            ColorAnimation {
                duration: 150
            }
        }

        // The priority stripe, 2 wide along the start edge.
        Rectangle {
            objectName: "priorityStripe"
            visible: root.stripeColor.a > 0
            width: 2
            height: parent.height
            anchors.left: parent.left
            color: root.stripeColor
        }

        Column {
            id: content
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 12

            // The top row always runs right to left.
            Item {
                width: parent.width
                height: Math.max(checkRow.implicitHeight, leftRow.implicitHeight)
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: true

                Row {
                    id: checkRow
                    anchors.right: parent.right
                    layoutDirection: Qt.RightToLeft
                    spacing: 6
                    AppCheckbox {
                        objectName: "cardCheck"
                        value: root.completed
                        activeColor: root.columnColor
                        changedAction: typeof root.toggleAction === "function" ? checked => {
                            const toggle = root.toggleAction;
                            toggle(root.card.taskId, checked);
                        } : null
                    }
                    TaskCountsPill {
                        visible: root.card.showCounts === true
                        commentCount: root.card.commentCount || 0
                        attachmentCount: root.card.attachmentCount || 0
                    }
                }

                Row {
                    id: leftRow
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    layoutDirection: Qt.RightToLeft
                    spacing: 4
                    AppAvatarStack {
                        visible: root.people.length > 0
                        people: root.people
                        size: 22
                        maxVisible: 3
                        overlap: 6
                        overflowBorderColor: AppColors.card
                        overflowAction: typeof root.assigneesAction === "function" ? () => {
                            const show = root.assigneesAction;
                            show(root.card.assignees);
                        } : null
                    }
                    Rectangle {
                        objectName: "dueChip"
                        visible: root.card.hasDueDate === true
                        height: 16
                        radius: 8
                        width: dueRow.implicitWidth + 8
                        color: AppColors.withTone(AppColors.text, 6)
                        Row {
                            id: dueRow
                            anchors.centerIn: parent
                            spacing: 2
                            LayoutMirroring.enabled: I18n.rightToLeft
                            AppIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                asset: "assets/icons/common/calendar_outline.svg"
                                size: 8
                                color: AppColors.text
                            }
                            AppText {
                                anchors.verticalCenter: parent.verticalCenter
                                text: root.card.dueKey ? qsTrId(root.card.dueKey) : (root.card.dueText || "")
                                fontSize: 10
                                weight: 600
                                color: AppColors.text
                            }
                        }
                    }
                }
            }

            Column {
                width: parent.width
                spacing: 8
                AppText {
                    objectName: "cardTitle"
                    width: parent.width
                    text: root.card.title || ""
                    fontSize: 12
                    weight: 600
                    lineHeightPx: 16
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    font.strikeout: root.completed
                    color: root.completed ? AppColors.text60 : AppColors.text
                }
                AppText {
                    width: parent.width
                    visible: text !== ""
                    text: root.card.description || ""
                    fontSize: 10
                    weight: 500
                    lineHeightPx: 14
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    color: AppColors.text60
                }
            }

            Flow {
                width: parent.width
                visible: (root.card.labels || []).length > 0
                spacing: 4
                Repeater {
                    model: root.card.labels || []
                    Rectangle {
                        id: chip
                        required property var modelData
                        readonly property var colors: ColorSets.labelColors(modelData.color)
                        height: 16
                        radius: 8
                        width: chipRow.implicitWidth + 8
                        color: colors.background
                        Row {
                            id: chipRow
                            anchors.centerIn: parent
                            spacing: 1
                            AppText {
                                text: "#"
                                fontSize: 10
                                weight: 700
                                color: chip.colors.foreground
                            }
                            AppText {
                                text: chip.modelData.title
                                fontSize: 10
                                weight: 600
                                color: chip.colors.foreground
                            }
                        }
                    }
                }
            }
        }
    }
}
