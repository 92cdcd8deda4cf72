import QtQuick
import Vesk.UiKit

// Grey placeholders in the layout of the content that is loading, with one shared sweep.
Item {
    id: root

    enum Layout { Rows, Cards, Grid, Board, Details, Conversation }

    property int layout: AppLoadingSkeleton.Rows
    property int itemCount: 3
    property bool motionEnabled: true

    readonly property real w: width > 0 ? width : 320
    readonly property int columns: UiKit.skeletonGridColumns(w)

    implicitWidth: 320
    implicitHeight: content.implicitHeight
    Accessible.role: Accessible.StaticText
    Accessible.name: qsTrId("loading.content")

    SkeletonShimmer {
        id: sharedSweep
        motionEnabled: root.motionEnabled
    }

    component InfoRow: Item {
        width: parent ? parent.width : root.w
        implicitHeight: 36 + 16
        SkeletonBone {
            id: avatar
            shimmer: sharedSweep
            circle: true
            width: 36
            height: 36
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
        }
        Column {
            anchors.left: avatar.right
            anchors.leftMargin: 12
            anchors.right: trailing.visible ? trailing.left : parent.right
            anchors.rightMargin: trailing.visible ? 12 : 0
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            SkeletonBone { shimmer: sharedSweep; height: 14; borderRadius: 4; width: parent.width * 0.6 }
            SkeletonBone { shimmer: sharedSweep; height: 10; borderRadius: 4; width: parent.width * 0.85 }
        }
        SkeletonBone {
            id: trailing
            shimmer: sharedSweep
            visible: root.w >= 260
            width: 32
            height: 10
            borderRadius: 4
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    component Card: Rectangle {
        width: parent ? parent.width : root.w
        implicitHeight: cardColumn.implicitHeight + 32
        radius: 16
        color: AppColors.surface
        border.width: 1
        border.color: AppColors.border
        Column {
            id: cardColumn
            anchors.fill: parent
            anchors.margins: 16
            spacing: 14
            SkeletonBone { shimmer: sharedSweep; height: 16; borderRadius: 4; width: parent.width * 0.7 }
            SkeletonBone { shimmer: sharedSweep; height: 12; borderRadius: 4; width: parent.width }
            SkeletonBone { shimmer: sharedSweep; height: 10; borderRadius: 4; width: parent.width * 0.4 }
        }
    }

    component TaskCard: Rectangle {
        id: taskCard
        required property int taskIndex
        width: parent ? parent.width : 236
        implicitHeight: taskColumn.implicitHeight + 24
        radius: 12
        color: AppColors.surface
        border.width: 1
        border.color: AppColors.border
        Column {
            id: taskColumn
            anchors.fill: parent
            anchors.margins: 12
            spacing: 10
            Item {
                width: parent.width
                height: 18
                SkeletonBone { shimmer: sharedSweep; width: taskCard.taskIndex % 2 === 1 ? 42 : 56; height: 18; borderRadius: 4 }
                SkeletonBone { shimmer: sharedSweep; circle: true; width: 16; height: 16; anchors.right: parent.right }
            }
            Row {
                spacing: 8
                width: parent.width
                SkeletonBone { shimmer: sharedSweep; width: 16; height: 16; borderRadius: 4 }
                SkeletonBone { shimmer: sharedSweep; width: parent.width - 24; height: 12; borderRadius: 4 }
            }
            SkeletonBone {
                shimmer: sharedSweep
                visible: taskCard.taskIndex !== 1
                width: taskCard.taskIndex === 0 ? 100 : 70
                height: 10
                borderRadius: 4
            }
            Item {
                width: parent.width
                height: 20
                SkeletonBone { shimmer: sharedSweep; circle: true; width: 20; height: 20 }
                SkeletonBone { shimmer: sharedSweep; width: 44; height: 10; borderRadius: 4; anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter }
            }
        }
    }

    component BoardColumn: Rectangle {
        id: boardCard
        required property int columnIndex
        width: 248
        implicitHeight: boardColumn.implicitHeight + 12
        radius: 16
        color: AppColors.card
        border.width: 1
        border.color: AppColors.border
        Column {
            id: boardColumn
            anchors.fill: parent
            anchors.margins: 6
            spacing: 8
            Column {
                width: parent.width
                padding: 8
                spacing: 12
                Item {
                    width: parent.width - 16
                    height: 22
                    Row {
                        spacing: 8
                        anchors.verticalCenter: parent.verticalCenter
                        SkeletonBone { shimmer: sharedSweep; circle: true; width: 20; height: 20 }
                        SkeletonBone { shimmer: sharedSweep; width: [75, 60, 85, 70][boardCard.columnIndex]; height: 14; borderRadius: 4; anchors.verticalCenter: parent.verticalCenter }
                    }
                    Row {
                        spacing: 6
                        anchors.right: parent.right
                        SkeletonBone { shimmer: sharedSweep; circle: true; width: 22; height: 22 }
                        SkeletonBone { shimmer: sharedSweep; circle: true; width: 22; height: 22 }
                    }
                }
                SkeletonBone { shimmer: sharedSweep; width: parent.width - 16; height: 4; borderRadius: 2 }
            }
            Repeater {
                model: boardCard.columnIndex % 2 === 1 ? 2 : 3
                TaskCard {
                    required property int index
                    taskIndex: index
                }
            }
        }
    }

    Loader {
        id: content
        width: root.w
        sourceComponent: [rows, cards, grid, board, details, conversation][root.layout]
    }

    Component {
        id: rows
        Column {
            spacing: 12
            Repeater {
                model: root.itemCount
                InfoRow {}
            }
        }
    }
    Component {
        id: cards
        Column {
            spacing: 12
            Repeater {
                model: root.itemCount
                Card {}
            }
        }
    }
    Component {
        id: grid
        Grid {
            columns: root.columns
            columnSpacing: 12
            rowSpacing: 12
            Repeater {
                model: root.itemCount
                Card {
                    width: (root.w - (root.columns - 1) * 12) / root.columns
                    height: 124
                }
            }
        }
    }
    Component {
        id: board
        Flickable {
            height: boardRow.implicitHeight
            contentWidth: boardRow.implicitWidth
            flickableDirection: Flickable.HorizontalFlick
            clip: true
            Row {
                id: boardRow
                spacing: 12
                Repeater {
                    model: 4
                    BoardColumn {
                        required property int index
                        columnIndex: index
                    }
                }
            }
        }
    }
    Component {
        id: details
        Column {
            spacing: 20
            SkeletonBone { shimmer: sharedSweep; height: 24; borderRadius: 8; width: root.w * 0.6 }
            InfoRow {}
            Column {
                width: root.w
                spacing: 20
                Repeater {
                    model: [0.95, 0.95, 0.95, 0.55]
                    SkeletonBone {
                        required property real modelData
                        shimmer: sharedSweep
                        height: 14
                        borderRadius: 4
                        width: root.w * modelData
                    }
                }
            }
            Card {}
        }
    }
    Component {
        id: conversation
        Column {
            spacing: 24
            Repeater {
                model: root.itemCount
                Item {
                    required property int index
                    width: root.w
                    height: bubble.height
                    Card {
                        id: bubble
                        width: root.w * (index % 2 === 1 ? 0.48 : 0.68)
                        anchors.left: index % 2 === 1 ? undefined : parent.left
                        anchors.right: index % 2 === 1 ? parent.right : undefined
                    }
                }
            }
        }
    }
}
