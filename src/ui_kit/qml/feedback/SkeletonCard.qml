import QtQuick
import Vesk.UiKit

// A skeleton's card: three lines on the surface colour.
Rectangle {
    id: root

    property SkeletonShimmer shimmer: null

    implicitHeight: lines.implicitHeight + 32
    radius: 16
    color: AppColors.surface
    border.width: 1
    border.color: AppColors.border

    Column {
        id: lines
        anchors.fill: parent
        anchors.margins: 16
        spacing: 14
        SkeletonBone {
            shimmer: root.shimmer
            height: 16
            borderRadius: 4
            width: parent.width * 0.7
        }
        SkeletonBone {
            shimmer: root.shimmer
            height: 12
            borderRadius: 4
            width: parent.width
        }
        SkeletonBone {
            shimmer: root.shimmer
            height: 10
            borderRadius: 4
            width: parent.width * 0.4
        }
    }
}
