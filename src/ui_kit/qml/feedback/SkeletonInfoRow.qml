import QtQuick
import Vesk.UiKit

// A skeleton's list row: a round picture, two lines and, when there is room, a short bone at
// the end.
Item {
    id: root

    property SkeletonShimmer shimmer: null
    property bool showTrailing: true

    implicitHeight: 36 + 16

    SkeletonBone {
        id: avatar
        shimmer: root.shimmer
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
        SkeletonBone {
            shimmer: root.shimmer
            height: 14
            borderRadius: 4
            width: parent.width * 0.6
        }
        SkeletonBone {
            shimmer: root.shimmer
            height: 10
            borderRadius: 4
            width: parent.width * 0.85
        }
    }
    SkeletonBone {
        id: trailing
        shimmer: root.shimmer
        visible: root.showTrailing
        width: 32
        height: 10
        borderRadius: 4
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
    }
}
