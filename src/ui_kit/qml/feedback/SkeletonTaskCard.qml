import QtQuick
import Vesk.UiKit

// A task card of the board skeleton; the cards of a column differ a little by position.
Rectangle {
    id: root

    property SkeletonShimmer shimmer: null
    property int taskIndex: 0

    implicitHeight: lines.implicitHeight + 24
    radius: 12
    color: AppColors.surface
    border.width: 1
    border.color: AppColors.border

    Column {
        id: lines
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10
        Item {
            width: parent.width
            height: 18
            SkeletonBone {
                shimmer: root.shimmer
                width: root.taskIndex % 2 === 1 ? 42 : 56
                height: 18
                borderRadius: 4
            }
            SkeletonBone {
                shimmer: root.shimmer
                circle: true
                width: 16
                height: 16
                anchors.right: parent.right
            }
        }
        Row {
            spacing: 8
            width: parent.width
            SkeletonBone {
                shimmer: root.shimmer
                width: 16
                height: 16
                borderRadius: 4
            }
            SkeletonBone {
                shimmer: root.shimmer
                width: parent.width - 24
                height: 12
                borderRadius: 4
            }
        }
        SkeletonBone {
            shimmer: root.shimmer
            visible: root.taskIndex !== 1
            width: root.taskIndex === 0 ? 100 : 70
            height: 10
            borderRadius: 4
        }
        Item {
            width: parent.width
            height: 20
            SkeletonBone {
                shimmer: root.shimmer
                circle: true
                width: 20
                height: 20
            }
            SkeletonBone {
                shimmer: root.shimmer
                width: 44
                height: 10
                borderRadius: 4
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
