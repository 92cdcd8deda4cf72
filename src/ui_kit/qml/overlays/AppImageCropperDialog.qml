import QtQuick
import QtQuick.Controls.Basic
import Vesk.Core
import Vesk.UiKit

// The cropper for a picked avatar or logo: the picture in a 220 × 220 frame that the wheel
// zooms (about the pointer) and a drag pans, and a zoom slider from 1 to 4 under it that
// follows the gestures. Save closes with the frame's region as an image, or with null when
// the bytes were no picture.
AppDialog {
    id: root

    // The picture: bytes, or a local file (read and decoded off the window's thread).
    property var imageData: null
    property url source
    // What Save does with the frame: a function of the cropper state that starts the crop;
    // the state's non-empty answer (cropFinished) closes the dialog with it, while an empty
    // one keeps the dialog open (a failed crop). Without one, Save closes with the frame's
    // region as an image.
    property var cropAction: null
    readonly property ImageCropperState cropper: cropperState

    signal cropFailed

    width: 300

    ImageCropperState {
        id: cropperState
        imageData: root.imageData
        source: root.source
        onCropFinished: answer => {
            if (typeof root.cropAction !== "function")
                root.finish(answer ? answer : null);
            else if (answer)
                root.finish(answer);
            else
                root.cropFailed();
        }
    }

    onClosed: cropperState.release()

    // A child rather than contentItem, which is deferred and would refuse the ids inside.
    Column {
        width: parent.width
        // A pop-up lives in the window's overlay, outside its opener's mirroring.
        LayoutMirroring.enabled: I18n.rightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: 16

        AppText {
            width: parent.width
            text: qsTrId("media.crop_image")
            fontSize: 16
            weight: 700
        }

        Rectangle {
            objectName: "cropArea"
            anchors.horizontalCenter: parent.horizontalCenter
            width: cropperState.frameSize
            height: cropperState.frameSize
            color: AppColors.surface
            clip: true

            CropPictureItem {
                width: parent.width
                height: parent.height
                cropper: cropperState
                transform: Matrix4x4 {
                    matrix: cropperState.transform
                }
            }

            WheelHandler {
                acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
                target: null
                // One notch (120) zooms by a tenth.
                onWheel: event => cropperState.zoomAt(Math.pow(1.1, event.angleDelta.y / 120), point.position)
            }
            DragHandler {
                target: null
                property vector2d panned: Qt.vector2d(0, 0)
                onActiveChanged: panned = Qt.vector2d(0, 0)
                onTranslationChanged: {
                    cropperState.panBy(Qt.point(translation.x - panned.x, translation.y - panned.y));
                    panned = translation;
                }
            }
        }

        Slider {
            id: zoomSlider
            objectName: "zoomSlider"
            width: parent.width
            from: cropperState.minZoom
            to: cropperState.maxZoom
            value: cropperState.zoom
            onMoved: cropperState.setZoomFromSlider(value)
            background: Rectangle {
                x: zoomSlider.leftPadding
                y: zoomSlider.topPadding + zoomSlider.availableHeight / 2 - height / 2
                width: zoomSlider.availableWidth
                height: 4
                radius: 2
                color: AppColors.text8
                Rectangle {
                    x: zoomSlider.mirrored ? parent.width - width : 0
                    width: zoomSlider.position * parent.width
                    height: parent.height
                    radius: 2
                    color: AppColors.primary
                }
            }
            handle: Rectangle {
                x: zoomSlider.leftPadding + zoomSlider.visualPosition * (zoomSlider.availableWidth - width)
                y: zoomSlider.topPadding + zoomSlider.availableHeight / 2 - height / 2
                width: 16
                height: 16
                radius: 8
                color: AppColors.card
                border.width: 2
                border.color: AppColors.primary
            }
        }

        Row {
            anchors.right: parent.right
            spacing: 8
            AppButton {
                objectName: "cancelButton"
                label: qsTrId("common.cancel")
                variant: AppButtonLook.Outline
                pressAction: function () {
                    root.finish(null);
                }
            }
            AppButton {
                objectName: "saveButton"
                label: qsTrId("common.save")
                isLoading: cropperState.isSaving
                pressAction: function () {
                    if (cropperState.isSaving)
                        return;
                    if (!cropperState.hasSourceImage) {
                        root.finish(null);
                        return;
                    }
                    if (typeof root.cropAction !== "function") {
                        cropperState.startCrop();
                        return;
                    }
                    const action = root.cropAction;
                    action(cropperState);
                }
            }
        }
    }
}
