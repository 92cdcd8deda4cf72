pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Tasks

// One list of the board: its header (icon, title, count, add button, menu), its share of the
// board's cards as a bar, and its cards, which can be dragged to any list. The task area takes
// the cards of every list's drags.
Rectangle {
    id: root

    required property TaskBoardScreenModel board
    required property string columnId
    required property string title
    required property color columnColor
    required property string iconAsset
    required property int cardCount
    required property string cardCountText
    required property int progress
    required property string progressText
    required property string remainderText
    required property var column
    required property TaskColumnCardsModel cards
    property real maxHeight: 400
    // The screen's lifted card (TaskBoardDragProxy).
    property TaskBoardDragProxy dragProxy: null
    property var taskTapAction: null
    property var settingsAction: null
    property var deleteAction: null
    property var assigneesAction: null

    property bool isDragOver: false

    objectName: "boardColumn_" + root.columnId
    readonly property bool hasCards: root.cardCount > 0
    readonly property color background: AppColors.composite(AppColors.withTone(root.columnColor, AppColors.dark ? 8 : 6), AppColors.card)
    readonly property var listEdges: root.board.scrollEdges(cardList.contentY - cardList.originY, cardList.contentHeight - cardList.height)

    width: 248
    height: root.hasCards ? Math.min(root.maxHeight, header.height + 4 + cardList.contentHeight + 8) : Math.min(root.maxHeight, 248)
    radius: 16
    color: root.background
    border.width: 1.5
    border.color: root.isDragOver ? Qt.rgba(root.columnColor.r, root.columnColor.g, root.columnColor.b, 0.45) : "transparent"

    Column {
        id: header
        x: 4
        y: 4
        width: parent.width - 8
        padding: 8
        spacing: 12

        Item {
            width: parent.width - 16
            height: 20

            Row {
                anchors.left: parent.left
                anchors.right: endGroup.left
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    asset: root.iconAsset
                    size: 16
                    color: root.columnColor
                }
                AppText {
                    objectName: "columnTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, parent.width - 16 - 12 - countPill.width)
                    text: root.title
                    fontSize: 12
                    weight: 700
                    lineHeightPx: 16
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: root.columnColor
                }
                Rectangle {
                    id: countPill
                    anchors.verticalCenter: parent.verticalCenter
                    height: 16
                    radius: 8
                    width: countText.implicitWidth + 12
                    color: AppColors.withTone(root.columnColor, 12)
                    AppText {
                        id: countText
                        objectName: "columnCount"
                        anchors.centerIn: parent
                        text: LocaleDigits.localDigits(root.cardCountText, I18n.language)
                        fontSize: 12
                        weight: 600
                        color: root.columnColor
                    }
                }
            }

            Row {
                id: endGroup
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Item {
                    objectName: "columnAddTask"
                    width: 16
                    height: 16
                    anchors.verticalCenter: parent.verticalCenter
                    AppIcon {
                        anchors.centerIn: parent
                        asset: "assets/icons/common/plus_4_outline.svg"
                        size: 14
                        color: AppColors.text60
                    }
                    MouseArea {
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.board.openCreateTask(root.columnId)
                    }
                }
                TaskColumnMenu {
                    anchors.verticalCenter: parent.verticalCenter
                    board: root.board
                    settingsAction: () => {
                        const open = root.settingsAction;
                        if (typeof open === "function")
                            open(root.column);
                    }
                    deleteAction: () => {
                        const open = root.deleteAction;
                        if (typeof open === "function")
                            open(root.column);
                    }
                }
            }
        }

        // The list's share of the board's cards.
        Item {
            objectName: "columnProgress"
            width: parent.width - 16
            height: 14
            readonly property color track: AppColors.dark ? AppColors.card : "white"

            Rectangle {
                anchors.fill: parent
                radius: 7
                color: parent.track
            }
            Rectangle {
                id: filled
                anchors.left: parent.left
                width: parent.width * root.progress / 100
                height: parent.height
                radius: 7
                color: root.columnColor
                visible: root.progress > 0
            }
            AppText {
                objectName: "progressFilledText"
                visible: root.progress === 100 || (root.progress >= 15 && root.progress < 100)
                x: root.progress === 100 ? (parent.width - width) / 2 : filled.x + (filled.width - width) / 2
                anchors.verticalCenter: parent.verticalCenter
                text: root.progressText
                fontSize: 10
                weight: 600
                color: "white"
            }
            AppText {
                objectName: "progressRestText"
                visible: root.progress === 0 || (100 - root.progress >= 15 && root.progress < 100)
                x: root.progress === 0 ? (parent.width - width) / 2 : filled.width + (parent.width - filled.width - width) / 2
                anchors.verticalCenter: parent.verticalCenter
                text: root.progress === 0 ? root.progressText : root.remainderText
                fontSize: 10
                weight: 600
                color: AppColors.text60
            }
        }
    }

    // The drop target of every list's cards: the list's whole place on the board, down to the
    // bottom of the row, not only its frame, which a short list ends well above that; a card
    // let go anywhere there goes to the end of this list.
    DropArea {
        objectName: "columnDropTarget"
        width: parent.width
        height: Math.max(parent.height, root.maxHeight)
        keys: ["vesk-task-card"]
        onEntered: root.isDragOver = true
        onExited: root.isDragOver = false
        onDropped: drop => {
            root.isDragOver = false;
            const taskId = drop.source ? drop.source.taskId : "";
            drop.accept();
            if (taskId !== "")
                root.board.dropCard(root.columnId, taskId);
        }
    }

    // The task area, which shows a card passing over the list.
    Rectangle {
        id: area
        objectName: "columnDropArea"
        x: 4
        y: header.y + header.height + 4
        width: parent.width - 8
        height: parent.height - y - 4
        radius: 16
        color: root.isDragOver ? AppColors.withTone(root.columnColor, 4) : "transparent"
        Behavior on color  {
            ColorAnimation {
                duration: 150
            }
        }

        // Square top corners.
        Rectangle {
            width: parent.width
            height: 16
            color: parent.color
        }

        AppEmptyState {
            anchors.centerIn: parent
            width: Math.min(220, parent.width - 8)
            visible: !root.hasCards
            compact: true
            maxContentWidth: 220
            icon: root.iconAsset
            iconColor: AppColors.withTone(root.columnColor, 60)
            iconSize: 20
            circleSize: 42
            title: qsTrId("tasks.empty_column")
            description: qsTrId("tasks.empty_column_desc")
        }

        EdgeBlur {
            id: listBlur
            anchors.fill: parent
            visible: root.hasCards
            // The list blurs away at an end while cards are hidden there.
            edges: {
                const list = [];
                if (root.listEdges.before)
                    list.push(EdgeBlurLayout.edge(EdgeBlurSide.Top, 20, 5));
                if (root.listEdges.after)
                    list.push(EdgeBlurLayout.edge(EdgeBlurSide.Bottom, 24, 5));
                return list;
            }

            ListView {
                id: cardList
                objectName: "cardList"
                anchors.fill: parent
                clip: true
                spacing: 4
                boundsBehavior: Flickable.StopAtBounds
                model: root.cards

                delegate: Item {
                    id: slot
                    objectName: "boardCard_" + slot.taskId
                    required property string taskId
                    required property string title
                    required property string description
                    required property bool isCompleted
                    required property string priorityRole
                    required property string dueKey
                    required property string dueText
                    required property bool hasDueDate
                    required property bool showCounts
                    required property int commentCount
                    required property int attachmentCount
                    required property var labels
                    required property var assignees
                    required property var task

                    readonly property var cardData: ({
                            "taskId": slot.taskId,
                            "title": slot.title,
                            "description": slot.description,
                            "isCompleted": slot.isCompleted,
                            "priorityRole": slot.priorityRole,
                            "dueKey": slot.dueKey,
                            "dueText": slot.dueText,
                            "hasDueDate": slot.hasDueDate,
                            "showCounts": slot.showCounts,
                            "commentCount": slot.commentCount,
                            "attachmentCount": slot.attachmentCount,
                            "labels": slot.labels,
                            "assignees": slot.assignees
                        })

                    width: cardList.width
                    height: cardView.implicitHeight

                    // Below the card's own controls, which take their taps first.
                    MouseArea {
                        id: grip
                        property point pressPoint
                        property bool dragging: false
                        anchors.fill: parent
                        hoverEnabled: true
                        preventStealing: true
                        cursorShape: grip.dragging ? Qt.ClosedHandCursor : Qt.OpenHandCursor
                        onPressed: mouse => {
                            grip.pressPoint = Qt.point(mouse.x, mouse.y);
                        }
                        onPositionChanged: mouse => {
                            if (!grip.pressed || root.dragProxy === null)
                                return;
                            const proxyParent = root.dragProxy.parent;
                            if (!grip.dragging) {
                                if (Math.abs(mouse.x - grip.pressPoint.x) + Math.abs(mouse.y - grip.pressPoint.y) < 6)
                                    return;
                                grip.dragging = true;
                                root.dragProxy.begin(slot.cardData, root.columnColor, grip.pressPoint, grip.mapToItem(proxyParent, mouse.x, mouse.y));
                                root.board.setDraggingTask(slot.taskId);
                            }
                            root.dragProxy.moveTo(grip.mapToItem(proxyParent, mouse.x, mouse.y));
                        }
                        onReleased: {
                            if (!grip.dragging) {
                                const tap = root.taskTapAction;
                                if (typeof tap === "function")
                                    tap(slot.task);
                                return;
                            }
                            grip.dragging = false;
                            root.dragProxy.finish();
                            root.board.setDraggingTask("");
                        }
                        onCanceled: {
                            if (!grip.dragging)
                                return;
                            grip.dragging = false;
                            root.dragProxy.cancel();
                            root.board.setDraggingTask("");
                        }
                    }

                    TaskBoardCard {
                        id: cardView
                        objectName: "boardCard"
                        width: parent.width
                        height: implicitHeight
                        card: slot.cardData
                        columnColor: root.columnColor
                        hovered: grip.containsMouse
                        opacity: root.board.draggingTaskId === slot.taskId ? 0.25 : 1
                        toggleAction: (taskId, checked) => root.board.toggleTaskDone(taskId, checked)
                        assigneesAction: root.assigneesAction
                    }
                }
            }
        }

        // The arrows glide the list by a step, never past its ends.
        AnimatedScroll {
            id: listStep
            objectName: "listStep"
            flickable: cardList
        }

        // Strips over the list's ends while cards are hidden there.
        Rectangle {
            objectName: "listArrowUp"
            anchors.top: listBlur.top
            width: listBlur.width
            height: 22
            opacity: root.listEdges.before ? 1 : 0
            visible: opacity > 0
            Behavior on opacity  {
                NumberAnimation {
                    duration: 150
                }
            }
            gradient: Gradient {
                GradientStop {
                    position: 0
                    color: root.background
                }
                GradientStop {
                    position: 1
                    color: AppColors.withTone(root.background, 0)
                }
            }
            AppIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                y: 2
                asset: "assets/icons/common/arrow_up_2_outline.svg"
                size: 12
                color: AppColors.text60
            }
            MouseArea {
                anchors.fill: parent
                onClicked: listStep.animateScrollBy(-70)
            }
        }
        Rectangle {
            objectName: "listArrowDown"
            anchors.bottom: listBlur.bottom
            width: listBlur.width
            height: 24
            opacity: root.listEdges.after ? 1 : 0
            visible: opacity > 0
            Behavior on opacity  {
                NumberAnimation {
                    duration: 150
                }
            }
            gradient: Gradient {
                GradientStop {
                    position: 0
                    color: AppColors.withTone(root.background, 0)
                }
                GradientStop {
                    position: 0.45
                    color: AppColors.withTone(root.background, 60)
                }
                GradientStop {
                    position: 1
                    color: root.background
                }
            }
            AppIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 2
                asset: "assets/icons/common/arrow_down_2_outline.svg"
                size: 12
                color: AppColors.text60
            }
            MouseArea {
                anchors.fill: parent
                onClicked: listStep.animateScrollBy(70)
            }
        }
    }
}
