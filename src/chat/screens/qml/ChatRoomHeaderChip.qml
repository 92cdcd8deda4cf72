import QtQuick
import Vesk.Core
import Vesk.UiKit

// The pill of the open room in the window header: its picture, title, a convo's topic, and
// who is typing or the peer's presence. A project room's pill does not react to the pointer;
// any other opens the room's details.
Rectangle {
    id: root

    // ChatScreens.headerChip.
    required property var chip
    property var detailsAction: null

    readonly property bool reacts: !chip.isProject && chip.tappable
    readonly property bool hovered: hover.hovered

    // A one-to-one chat's pill shows the other person's picture in large.
    function openAvatarPreview() {
        if (!AvatarImages.previewDialog || root.chip.avatarUrl === "")
            return null;
        return AppDialogs.showUniqueDialog(AvatarImages.previewDialog, root, "image_preview", true, {
                "imageUrl": root.chip.avatarUrl,
                "title": root.chip.previewTitle,
                "subtitle": qsTrId("user_profile.view_avatar_subtitle")
            });
    }

    objectName: "chatRoomHeaderChip"
    width: row.width + 24
    height: 32
    radius: 16
    color: AppColors.card
    border.width: 1
    border.color: hovered && reacts ? AppColors.text : AppColors.border
    Behavior on border.color  {
        ColorAnimation {
            duration: 120
        }
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        LayoutMirroring.enabled: I18n.rightToLeft
        LayoutMirroring.childrenInherit: true

        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.chip.isSelf
            asset: "assets/icons/common/pin-bold.svg"
            size: 16
            color: AppColors.primary
        }
        UserAvatarView {
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.chip.isSelf
            size: 20
            imageUrl: root.chip.avatarUrl
            name: root.chip.title
            colorSeed: root.chip.roomId
            online: root.chip.oneToOne && root.chip.online
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, 240)
            text: root.chip.title
            fontSize: 14
            weight: 700
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        AppBadge {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.chip.topic !== ""
            label: root.chip.topic
            variant: ColorRole.Info
            size: AppBadgeLook.Xs
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            visible: presence.text !== "" || onlineDot.visible
            width: 1
            height: 12
            color: AppColors.border
        }
        Rectangle {
            id: onlineDot
            anchors.verticalCenter: parent.verticalCenter
            visible: root.chip.typingText === "" && root.chip.oneToOne && root.chip.online
            width: 6
            height: 6
            radius: 3
            color: AppColors.success
        }
        AppText {
            id: presence
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, 160)
            text: root.chip.typingText !== "" ? root.chip.typingText : onlineDot.visible ? qsTrId("chat.online") : root.chip.oneToOne ? root.chip.presenceText : ""
            fontSize: 10
            weight: root.chip.typingText !== "" ? 600 : 500
            color: root.chip.typingText !== "" ? AppColors.success : AppColors.text60
            elide: Text.ElideRight
            maximumLineCount: 2
            wrapMode: Text.Wrap
        }
    }

    HoverHandler {
        id: hover
        enabled: !root.chip.isProject
        cursorShape: root.reacts ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
    TapHandler {
        enabled: root.reacts && (root.chip.opensDetails || root.chip.opensPreview)
        onTapped: {
            if (root.chip.opensPreview)
                root.openAvatarPreview();
            else if (typeof root.detailsAction === "function")
                root.detailsAction(root.chip.roomId);
        }
    }
    AppShortcutTooltip {
        message: root.chip.tooltipKey !== "" ? qsTrId(root.chip.tooltipKey) : ""
        shown: hover.hovered && root.chip.tooltipKey !== "" && !root.chip.isProject
    }
}
