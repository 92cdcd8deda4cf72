import QtQuick
import Vesk.UiKit

// The dropdown's menu makes the icons' components outside this file, which Qt 6.4 refuses for
// bound components: they are unbound and reach the dropdown by id.
// qmllint disable unqualified

// The projects' order: most recent, name, progress or members, each with its icon.
AppSelectDropdown {
    id: root

    // 0 recent, 1 name, 2 progress, 3 members.
    property int sort: 0
    property var sortChangedAction: null

    readonly property var icons: ["assets/icons/common/calendar_outline.svg", "assets/icons/common/folder_file_outline.svg", "assets/icons/common/widget_4_outline.svg", "assets/icons/common/users_outline.svg"]

    function run(action, value) {
        if (typeof action === "function")
            action(value);
    }

    component SortIcon: AppIcon {
        size: 14
        color: AppColors.text60
    }

    objectName: "projectsSortDropdown"
    value: sort
    borderColor: AppColors.border
    label: selectedIndex >= 0 ? options[selectedIndex].label : ""
    leading: Component {
        SortIcon {
            asset: root.icons[Math.max(0, root.sort)]
        }
    }
    options: [{
            "value": 0,
            "label": qsTrId("projects.sort_recent"),
            "icon": recentIcon
        }, {
            "value": 1,
            "label": qsTrId("projects.sort_name"),
            "icon": nameIcon
        }, {
            "value": 2,
            "label": qsTrId("projects.sort_progress"),
            "icon": progressIcon
        }, {
            "value": 3,
            "label": qsTrId("projects.sort_members"),
            "icon": membersIcon
        }]
    changedAction: value => root.run(root.sortChangedAction, value)

    Component {
        id: recentIcon
        SortIcon {
            asset: root.icons[0]
        }
    }
    Component {
        id: nameIcon
        SortIcon {
            asset: root.icons[1]
        }
    }
    Component {
        id: progressIcon
        SortIcon {
            asset: root.icons[2]
        }
    }
    Component {
        id: membersIcon
        SortIcon {
            asset: root.icons[3]
        }
    }
}
