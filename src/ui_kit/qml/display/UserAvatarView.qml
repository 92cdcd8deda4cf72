import QtQuick
import Vesk.UiKit

// A person's round avatar: the picture when one is known, otherwise the first letter on the
// gradient of the name's colour; optionally with an online dot.
Item {
    id: root

    property url imageUrl: ""
    property real size: 40
    property string name: ""
    property string fallbackName: ""
    property color borderColor: AppColors.border
    property real borderWidth: 0
    property bool online: false
    // The colour around the avatar, which rounds the picture.
    property color maskColor: AppColors.card
    property string tooltip: ""
    property var tapAction: null

    readonly property string seed: name.trim() !== "" ? name : fallbackName.trim()
    readonly property var gradientColors: AppAvatarLook.gradientForName(seed)
    readonly property bool pictureShown: picture.status === Image.Ready

    signal clicked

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
        anchors.centerIn: parent
        visible: !root.pictureShown
        width: root.size
        text: AppAvatarLook.initial(root.name)
        fontSize: root.size > 28 ? 14 : 10
        weight: 700
        color: "white"
        horizontalAlignment: Text.AlignHCenter
    }

    Image {
        id: picture
        anchors.fill: parent
        source: root.imageUrl
        sourceSize.width: AppAvatarLook.decodeSize(root.size)
        sourceSize.height: AppAvatarLook.decodeSize(root.size)
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        opacity: root.pictureShown ? 1 : 0
        Behavior on opacity  {
            NumberAnimation {
                duration: 120
            }
        }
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

    Rectangle {
        readonly property real diameter: AppAvatarLook.onlineDotSize(root.size)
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

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        enabled: typeof root.tapAction === "function" || root.tooltip !== ""
        cursorShape: typeof root.tapAction === "function" ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: {
            if (typeof root.tapAction === "function") {
                {
                    const action = root.tapAction;
                    action();
                }
                root.clicked();
            }
        }
    }

    AppShortcutTooltip {
        message: root.tooltip
        shown: mouse.containsMouse
    }
}
