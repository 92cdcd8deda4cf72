import QtQuick
import Vesk.UiKit
import Vesk.Workspaces

// One person of the member search list: the avatar, the name, and the handle and phone in a
// line below. Hovered or highlighted by the arrow keys, it takes a light tint. A tap runs the
// tap action once, when the pointer is released over the row.
Rectangle {
    id: root

    property userLookupResult user
    property bool highlighted: false
    property var tapAction: null

    readonly property userRowLook look: UserRows.look(user)
    readonly property bool hovered: mouse.containsMouse
    readonly property bool tinted: highlighted || hovered

    implicitWidth: 8 + 32 + 10 + Math.max(nameText.implicitWidth, details.implicitWidth) + 8
    implicitHeight: 6 + Math.max(32, nameText.height + 2 + details.height) + 6
    radius: 10
    color: tinted ? AppColors.text8 : "transparent"
    Behavior on color  {
        ColorAnimation {
            duration: AppMotion.hover
        }
    }

    UserAvatarView {
        id: avatar
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        size: 32
        imageUrl: root.look.avatar
        name: root.look.avatarName
        // The picture is rounded with the colour around it: the tint over the card.
        maskColor: root.tinted ? AppColors.composite(AppColors.text8, AppColors.card) : AppColors.card
    }

    Column {
        anchors.left: avatar.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        AppText {
            id: nameText
            objectName: "name"
            width: parent.width
            text: root.look.name
            fontSize: 12
            weight: 600
            lineHeightPx: 16
            // At the start edge whatever the script of the name.
            horizontalAlignment: Text.AlignLeft
        }
        Row {
            id: details
            width: Math.min(implicitWidth, parent.width)
            spacing: 6
            visible: root.look.firstDetail !== "" || root.look.secondDetail !== ""

            AppText {
                objectName: "firstDetail"
                visible: root.look.firstDetail !== ""
                // Handles and numbers read left to right in every language.
                text: "\u200E" + root.look.firstDetail
                fontSize: 10
                lineHeightPx: 14
                color: AppColors.text80
            }
            AppText {
                objectName: "separator"
                visible: root.look.separated
                text: "•"
                fontSize: 10
                lineHeightPx: 14
                color: AppColors.text80
            }
            AppText {
                objectName: "secondDetail"
                visible: root.look.secondDetail !== ""
                text: "\u200E" + root.look.secondDetail
                fontSize: 10
                lineHeightPx: 14
                color: AppColors.text80
            }
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            const action = root.tapAction;
            if (typeof action === "function")
                action();
        }
    }
}
