import QtQuick
import QtQuick.Dialogs
import Vesk.Media
import Vesk.UiKit

// Picks one picture file (png, jpg, jpeg, webp; never an SVG) and frames it in the cropper;
// answers a PNG or JPEG data address of the square, at most 512 pixels on a side, or null.
// Used for the user's avatar and workspace logos; place one in the view that asks.
Item {
    id: root

    property var pending: null

    // Calls `onResult` with the data address, or null when nothing was chosen.
    function pickAvatarImage(onResult) {
        pending = onResult;
        fileDialog.pick();
    }

    // Opens the cropper for a picture file or its bytes; a second call while one is open
    // answers null at once.
    function showImageCropperDialog(picture, onResult) {
        const properties = picture instanceof ArrayBuffer ? {
            "imageData": picture
        } : {
            "source": picture
        };
        const dialog = AppDialogs.showUniqueDialog(cropper, root, "image_cropper", true, properties, result => onResult(result ? result : null));
        if (!dialog)
            onResult(null);
    }

    function answer(value) {
        const callback = pending;
        pending = null;
        if (typeof callback === "function")
            callback(value);
    }

    visible: false

    Component {
        id: cropper
        AppImageCropperDialog {
            cropAction: state => AvatarCrop.save(state, 512)
            onCropFailed: AppToasts.showTranslated("image_cropper.error", ColorRole.Error)
        }
    }

    AppFileDialog {
        id: fileDialog
        objectName: "avatarFileDialog"
        fileMode: FileDialog.OpenFile
        extensions: ["png", "jpg", "jpeg", "webp"]
        filterKey: "file_dialog.filter_images"
        onRejected: root.answer(null)
        onAccepted: {
            if (!AvatarCrop.isPickableImage(selectedFile)) {
                root.answer(null);
                return;
            }
            root.showImageCropperDialog(selectedFile, result => root.answer(result));
        }
    }
}
