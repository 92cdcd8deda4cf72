pragma ComponentBehavior: Bound
import QtQuick
import Vesk.UiKit

// The wallet tab's loading shapes: the balance card, the history header and two rows.
Item {
    id: root

    SkeletonShimmer {
        id: sweep
    }

    Column {
        x: 20
        y: 12
        width: root.width - 40
        spacing: 16

        SkeletonBone {
            shimmer: sweep
            width: parent.width
            height: 96
            borderRadius: 16
        }
        Item {
            width: parent.width
            height: 28
            SkeletonBone {
                shimmer: sweep
                anchors.verticalCenter: parent.verticalCenter
                width: 120
                height: 12
            }
            SkeletonBone {
                shimmer: sweep
                anchors.right: parent.right
                width: 28
                height: 28
                borderRadius: 8
            }
        }
        Repeater {
            model: 2
            Item {
                width: parent.width
                height: 56
                SkeletonBone {
                    id: face
                    shimmer: sweep
                    anchors.verticalCenter: parent.verticalCenter
                    width: 36
                    height: 36
                    circle: true
                }
                Column {
                    anchors.left: face.right
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    SkeletonBone {
                        shimmer: sweep
                        width: 160
                        height: 10
                    }
                    SkeletonBone {
                        shimmer: sweep
                        width: 100
                        height: 8
                    }
                }
                SkeletonBone {
                    shimmer: sweep
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 90
                    height: 12
                }
            }
        }
    }
}
