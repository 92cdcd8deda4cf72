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
    options: [{
            "value": 2,
            "label": qsTrId("project_share.role_manager")
        }, {
            "value": 1,
            "label": qsTrId("project_share.role_member")
        }, {
            "value": 0,
            "label": qsTrId("project_share.role_guest")
        }]
    changedAction: value => root.run(root.roleChangedAction, value)
}
