pragma ComponentBehavior: Bound
import QtQuick
import Vesk.UiKit

// A column of the board skeleton: its header and two or three task cards.
Rectangle {
    id: root

    property SkeletonShimmer shimmer: null
    property int columnIndex: 0

    width: 248
    implicitHeight: content.implicitHeight + 12
    radius: 16
    color: AppColors.card
    border.width: 1
    border.color: AppColors.border

    Column {
        id: content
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
                    SkeletonBone {
                        shimmer: root.shimmer
                        circle: true
                        width: 20
                        height: 20
                    }
                    SkeletonBone {
                        shimmer: root.shimmer
                        width: [75, 60, 85, 70][root.columnIndex % 4]
                        height: 14
                        borderRadius: 4
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                Row {
                    spacing: 6
                    anchors.right: parent.right
                    Repeater {
                        model: 2
                        SkeletonBone {
                            shimmer: root.shimmer
                            circle: true
                            width: 22
                            height: 22
                        }
                    }
                }
            }
            SkeletonBone {
                shimmer: root.shimmer
                width: parent.width - 16
                height: 4
                borderRadius: 2
            }
        }
        // The third card only in every other column, so the columns differ in height.
        Repeater {
            model: root.columnIndex % 2 === 0 ? 3 : 2
            SkeletonTaskCard {
                required property int index
                shimmer: root.shimmer
                taskIndex: index
                // The column by its id: a delegate has no parent yet while it is made.
                width: content.width
            }
        }
    }
}
