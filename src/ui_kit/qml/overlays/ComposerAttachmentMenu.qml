import QtQuick
import Vesk.Core
import Vesk.UiKit

// The menu of a composer's add-attachment button: a picture, a file, and where project
// mentions are allowed a project. Each entry asks to close the menu first, then reports the
// choice. The
// card fades and scales in from its start corner (the bottom one when it opens upward); its
// rows follow one after another.
Item {
    id: root

    property bool showProjectItem: false
    property bool opensUpward: false

    signal projectChosen
    signal imageChosen
    signal fileChosen
    signal closeRequested

    // It is a pop-up's content, outside the mirrored tree of the composer that opens it.
    LayoutMirroring.enabled: I18n.rightToLeft
    LayoutMirroring.childrenInherit: true
    implicitWidth: 200
    implicitHeight: panel.implicitHeight
    width: implicitWidth
    height: implicitHeight
    opacity: 0
    scale: 0.95
    transformOrigin: root.opensUpward ? (root.LayoutMirroring.enabled ? Item.BottomRight : Item.BottomLeft) : (root.LayoutMirroring.enabled ? Item.TopRight : Item.TopLeft)

    ParallelAnimation {
        running: true
        NumberAnimation {
            target: root
            property: "scale"
            to: 1
            duration: 180
            easing.type: Easing.BezierSpline
            easing.bezierCurve: AppMotion.easeOutCubic
        }
        NumberAnimation {
            target: root
            property: "opacity"
            to: 1
            duration: 180
            easing.type: Easing.BezierSpline
            easing.bezierCurve: AppMotion.easeOut
        }
    }

    component Entry: AppDropdownItem {
        id: entry
        property string icon: ""
        property int delay: 0
        // The icon reaches its row by id: Qt 6.4's Loader refuses components bound to their
        // file, the form that would let qmllint see it.
        // qmllint disable unqualified
        leading: Component {
            AppIcon {
                asset: entry.icon
                size: 14
                color: AppColors.text
            }
        }
        opacity: 0
        transform: Translate {
            id: slide
            y: entry.height * 0.04
        }
        SequentialAnimation {
            running: true
            PauseAnimation {
                duration: entry.delay
            }
            ParallelAnimation {
                NumberAnimation {
                    target: entry
                    property: "opacity"
                    to: 1
                    duration: 120
                }
                NumberAnimation {
                    target: slide
                    property: "y"
                    to: 0
                    duration: 120
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: AppMotion.easeOutCubic
                }
            }
        }
    }

    AppShadow {
        readonly property var shadow: AppColors.cardShadow()
        anchors.fill: panel
        radius: 16
        blur: shadow.blurRadius
        offsetX: shadow.offsetX
        offsetY: shadow.offsetY
        color: shadow.color
    }
    Rectangle {
        id: panel
        width: root.width
        implicitHeight: groups.implicitHeight + 16
        height: implicitHeight
        radius: 16
        color: AppColors.card
        border.width: 1
        border.color: AppColors.border

        Column {
            id: groups
            x: 8
            y: 8
            width: parent.width - 16
            spacing: 12

            Column {
                width: parent.width
                spacing: 4
                Entry {
                    objectName: "attachImageEntry"
                    width: parent.width
                    label: qsTrId("ai.attachments.image")
                    icon: "assets/icons/common/image_2_outline.svg"
                    delay: 0
                    tapAction: () => {
                        root.closeRequested();
                        root.imageChosen();
                    }
                }
                Entry {
                    objectName: "attachFileEntry"
                    width: parent.width
                    label: qsTrId("ai.attachments.file")
                    icon: "assets/icons/common/attach_outline.svg"
                    delay: 25
                    tapAction: () => {
                        root.closeRequested();
                        root.fileChosen();
                    }
                }
            }
            Column {
                width: parent.width
                visible: root.showProjectItem
                spacing: 12
                AppDivider {
                    width: parent.width
                }
                Entry {
                    objectName: "attachProjectEntry"
                    width: parent.width
                    label: qsTrId("ai.attachments.project")
                    icon: "assets/icons/common/folder_file_outline.svg"
                    delay: 50
                    tapAction: () => {
                        root.closeRequested();
                        root.projectChosen();
                    }
                }
            }
        }
    }
}
