pragma ComponentBehavior: Bound
import QtQuick
import Vesk.UiKit

// The plans tab's loading shapes: the summary card, the cycle pill and three plan cards.
Item {
    id: root

    SkeletonShimmer {
        id: sweep
    }

    Column {
        x: 20
        y: 12
        width: root.width - 40
        spacing: 14

        SkeletonBone {
            shimmer: sweep
            width: parent.width
            height: 150
            borderRadius: 16
        }
        SkeletonBone {
            shimmer: sweep
            anchors.horizontalCenter: parent.horizontalCenter
            width: 220
            height: 32
            borderRadius: 16
        }
        Row {
            width: parent.width
            spacing: 12
            Repeater {
                model: 3
                SkeletonBone {
                    shimmer: sweep
                    width: (parent.width - 24) / 3
                    height: 260
                    borderRadius: 16
                }
            }
        }
    }
}
