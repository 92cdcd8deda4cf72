import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Workspaces
import Vesk.Shell

// A pending invitation in the workspace menu: hovering or tapping opens its details beside the
// row (upwards near the bottom of a short window); accept and decline close them first.
Item {
    id: root

    required property invitationCardItem invitation
    property var acceptAction: null
    property var declineAction: null

    readonly property bool rightToLeft: LayoutMirroring.enabled
    readonly property alias controller: hover

    function answer(action) {
        hover.hide(true);
        if (typeof action === "function")
            action();
    }

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    HoverMenuController {
        id: hover
    }

    // The kit's rows load these components in their own Loaders, which in Qt 6.4 refuse
    // components bound to this file, the form that would let qmllint see the ids they read.
    // qmllint disable unqualified
    AppDropdownItem {
        id: row
        width: parent.width
        label: root.invitation.name
        leading: Component {
            AppAvatar {
                size: 16
                cornerRadius: 999
                name: root.invitation.name
                source: root.invitation.avatarUrl
            }
        }
        trailing: Component {
            AppIcon {
                asset: root.rightToLeft ? "assets/icons/common/arrow_left_2_outline.svg" : "assets/icons/common/arrow_right_2_outline.svg"
                size: 12
                color: AppColors.text40
            }
        }
        tapAction: () => hover.toggle()
    }

    // qmllint enable unqualified
    HoverHandler {
        onHoveredChanged: hover.pointerOnRow(hovered)
    }

    HoverSidePanel {
        id: side
        objectName: "invitationSidePanel"
        controller: hover
        rightToLeft: root.rightToLeft
        readonly property bool upwards: {
            void (hover.showing);
            const window = root.Window.window;
            const top = root.mapToItem(null, 0, 0).y;
            return hover.opensUpwards(top, root.height > 0 ? root.height : 32, window ? window.height : 800);
        }
        growFrom: upwards ? (root.rightToLeft ? Item.BottomRight : Item.BottomLeft) : (root.rightToLeft ? Item.TopRight : Item.TopLeft)
        position: {
            void (hover.showing);
            const window = root.Window.window;
            const rowRect = root.mapToItem(null, 0, 0, root.width, root.height > 0 ? root.height : 32);
            const panel = side.contentItem;
            return hover.invitationPanelPosition(rowRect, Qt.size(panel ? panel.implicitWidth : 0, panel ? panel.implicitHeight : 0), window ? window.height : 800, root.rightToLeft);
        }

        contentItem: InvitationDetailsCard {
            invitation: root.invitation
            acceptAction: () => root.answer(root.acceptAction)
            declineAction: () => root.answer(root.declineAction)
            LayoutMirroring.enabled: side.rightToLeft
            LayoutMirroring.childrenInherit: true

            HoverHandler {
                onHoveredChanged: side.pointerOnPanel(hovered)
            }
        }
    }
}
