import QtQuick
import QtQuick.Controls.Basic
import Vesk.UiKit

// The menu is made in the window's root context, where the entries' bound icon components
// could not be made; the icons reach the menu by id, and the linter is told.
// qmllint disable unqualified

// The more-actions button of a member row in the room details: make admin or member, allow or
// restrict posting, remove. The popup hangs from the button's end corner, downward unless the
// window has no room for it below and enough above.
Item {
    id: root

    required property bool isAdmin
    required property bool canPost
    property var toggleRoleAction: null
    property var togglePostingAction: null
    property var removeAction: null

    property bool open: false
    // Measured when the menu opens.
    property bool opensUpward: false

    function toggle() {
        if (!root.open) {
            const window = root.Window.window;
            const top = root.mapToItem(null, 0, 0).y;
            root.opensUpward = window !== null && window.height < top + root.height + 200 && top > 200;
        }
        root.open = !root.open;
    }

    implicitWidth: 28
    implicitHeight: 28

    function run(action) {
        root.open = false;
        if (typeof action === "function")
            action();
    }

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: hover.hovered || root.open ? AppColors.text8 : "transparent"
        Behavior on color  {
            ColorAnimation {
                duration: 140
            }
        }
        AppIcon {
            anchors.centerIn: parent
            asset: "assets/icons/common/more_horizontal_outline.svg"
            size: 18
            color: hover.hovered || root.open ? AppColors.text : AppColors.text60
        }
        HoverHandler {
            id: hover
            cursorShape: Qt.PointingHandCursor
        }
        TapHandler {
            onTapped: root.toggle()
        }
    }

    Popup {
        id: popup
        visible: root.open
        width: 200
        padding: 6
        x: root.LayoutMirroring.enabled ? 0 : root.width - width
        y: root.opensUpward ? -height - 4 : root.height + 4
        // A press on the button itself is not outside: its tap closes the menu, which a close
        // on the press would have opened again.
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside | Popup.CloseOnPressOutsideParent
        onClosed: root.open = false
        // It grows from the corner that hangs from the button.
        transformOrigin: root.opensUpward ? (root.LayoutMirroring.enabled ? Popup.BottomLeft : Popup.BottomRight) : (root.LayoutMirroring.enabled ? Popup.TopLeft : Popup.TopRight)
        enter: Transition {
            NumberAnimation {
                property: "opacity"
                from: 0
                to: 1
                duration: 100
                easing.type: Easing.OutCubic
            }
            NumberAnimation {
                property: "scale"
                from: 0.94
                to: 1
                duration: 100
                easing.type: Easing.OutCubic
            }
        }
        exit: Transition {
            NumberAnimation {
                property: "opacity"
                from: 1
                to: 0
                duration: 140
                easing.type: Easing.InQuad
            }
            NumberAnimation {
                property: "scale"
                from: 1
                to: 0.94
                duration: 140
                easing.type: Easing.InQuad
            }
        }
        background: Rectangle {
            radius: 16
            color: AppColors.card
            border.width: 1
            border.color: AppColors.border
        }
        contentItem: Column {
            spacing: 4
            AppDropdownItem {
                objectName: "memberMenu_role"
                width: parent.width
                label: root.isAdmin ? qsTrId("chat.make_member") : qsTrId("chat.make_admin")
                leading: Component {
                    AppIcon {
                        asset: root.isAdmin ? "assets/icons/common/user_outline.svg" : "assets/icons/common/user_circle_bold.svg"
                        size: 14
                        color: AppColors.text
                    }
                }
                tapAction: () => root.run(root.toggleRoleAction)
            }
            AppDropdownItem {
                objectName: "memberMenu_posting"
                width: parent.width
                label: root.canPost ? qsTrId("chat.restrict_posting") : qsTrId("chat.allow_posting")
                leading: Component {
                    AppIcon {
                        asset: root.canPost ? "assets/icons/common/lock_bold.svg" : "assets/icons/common/circle_message_2_line_outline.svg"
                        size: 14
                        color: AppColors.text
                    }
                }
                tapAction: () => root.run(root.togglePostingAction)
            }
            AppDivider {
                width: parent.width
            }
            AppDropdownItem {
                objectName: "memberMenu_remove"
                width: parent.width
                label: qsTrId("chat.remove_member")
                variant: AppDropdownItemLook.Error
                leading: Component {
                    AppIcon {
                        asset: "assets/icons/common/delete_outline.svg"
                        size: 14
                        color: AppColors.error
                    }
                }
                tapAction: () => root.run(root.removeAction)
            }
        }
    }
}
