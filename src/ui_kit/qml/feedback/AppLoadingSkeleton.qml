import QtQuick
import Vesk.UiKit

// Grey placeholders in the layout of the content that is loading, with one shared sweep.
Item {
    id: root

    enum Layout {
        Rows,
        Cards,
        Grid,
        Board,
        Details,
        Conversation
    }

    property int layout: AppLoadingSkeleton.Rows
    property int itemCount: 3
    property bool motionEnabled: true

    // Laid out as if 320 wide when the parent gives no width.
    readonly property real w: width > 0 ? width : 320
    readonly property int columns: LoadingFormat.skeletonGridColumns(w)
    readonly property real cellWidth: (w - (columns - 1) * 12) / columns
    // Lists show at most eight placeholders; more would only run below the fold.
    readonly property int shownCount: Math.max(0, Math.min(itemCount, 8))

    implicitWidth: 320
    implicitHeight: [rows, cards, grid, board, details, conversation][layout].implicitHeight
    Accessible.role: Accessible.StaticText
    Accessible.name: qsTrId("loading.content")

    SkeletonShimmer {
        id: sharedSweep
        motionEnabled: root.motionEnabled
    }

    Column {
        id: rows
        width: root.w
        visible: root.layout === AppLoadingSkeleton.Rows
        spacing: 12
        SkeletonInfoRow {
            visible: 0 < root.shownCount
            width: root.w
            shimmer: sharedSweep
            showTrailing: root.w >= 260
        }
        SkeletonInfoRow {
            visible: 1 < root.shownCount
            width: root.w
            shimmer: sharedSweep
            showTrailing: root.w >= 260
        }
        SkeletonInfoRow {
            visible: 2 < root.shownCount
            width: root.w
            shimmer: sharedSweep
            showTrailing: root.w >= 260
        }
        SkeletonInfoRow {
            visible: 3 < root.shownCount
            width: root.w
            shimmer: sharedSweep
            showTrailing: root.w >= 260
        }
        SkeletonInfoRow {
            visible: 4 < root.shownCount
            width: root.w
            shimmer: sharedSweep
            showTrailing: root.w >= 260
        }
        SkeletonInfoRow {
            visible: 5 < root.shownCount
            width: root.w
            shimmer: sharedSweep
            showTrailing: root.w >= 260
        }
        SkeletonInfoRow {
            visible: 6 < root.shownCount
            width: root.w
            shimmer: sharedSweep
            showTrailing: root.w >= 260
        }
        SkeletonInfoRow {
            visible: 7 < root.shownCount
            width: root.w
            shimmer: sharedSweep
            showTrailing: root.w >= 260
        }
    }

    Column {
        id: cards
        width: root.w
        visible: root.layout === AppLoadingSkeleton.Cards
        spacing: 12
        SkeletonCard {
            visible: 0 < root.shownCount
            width: root.w
            shimmer: sharedSweep
        }
        SkeletonCard {
            visible: 1 < root.shownCount
            width: root.w
            shimmer: sharedSweep
        }
        SkeletonCard {
            visible: 2 < root.shownCount
            width: root.w
            shimmer: sharedSweep
        }
        SkeletonCard {
            visible: 3 < root.shownCount
            width: root.w
            shimmer: sharedSweep
        }
        SkeletonCard {
            visible: 4 < root.shownCount
            width: root.w
            shimmer: sharedSweep
        }
        SkeletonCard {
            visible: 5 < root.shownCount
            width: root.w
            shimmer: sharedSweep
        }
        SkeletonCard {
            visible: 6 < root.shownCount
            width: root.w
            shimmer: sharedSweep
        }
        SkeletonCard {
            visible: 7 < root.shownCount
            width: root.w
            shimmer: sharedSweep
        }
    }

    Grid {
        id: grid
        objectName: "grid"
        width: root.w
        visible: root.layout === AppLoadingSkeleton.Grid
        columns: root.columns
        columnSpacing: 12
        rowSpacing: 12
        SkeletonCard {
            visible: 0 < root.shownCount
            width: root.cellWidth
            height: 124
            shimmer: sharedSweep
        }
        SkeletonCard {
            visible: 1 < root.shownCount
            width: root.cellWidth
            height: 124
            shimmer: sharedSweep
        }
        SkeletonCard {
            visible: 2 < root.shownCount
            width: root.cellWidth
            height: 124
            shimmer: sharedSweep
        }
        SkeletonCard {
            visible: 3 < root.shownCount
            width: root.cellWidth
            height: 124
            shimmer: sharedSweep
        }
        SkeletonCard {
            visible: 4 < root.shownCount
            width: root.cellWidth
            height: 124
            shimmer: sharedSweep
        }
        SkeletonCard {
            visible: 5 < root.shownCount
            width: root.cellWidth
            height: 124
            shimmer: sharedSweep
        }
        SkeletonCard {
            visible: 6 < root.shownCount
            width: root.cellWidth
            height: 124
            shimmer: sharedSweep
        }
        SkeletonCard {
            visible: 7 < root.shownCount
            width: root.cellWidth
            height: 124
            shimmer: sharedSweep
        }
    }

    Flickable {
        id: board
        width: root.w
        height: boardRow.implicitHeight
        implicitHeight: boardRow.implicitHeight
        visible: root.layout === AppLoadingSkeleton.Board
        contentWidth: boardRow.implicitWidth
        flickableDirection: Flickable.HorizontalFlick
        clip: true
        Row {
            id: boardRow
            spacing: 12
            SkeletonBoardColumn {
                shimmer: sharedSweep
                columnIndex: 0
                visible: board.visible
            }
            SkeletonBoardColumn {
                shimmer: sharedSweep
                columnIndex: 1
                visible: board.visible
            }
            SkeletonBoardColumn {
                shimmer: sharedSweep
                columnIndex: 2
                visible: board.visible
            }
            SkeletonBoardColumn {
                shimmer: sharedSweep
                columnIndex: 3
                visible: board.visible
            }
        }
    }

    Column {
        id: details
        width: root.w
        visible: root.layout === AppLoadingSkeleton.Details
        spacing: 20
        SkeletonBone {
            shimmer: sharedSweep
            height: 24
            borderRadius: 8
            width: root.w * 0.6
        }
        SkeletonInfoRow {
            width: root.w
            shimmer: sharedSweep
            showTrailing: root.w >= 260
        }
        SkeletonBone {
            shimmer: sharedSweep
            height: 14
            borderRadius: 4
            width: root.w * 0.95
        }
        SkeletonBone {
            shimmer: sharedSweep
            height: 14
            borderRadius: 4
            width: root.w * 0.95
        }
        SkeletonBone {
            shimmer: sharedSweep
            height: 14
            borderRadius: 4
            width: root.w * 0.95
        }
        SkeletonBone {
            shimmer: sharedSweep
            height: 14
            borderRadius: 4
            width: root.w * 0.55
        }
        SkeletonCard {
            width: root.w
            shimmer: sharedSweep
        }
    }

    Column {
        id: conversation
        width: root.w
        visible: root.layout === AppLoadingSkeleton.Conversation
        spacing: 24
        Item {
            visible: 0 < root.shownCount
            width: root.w
            height: turn0.height
            // Alternating sides like a dialogue: odd items at the end, narrower.
            SkeletonCard {
                id: turn0
                shimmer: sharedSweep
                width: root.w * 0.68
                anchors.left: parent.left
            }
        }
        Item {
            visible: 1 < root.shownCount
            width: root.w
            height: turn1.height
            // Alternating sides like a dialogue: odd items at the end, narrower.
            SkeletonCard {
                id: turn1
                shimmer: sharedSweep
                width: root.w * 0.48
                anchors.right: parent.right
            }
        }
        Item {
            visible: 2 < root.shownCount
            width: root.w
            height: turn2.height
            // Alternating sides like a dialogue: odd items at the end, narrower.
            SkeletonCard {
                id: turn2
                shimmer: sharedSweep
                width: root.w * 0.68
                anchors.left: parent.left
            }
        }
        Item {
            visible: 3 < root.shownCount
            width: root.w
            height: turn3.height
            // Alternating sides like a dialogue: odd items at the end, narrower.
            SkeletonCard {
                id: turn3
                shimmer: sharedSweep
                width: root.w * 0.48
                anchors.right: parent.right
            }
        }
        Item {
            visible: 4 < root.shownCount
            width: root.w
            height: turn4.height
            // Alternating sides like a dialogue: odd items at the end, narrower.
            SkeletonCard {
                id: turn4
                shimmer: sharedSweep
                width: root.w * 0.68
                anchors.left: parent.left
            }
        }
        Item {
            visible: 5 < root.shownCount
            width: root.w
            height: turn5.height
            // Alternating sides like a dialogue: odd items at the end, narrower.
            SkeletonCard {
                id: turn5
                shimmer: sharedSweep
                width: root.w * 0.48
                anchors.right: parent.right
            }
        }
        Item {
            visible: 6 < root.shownCount
            width: root.w
            height: turn6.height
            // Alternating sides like a dialogue: odd items at the end, narrower.
            SkeletonCard {
                id: turn6
                shimmer: sharedSweep
                width: root.w * 0.68
                anchors.left: parent.left
            }
        }
        Item {
            visible: 7 < root.shownCount
            width: root.w
            height: turn7.height
            // Alternating sides like a dialogue: odd items at the end, narrower.
            SkeletonCard {
                id: turn7
                shimmer: sharedSweep
                width: root.w * 0.48
                anchors.right: parent.right
            }
        }
    }
}
