pragma ComponentBehavior: Bound
import QtQuick
import Vesk.UiKit

// The loading shapes of a management tab: three labelled fields (the last a text area) for
// the settings, a toolbar and three member rows for the members.
Item {
    id: root

    property bool members: false

    SkeletonShimmer {
        id: sweep
    }

    Column {
        x: 20
        y: 12
        width: parent.width - 40
        spacing: 14
        visible: !root.members

        Repeater {
            model: 3
            Column {
                required property int index
                width: parent.width
                spacing: 6
                SkeletonBone {
                    shimmer: sweep
                    width: 90
                    height: 10
                }
                SkeletonBone {
                    shimmer: sweep
                    width: parent.width
                    height: parent.index === 2 ? 76 : 36
                    borderRadius: 10
                }
            }
        }
    }

    Column {
        x: 20
        y: 12
        width: parent.width - 40
        spacing: 14
        visible: root.members

        Item {
            width: parent.width
            height: 32
            SkeletonBone {
                shimmer: sweep
                width: 120
                height: 12
                anchors.verticalCenter: parent.verticalCenter
            }
            SkeletonBone {
                shimmer: sweep
                anchors.right: parent.right
                width: 200
                height: 32
                borderRadius: 16
            }
        }
        Rectangle {
            width: parent.width
            height: 3 * 60
            radius: 16
            color: "transparent"
            border.width: 1
            border.color: AppColors.border
            Column {
                width: parent.width
                Repeater {
                    model: 3
                    Item {
                        width: parent.width
                        height: 60
                        SkeletonBone {
                            id: face
                            shimmer: sweep
                            x: 16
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
                                width: 140
                                height: 10
                            }
                            SkeletonBone {
                                shimmer: sweep
                                width: 90
                                height: 8
                            }
                        }
                        SkeletonBone {
                            shimmer: sweep
                            anchors.right: parent.right
                            anchors.rightMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            width: 60
                            height: 22
                            borderRadius: 11
                        }
                    }
                }
            }
        }
    }
}
