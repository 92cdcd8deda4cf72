import QtQuick
import QtQuick.Controls.Basic
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// The round avatar at the end of the page header: the signed-in user's picture (or letter),
// opening the user menu under it, its end corner under the button's. A click first takes the
// keyboard focus from whatever field holds it.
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
        x: root.LayoutMirroring.enabled ? 0 : root.width - width
        y: root.height + 8
        transformOrigin: root.LayoutMirroring.enabled ? Popup.TopLeft : Popup.TopRight

        contentItem: AppMenuPanel {
            spacing: 4
            LayoutMirroring.enabled: root.LayoutMirroring.enabled
            LayoutMirroring.childrenInherit: true

            Row {
                objectName: "userMenuHeader"
                width: 232
                spacing: 10
                topPadding: 4
                bottomPadding: 4
                leftPadding: 4
                UserAvatarView {
                    size: 40
                    imageUrl: root.avatarUrl
                    name: root.title
                    previewEnabled: root.avatarUrl.trim() !== ""
                    previewTitle: root.title
                }
                Column {
                    width: 232 - 58
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    AppText {
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        text: root.title
                        fontSize: 13
                        weight: 700
                        maximumLineCount: 2
                        wrapMode: Text.Wrap
                        elide: Text.ElideRight
                    }
                    AppText {
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        visible: root.subtitle !== ""
                        text: LocaleDigits.localDigits(root.subtitle, I18n.language)
                        fontSize: 11
                        color: AppColors.text60
                        maximumLineCount: 2
                        wrapMode: Text.Wrap
                        elide: Text.ElideRight
                    }
                }
            }
            AppDivider {
                width: 232
            }
            AppDropdownItem {
                objectName: "profileDetailsItem"
                implicitWidth: 232
                width: parent.width
                label: qsTrId("user_profile.profile_details")
                leading: Component {
                    AppIcon {
                        asset: "assets/icons/common/user_circle_outline.svg"
                        size: 14
                        color: AppColors.text
                    }
                }
                tapAction: () => root.choose(root.profileAction)
            }
            AppDropdownItem {
                objectName: "activeSessionsItem"
                implicitWidth: 232
                width: parent.width
                label: qsTrId("user_profile.active_sessions")
                leading: Component {
                    AppIcon {
                        asset: "assets/icons/common/pc_outline.svg"
                        size: 14
                        color: AppColors.text
                    }
                }
                tapAction: () => root.choose(root.sessionsAction)
            }
            AppDivider {
                width: 232
            }
            AppDropdownItem {
                objectName: "logoutItem"
                implicitWidth: 232
                width: parent.width
                label: qsTrId("user_profile.logout")
                variant: AppDropdownItemLook.Error
                leading: Component {
                    AppIcon {
                        asset: "assets/icons/common/logout_outline.svg"
                        size: 14
                        color: AppColors.error
                    }
                }
                tapAction: () => root.choose(root.signOutAction)
            }
        }
    }
}
