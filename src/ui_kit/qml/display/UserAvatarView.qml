import QtQuick
import Vesk.UiKit

// A person's round avatar: the picture when one is known (drawn as AvatarImages decides),
// otherwise the first letter on the gradient of the name's colour; optionally with an online
// dot. Without a tap action of its own, a tap can open the picture's preview. It takes taps
// only when one of the two applies; a hint alone leaves them to what lies under it.
Item {
    id: root

    property string imageUrl: ""
    property real size: 40
    property string name: ""
    property string fallbackName: ""
    // Picks the colour instead of the name when set (a person id, a room id).
    property string colorSeed: ""
    property color borderColor: AppColors.border
    property real borderWidth: 0
    property bool online: false
    // The colour around the avatar, which rounds the picture.
    property color maskColor: AppColors.card
    property string tooltip: ""
    property var tapAction: null
    // A tap opens the picture preview (titled `previewTitle`, else the name).
    property bool previewEnabled: false
    property string previewTitle: ""

    readonly property string seed: colorSeed.trim() !== "" ? colorSeed : (name.trim() !== "" ? name : fallbackName.trim())
    readonly property var gradientColors: AppAvatarLook.gradientForName(seed)
    // Decided again when the server turns out to have no picture at a network address.
    readonly property avatarPicture picture: AvatarImages.avatarImage(imageUrl, size, false, AppColors.text, AvatarImages.missingPictures)
    readonly property avatarPreview tapRule: AvatarImages.previewFor(imageUrl, previewEnabled, typeof tapAction === "function", previewTitle, name, tooltip)
    readonly property bool pictureShown: content.shown
    readonly property bool hovering: hover.hovered
    readonly property string shownTooltip: tapRule.defaultTooltip ? qsTrId("user_profile.preview_avatar_tooltip") : tapRule.tooltip

    signal clicked

    function openPreview() {
        if (!AvatarImages.previewDialog)
            return null;
        return AppDialogs.showUniqueDialog(AvatarImages.previewDialog, root, "image_preview", true, {
                "imageUrl": root.tapRule.address,
                "title": root.tapRule.defaultTitle ? qsTrId("user_profile.default_title") : root.tapRule.title,
                "subtitle": qsTrId("user_profile.view_avatar_subtitle")
            });
    }

    implicitWidth: size
    implicitHeight: size

    // An opaque card circle under the gradient, so that its translucent top shows the card.
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: AppColors.card
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        visible: !root.pictureShown
        gradient: Gradient {
            GradientStop {
                position: 0
                color: root.gradientColors.top
            }
            GradientStop {
                position: 1
                color: root.gradientColors.bottom
            }
        }
    }

    AppText {
        objectName: "letter"
        anchors.centerIn: parent
        visible: !root.pictureShown
        width: root.size
        // Translated here, so that the letter follows a language switch.
        text: AppAvatarLook.initial(root.name, qsTrId("shell.initial_avatar_letter"))
        fontSize: root.size > 28 ? 14 : 10
        weight: 700
        color: "white"
        horizontalAlignment: Text.AlignHCenter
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
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        visible: root.borderWidth > 0
        border.width: root.borderWidth
        border.color: root.borderColor
    }

    // The online dot sits at the bottom-right corner in every language: it is not mirrored.
    Rectangle {
        readonly property real diameter: AppAvatarLook.onlineDotSize(root.size)
        objectName: "onlineDot"
        LayoutMirroring.enabled: false
        visible: root.online
        width: diameter
        height: diameter
        radius: diameter / 2
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        color: AppColors.success
        border.color: AppColors.card
        border.width: AppAvatarLook.onlineBorderWidth(root.size)
    }

    // Hover for the hint; it takes no press.
    HoverHandler {
        id: hover
    }

    MouseArea {
        anchors.fill: parent
        enabled: root.tapRule.tappable
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            if (typeof root.tapAction === "function") {
                {
                    const action = root.tapAction;
                    action();
                }
                root.clicked();
            } else if (root.tapRule.opensPreview) {
                root.openPreview();
            }
        }
    }

    AppShortcutTooltip {
        message: root.shownTooltip
        shown: hover.hovered
    }
}
