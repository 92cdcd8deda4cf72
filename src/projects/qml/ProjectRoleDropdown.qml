import QtQuick
import Vesk.UiKit

// Picks a project member's role: manager, member or guest, always all three, the current one
// checked. A height of 24 or less is the compact look.
AppSelectDropdown {
    id: root

    // An AppProjectMemberRole value: 0 guest, 1 member, 2 manager.
    property int role: 1
    property var roleChangedAction: null

    readonly property bool compact: height <= 24
    readonly property var roleLabels: ({
            "2": qsTrId("project_share.role_manager"),
            "1": qsTrId("project_share.role_member"),
            "0": qsTrId("project_share.role_guest")
        })

    function run(action, value) {
        if (typeof action === "function")
            action(value);
    }

    objectName: "projectRoleDropdown"
    menuMinWidth: 140
    value: role
    label: roleLabels[String(role)]
    borderColor: AppColors.border
    // Each role's 14 px icon, in the text colour on the current role and its 60 % elsewhere.
    component RoleIcon: AppIcon {
        property int forRole: 1
        property int current: 1
        size: 14
        color: current === forRole ? AppColors.text : AppColors.text60
    }

    options: [{
            "value": 2,
            "label": qsTrId("project_share.role_manager"),
            "icon": managerIcon
        }, {
            "value": 1,
            "label": qsTrId("project_share.role_member"),
            "icon": memberIcon
        }, {
            "value": 0,
            "label": qsTrId("project_share.role_guest"),
            "icon": guestIcon
        }]
    changedAction: value => root.run(root.roleChangedAction, value)

    // The icon components are made by the dropdown's rows, so they are not bound (Qt 6.4
    // refuses a bound component made elsewhere) and reach the dropdown by id.
    // qmllint disable unqualified
    Component {
        id: managerIcon
        RoleIcon {
            objectName: "roleIcon_manager"
            forRole: 2
            current: root.role
            asset: "assets/icons/common/ticket_star_outline.svg"
        }
    }
    Component {
        id: memberIcon
        RoleIcon {
            objectName: "roleIcon_member"
            forRole: 1
            current: root.role
            asset: "assets/icons/common/users_outline.svg"
        }
    }
    Component {
        id: guestIcon
        RoleIcon {
            objectName: "roleIcon_guest"
            forRole: 0
            current: root.role
            asset: "assets/icons/common/user_circle_outline.svg"
        }
    }
    // qmllint enable unqualified
}
