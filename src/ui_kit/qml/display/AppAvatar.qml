import QtQuick
import Vesk.UiKit

// The round or rounded avatar of a person or workspace in rows, menus and switchers: the
// picture when it loads, otherwise the first letter of the name. How a source is drawn
// (inline or data SVG, data picture, asset, network) is AvatarImages' decision.
Item {
    id: root

    property string source: ""
    property string name: ""
    property real size: 40
    property real cornerRadius: 999
    property bool soft: false
    property bool circle: false
    // The colour around the avatar, which rounds the picture's corners.
    property color maskColor: AppColors.card

    readonly property bool isCircle: AppAvatarLook.isCircle(size, cornerRadius, circle)
    // Decided again when the server turns out to have no picture at a network address.
    readonly property avatarPicture picture: AvatarImages.avatarImage(source, size, false, AppColors.text, AvatarImages.missingPictures)
    readonly property bool pictureShown: content.shown

    implicitWidth: size
    implicitHeight: size

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: root.isCircle ? width / 2 : root.cornerRadius
        color: root.soft ? AppColors.text8 : AppColors.card
        border.width: root.soft ? 0 : 1
        border.color: AppColors.border
    }

    AvatarPictureImage {
        id: content
        anchors.fill: parent
        picture: root.picture
    }

    AppRoundMask {
        anchors.fill: parent
        visible: root.pictureShown
        color: root.maskColor
        circle: root.isCircle
        radius: root.cornerRadius
    }

    // The frame's ring above the picture.
    Rectangle {
        anchors.fill: parent
        visible: root.pictureShown && !root.soft
        radius: frame.radius
        color: "transparent"
        border.width: 1
        border.color: AppColors.border
    }

    AppText {
        objectName: "letter"
        anchors.centerIn: parent
        anchors.verticalCenterOffset: root.size > 24 ? -1 : -0.5
        visible: !root.pictureShown
        width: root.size
        // Translated here, so that the letter follows a language switch.
        text: AppAvatarLook.initial(root.name, qsTrId("shell.initial_avatar_letter"))
        fontSize: AppAvatarLook.letterFontSize(root.size)
        lineHeightPx: fontSize
        weight: 700
        horizontalAlignment: Text.AlignHCenter
    }
}
