import QtQuick
import Vesk.Media
import Vesk.UiKit

// One attachment of a message, letter or task: a media tile for pictures and videos, a file
// row for everything else (and for all when `asFileRow`). Opening leads to the image preview,
// the audio and video preview or the file's default program.
Item {
    id: root

    // The attachment as the wire writes it.
    property var attachment: ({})
    property bool isOwnMessage: false
    property var foregroundColor: undefined
    property bool inGrid: false
    property bool asFileRow: false

    readonly property AttachmentViewState viewState: attachmentState

    readonly property Item shown: attachmentState.presentation.showsTile ? tile : fileRow

    // A tile on a line of its own shrinks, keeping its shape, to the width it is given.
    readonly property real tileScale: !inGrid && width > 0 && tile.implicitWidth > width ? width / tile.implicitWidth : 1

    implicitWidth: shown.implicitWidth
    implicitHeight: (shown === tile ? tile.implicitHeight * tileScale : shown.implicitHeight) + (inGrid ? 0 : 2)

    AttachmentViewState {
        id: attachmentState
        attachment: root.attachment
        asFileRow: root.asFileRow
        onOpenImagePreview: (title, subtitle, imageBytes) => AppDialogs.showUniqueDialog(imagePreview, root, "image_preview", true, {
                    "title": title,
                    "subtitle": subtitle,
                    "imageBytes": imageBytes
                })
        onOpenMediaPreview: (filePath, title, isVideo) => AppDialogs.showUniqueDialog(mediaPreview, root, "media-preview", true, {
                    "filePath": filePath,
                    "title": title,
                    "isVideo": isVideo
                })
        onOpenedFile: ok => {
            if (!ok)
                AppToasts.showTranslated("chat.open_failed", ColorRole.Error);
        }
    }

    Component {
        id: imagePreview
        AppImagePreviewDialog {
        }
    }
    Component {
        id: mediaPreview
        AppMediaPreviewDialog {
        }
    }
    AttachmentMediaTile {
        id: tile
        visible: attachmentState.presentation.showsTile
        y: root.inGrid ? 0 : 1
        width: root.inGrid ? root.width : implicitWidth * root.tileScale
        height: root.inGrid ? root.height : implicitHeight * root.tileScale
        viewState: attachmentState
        isOwnMessage: root.isOwnMessage
        foregroundColor: root.foregroundColor
        inGrid: root.inGrid
    }
    AttachmentFileRow {
        id: fileRow
        visible: !attachmentState.presentation.showsTile
        y: 1
        // Never wider than the place the view is given (a bubble's width).
        width: root.width > 0 ? Math.min(implicitWidth, root.width) : implicitWidth
        viewState: attachmentState
        isOwnMessage: root.isOwnMessage
        foregroundColor: root.foregroundColor
    }
}
