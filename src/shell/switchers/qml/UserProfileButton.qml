import QtQuick
import QtQuick.Controls.Basic
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// The round avatar at the end of the page header: the signed-in user's picture (or letter),
// opening the user menu under it, its end corner under the button's. A click first takes the
// keyboard focus from whatever field holds it. The menu is 240 wide and never taller than the
// window allows.
Item {
    id: root

    property string displayName: ""
    property string avatarUrl: ""
    // The phone, else the e-mail, under the name in the menu; empty for none.
    property string subtitle: ""
    property var profileAction: null
    property var sessionsAction: null
    property var signOutAction: null

    readonly property bool menuOpen: menu.visible
    readonly property string title: displayName.trim() !== "" ? displayName : qsTrId("user_profile.default_title")

    function choose(action) {
        menu.close();
        if (typeof action === "function")
            action();
    }

    implicitWidth: 32
    implicitHeight: 32

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: AppColors.card
        border.width: 1
        border.color: mouse.containsMouse || root.menuOpen ? AppColors.textTone(24) : AppColors.border
        Behavior on border.color  {
            ColorAnimation {
                duration: AppMotion.hover
            }
        }

        UserAvatarView {
            anchors.centerIn: parent
            size: 24
            imageUrl: root.avatarUrl
            name: root.title
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            const window = root.Window.window;
            if (window && window.activeFocusItem)
                window.activeFocusItem.focus = false;
            if (menu.visible)
                menu.close();
            else
                menu.open();
        }
    }

    AppShortcutTooltip {
        message: root.menuOpen ? "" : qsTrId("user_profile.tooltip")
        shown: mouse.containsMouse
    }

    AppOverlayPopup {
        id: menu
        objectName: "userMenu"
        // At most the window's height less 64, kept between 240 and 720 (800 high when there
        // is no window yet).
        readonly property real maxHeight: Math.max(240, Math.min(720, (root.Window.window ? root.Window.window.height : 800) - 64))

        x: root.LayoutMirroring.enabled ? 0 : root.width - width
        y: root.height + 8
        transformOrigin: root.LayoutMirroring.enabled ? Popup.TopLeft : Popup.TopRight
        onAboutToShow: (menu.contentItem as UserMenuPanel).playEntrance()

        contentItem: UserMenuPanel {
            LayoutMirroring.enabled: root.LayoutMirroring.enabled
            LayoutMirroring.childrenInherit: true
            title: root.title
            subtitle: root.subtitle
            avatarUrl: root.avatarUrl
            maxHeight: menu.maxHeight
            profileAction: () => root.choose(root.profileAction)
            sessionsAction: () => root.choose(root.sessionsAction)
            signOutAction: () => root.choose(root.signOutAction)
        }
    }
}
