import QtQuick
import QtQuick.Dialogs
import Vesk.Core
import Vesk.Media
import Vesk.UiKit

// The full-size picture viewer: the best picture at hand at once, the full-resolution one
// fetched behind it with a percentage ring, wheel zoom and drag, and a context menu to copy
// or save the picture. Escape or the close button closes it.
AppDialog {
    id: root

    property string imageUrl: ""
    property var imageBytes: null
    property string title: ""
    property string subtitle: ""

    readonly property ImagePreviewState previewState: preview
    readonly property real areaHeight: Math.max(240, Math.min(500, (parent ? parent.height : 720) - 220))

    width: Math.min((parent ? parent.width : 728) - 48, 680)
    // A popup sizes itself by its content only when that is a single item; the save dialog is
    // an item beside the column, so the column's height is given here.
    contentHeight: card.implicitHeight
    padding: 20

    ImagePreviewState {
        id: preview
        imageUrl: root.imageUrl
        imageBytes: root.imageBytes ? root.imageBytes : ""
        title: root.title
    }

    Component {
        id: menu
        ImagePreviewMenu {
            copyAction: function () {
                preview.copyImage();
            }
            saveAction: function () {
                saveDialog.pick(MediaFormats.suggestedSaveFile(preview.defaultFileName()));
            }
        }
    }

    AppFileDialog {
        id: saveDialog
        objectName: "imageSaveDialog"
        titleKey: "image_preview.save_dialog_title"
        fileMode: FileDialog.SaveFile
        onAccepted: preview.saveTo(selectedFile)
    }

    Connections {
        target: preview
        function onSaveFinished(saved) {
            if (saved)
                AppToasts.showTranslated("image_preview.saved_success", ColorRole.Success);
            else
                AppToasts.showTranslated("image_preview.save_failed", ColorRole.Error);
        }
        function onCopyFinished(copied) {
            if (copied)
                AppToasts.showTranslated("image_preview.copied_success", ColorRole.Success);
            else
                AppToasts.showTranslated("image_preview.copy_failed", ColorRole.Error);
        }
    }

    Column {
        id: card
        width: parent.width
        spacing: 16
        LayoutMirroring.enabled: I18n.rightToLeft
        LayoutMirroring.childrenInherit: true

        Item {
            width: parent.width
            height: 40
            AppIcon {
                id: headerIcon
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                asset: "assets/icons/common/image_2_outline.svg"
                size: 20
                color: AppColors.text
            }
            Column {
                anchors.left: headerIcon.right
                anchors.leftMargin: 12
                anchors.right: closeButton.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                AppText {
                    width: parent.width
                    text: root.title
                    fontSize: 14
                    weight: 700
                    elide: Text.ElideRight
                }
                AppText {
                    width: parent.width
                    text: root.subtitle !== "" ? root.subtitle : qsTrId("image_preview.subtitle")
                    fontSize: 12
                    color: AppColors.text60
                    elide: Text.ElideRight
                }
            }
            AppIconButton {
                id: closeButton
                objectName: "image_preview_close_button"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                size: 28
                iconSize: 14
                pressAction: function () {
                    root.close();
                }
            }
        }

        Rectangle {
            id: area
            objectName: "pictureArea"
            width: parent.width
            height: root.areaHeight
            radius: 16
            color: AppColors.text8
            border.width: 1
            border.color: AppColors.border
            clip: true

            Image {
                id: picture
                objectName: "previewPicture"
                readonly property size fitted: sourceSize.width > 0 ? Qt.size(Math.min(area.width, area.height * sourceSize.width / sourceSize.height), Math.min(area.height, area.width * sourceSize.height / sourceSize.width)) : Qt.size(0, 0)
                anchors.centerIn: parent
                width: fitted.width
                height: fitted.height
                source: preview.pictureSource
                fillMode: Image.PreserveAspectFit
                asynchronous: true
                cache: false
                smooth: true
                mipmap: true
                transform: [
                    Scale {
                        origin.x: picture.width / 2
                        origin.y: picture.height / 2
                        xScale: preview.scale
                        yScale: preview.scale
                    },
                    Translate {
                        x: preview.offset.x
                        y: preview.offset.y
                    }
                ]
            }

            Column {
                anchors.centerIn: parent
                spacing: 8
                visible: preview.showsError || (picture.status === Image.Error && !preview.isLoadingFullImage)
                AppIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    asset: "assets/icons/common/image_close_outline.svg"
                    size: 40
                    color: AppColors.text60
                }
                AppText {
                    text: qsTrId("image_preview.error")
                    fontSize: 12
                    weight: 500
                    color: AppColors.text60
                }
            }

            Rectangle {
                objectName: "progressBadge"
                anchors.centerIn: parent
                visible: preview.isLoadingFullImage
                width: badgeColumn.implicitWidth + 36
                height: badgeColumn.implicitHeight + 28
                radius: 24
                color: AppColors.scrim
                border.width: 1
                border.color: AppColors.text8
                Column {
                    id: badgeColumn
                    anchors.centerIn: parent
                    spacing: 8
                    Item {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 72
                        height: 72
                        AttachmentProgressRing {
                            anchors.centerIn: parent
                            width: 64
                            height: 64
                            strokeWidth: 5
                            progress: preview.progress
                            color: AppColors.info
                            // literal colour: a light track on the dark badge in both themes
                            trackColor: Qt.rgba(1, 1, 1, 0.2)
                        }
                        AppText {
                            anchors.centerIn: parent
                            visible: preview.progress >= 0
                            text: LocaleDigits.localDigits(Math.floor(preview.progress * 100) + "%", I18n.language)
                            fontSize: 14
                            weight: 700
                            color: "white"
                        }
                        AppIcon {
                            anchors.centerIn: parent
                            visible: preview.progress < 0
                            asset: "assets/icons/common/arrow_down_outline.svg"
                            size: 24
                            color: "white"
                            opacity: 0.8
                        }
                    }
                    AppText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: qsTrId("image_preview.loading_hd")
                        fontSize: 10
                        weight: 500
                        color: "white"
                        opacity: 0.8
                    }
                }
            }

            WheelHandler {
                target: null
                acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
                onWheel: event => preview.zoomAt(Math.pow(1.1, event.angleDelta.y / 120), Qt.point(point.position.x - area.width / 2, point.position.y - area.height / 2), Qt.size(area.width, area.height), Qt.size(picture.width, picture.height))
            }
            DragHandler {
                target: null
                property vector2d panned: Qt.vector2d(0, 0)
                onActiveChanged: panned = Qt.vector2d(0, 0)
                onTranslationChanged: {
                    preview.panBy(Qt.point(translation.x - panned.x, translation.y - panned.y), Qt.size(area.width, area.height), Qt.size(picture.width, picture.height));
                    panned = translation;
                }
            }
            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: eventPoint => {
                    if (preview.takeContextMenu())
                        AppContextMenus.showAppContextMenu(area, menu, area.mapToGlobal(eventPoint.position.x, eventPoint.position.y));
                }
                onLongPressed: {
                    if (preview.takeContextMenu())
                        AppContextMenus.showAppContextMenu(area, menu, area.mapToGlobal(point.position.x, point.position.y));
                }
            }
        }
    }
}
