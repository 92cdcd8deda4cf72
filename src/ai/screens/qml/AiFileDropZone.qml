import QtQuick
import Vesk.UiKit

// Wraps a page's content and takes files dragged over it: while they hover, the content is
// blurred under a tint with a card in the middle; a drop hands the dropped files' addresses to
// `filesDropped` (none: nothing is called). Disabled, it shows the content alone.
Item {
    id: root

    default property alias content: source.data
    // Item.enabled would disable the content too.
    property bool dropEnabled: true
    readonly property bool isDragging: drop.containsDrag && root.dropEnabled

    signal filesDropped(var urls)

    Item {
        id: source
        anchors.fill: parent
    }

    DropArea {
        id: drop
        objectName: "aiFileDropArea"
        anchors.fill: parent
        enabled: root.dropEnabled
        keys: ["text/uri-list"]
        onDropped: event => {
            if (event.hasUrls && event.urls.length > 0) {
                event.acceptProposedAction();
                root.filesDropped(event.urls);
            }
        }
    }

    Item {
        id: overlay
        objectName: "aiFileDropOverlay"
        anchors.fill: parent
        visible: opacity > 0
        opacity: root.isDragging ? 1 : 0
        scale: root.isDragging ? 1 : 0.97
        Behavior on opacity  {
            NumberAnimation {
                duration: 150
            }
        }
        Behavior on scale  {
            NumberAnimation {
                duration: 150
                easing.type: Easing.BezierSpline
                easing.bezierCurve: AppMotion.easeOut
            }
        }

        // The content drawn at a sixth of its resolution and smoothed back up: the blur the
        // software renderer can draw.
        ShaderEffectSource {
            anchors.fill: parent
            sourceItem: overlay.visible ? source : null
            textureSize.width: Math.max(1, Math.ceil(width / 6))
            textureSize.height: Math.max(1, Math.ceil(height / 6))
            smooth: true
            live: true
        }
        Rectangle {
            anchors.fill: parent
            color: AppColors.surface80
        }

        Rectangle {
            id: card
            objectName: "aiFileDropCard"
            anchors.centerIn: parent
            width: Math.min(420, parent.width - 48)
            height: Math.max(180, cardColumn.implicitHeight + 56)
            radius: 24
            color: Qt.rgba(AppColors.card.r, AppColors.card.g, AppColors.card.b, 0.95)
            border.width: 2
            border.color: AppColors.primary80

            AppShadow {
                anchors.fill: parent
                z: -1
                radius: 24
                blur: 36
                color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.2)
            }

            Column {
                id: cardColumn
                anchors.centerIn: parent
                width: parent.width - 64
                spacing: 14
                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 56
                    height: 56
                    radius: 28
                    color: AppColors.primary12
                    AppIcon {
                        anchors.centerIn: parent
                        asset: "assets/icons/common/attach_outline.svg"
                        size: 28
                        color: AppColors.primary
                    }
                }
                AppText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTrId("ai.attachments.drop_files_title")
                    fontSize: 18
                    weight: 700
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                AppText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTrId("ai.attachments.drop_files_subtitle")
                    fontSize: 14
                    weight: 500
                    color: AppColors.text60
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }
    }
}
