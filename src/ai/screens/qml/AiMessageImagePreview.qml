import QtQuick
import Vesk.Ai
import Vesk.Media
import Vesk.UiKit

// A picture of a prompt as a thumbnail: the whole picture in a box sized by its aspect, a
// shimmer while it loads and a picture icon when it cannot; hovering shows a zoom badge, a tap
// opens the full-size preview (and keeps the bubble from opening its menu).
Item {
    id: root

    property string url: ""
    property real aspect: 1.6
    property string name: ""
    property string sizeText: ""

    readonly property size box: AiMessageLooks.imagePreviewBox(root.aspect)
    readonly property bool hovered: mouse.containsMouse

    function openPreview() {
        AiMessageClickGuard.markInteraction();
        AppDialogs.showUniqueDialog(previewDialog, root, "ai_image_preview", true, {
                "imageUrl": root.url,
                "title": root.name,
                "subtitle": root.sizeText
            });
    }

    implicitWidth: box.width
    implicitHeight: box.height + 4

    Component {
        id: previewDialog
        AppImagePreviewDialog {
        }
    }

    Rectangle {
        id: frame
        objectName: "imagePreviewBox"
        y: 2
        width: root.box.width
        height: root.box.height
        radius: 8
        clip: true
        color: AppColors.withTone(AppColors.text, 6)

        Image {
            id: picture
            anchors.fill: parent
            source: root.url
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            smooth: true
            mipmap: true
        }
        SkeletonShimmer {
            anchors.fill: parent
            visible: picture.status === Image.Loading
        }
        AppIcon {
            anchors.centerIn: parent
            visible: picture.status === Image.Error || root.url === ""
            asset: "assets/icons/common/image_2_outline.svg"
            size: 24
            color: AppColors.text40
        }
        Rectangle {
            anchors.fill: parent
            opacity: root.hovered ? 1 : 0
            Behavior on opacity  {
                NumberAnimation {
                    duration: 150
                }
            }
            // literal colour: the design's black wash over a hovered picture
            color: Qt.rgba(0, 0, 0, 0.24)
            Rectangle {
                anchors.centerIn: parent
                width: 36
                height: 36
                radius: 18
                color: AppColors.card
                border.width: 1
                border.color: AppColors.border
                AppIcon {
                    anchors.centerIn: parent
                    asset: "assets/icons/common/zoom_in_outline.svg"
                    size: 16
                    color: AppColors.text
                }
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: "transparent"
            border.width: 1
            border.color: root.hovered ? AppColors.text40 : AppColors.border
            Behavior on border.color  {
                ColorAnimation {
                    duration: 150
                }
            }
        }
        MouseArea {
            id: mouse
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: root.openPreview()
        }
    }
}
