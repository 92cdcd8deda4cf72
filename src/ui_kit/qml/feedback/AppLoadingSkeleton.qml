pragma ComponentBehavior: Bound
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

    // Each layout makes its placeholders only while it is the one shown and can be seen.
    SkeletonShimmer {
        id: sharedSweep
        motionEnabled: root.motionEnabled
    }

    Column {
        id: rows
        width: root.w
        visible: root.layout === AppLoadingSkeleton.Rows
        spacing: 12
        Repeater {
            model: rows.visible ? root.shownCount : 0
            SkeletonInfoRow {
                width: root.w
                shimmer: sharedSweep
                showTrailing: root.w >= 260
            }
        }
    }

    Column {
        id: cards
        width: root.w
        visible: root.layout === AppLoadingSkeleton.Cards
        spacing: 12
        Repeater {
            model: cards.visible ? root.shownCount : 0
            SkeletonCard {
                width: root.w
                shimmer: sharedSweep
            }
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
        Repeater {
            model: grid.visible ? root.shownCount : 0
            SkeletonCard {
                width: root.cellWidth
                height: 124
                shimmer: sharedSweep
            }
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
            Repeater {
                model: board.visible ? 4 : 0
                SkeletonBoardColumn {
                    required property int index
                    shimmer: sharedSweep
                    columnIndex: index
                }
            }
        }
    }

    Column {
        id: details
        width: root.w
        visible: root.layout === AppLoadingSkeleton.Details
        Repeater {
            model: details.visible ? 1 : 0
            Column {
                width: root.w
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
                Repeater {
                    model: 3
                    SkeletonBone {
                        shimmer: sharedSweep
                        height: 14
                        borderRadius: 4
                        width: root.w * 0.95
                    }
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
        }
    }

    Column {
        id: conversation
        width: root.w
        visible: root.layout === AppLoadingSkeleton.Conversation
        spacing: 24
        Repeater {
            model: conversation.visible ? root.shownCount : 0
            Item {
                id: turn
                required property int index
                readonly property bool atEnd: index % 2 === 1
                width: root.w
                height: bubble.height
                // Alternating sides like a dialogue: odd items at the end, narrower.
                SkeletonCard {
                    id: bubble
                    shimmer: sharedSweep
                    width: root.w * (turn.atEnd ? 0.48 : 0.68)
                    anchors.left: turn.atEnd ? undefined : parent.left
                    anchors.right: turn.atEnd ? parent.right : undefined
                }
            }
        }
    }
}
