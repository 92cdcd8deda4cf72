import QtQuick
import Vesk.UiKit

// The icon of an attachment file: by what is known of it (video, audio), else by its name's
// extension.
AppIcon {
    property string fileName: ""
    property bool isVideo: false
    property bool isAudio: false

    size: 20
    asset: AppIcons.fileTypeIcon(fileName, isVideo, isAudio)
}
