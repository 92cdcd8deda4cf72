import QtQuick
import Vesk.UiKit

// The order of the task list: default, due date, priority or title, in a green pill inside a
// card-coloured frame whose border turns green while the pointer is on it or the menu is open.
// "created" has no entry of its own: while it is the order, the pill names it and the default
// entry carries the check mark.
Rectangle {
    id: root

    property string sort: "default"
    property var sortChangedAction: null

    readonly property var sortIcons: ({
            "default": "assets/icons/common/calendar_outline.svg",
            "due": "assets/icons/modules/clipboard_check_outline.svg",
            "priority": "assets/icons/common/star_5_outline.svg",
            "created": "assets/icons/common/calendar_outline.svg",
            "title": "assets/icons/common/folder_file_outline.svg"
        })
    readonly property string shownSort: sortIcons[sort] !== undefined ? sort : "default"
    readonly property alias dropdown: select

    objectName: "taskSortMenu"
    implicitWidth: select.implicitWidth + 8
    implicitHeight: 32
    radius: height / 2
    color: AppColors.card
    border.width: 1
    border.color: select.hovered || select.menuShowing ? AppColors.success60 : AppColors.border
    Behavior on border.color  {
        ColorAnimation {
            duration: AppMotion.hover
        }
    }

    // A row's icon, green on the chosen row.
    component SortIcon: AppIcon {
        property bool selected: false
        size: 14
        color: selected ? AppColors.success : AppColors.text
    }
    // The icon components are made by the dropdown's rows, so they are not bound (Qt 6.4
    // refuses a bound component made elsewhere) and reach the menu by id.
    // qmllint disable unqualified
    Component {
        id: defaultIcon
        SortIcon {
            asset: root.sortIcons["default"]
            selected: select.value === "default"
        }
    }
    Component {
        id: dueIcon
        SortIcon {
            asset: root.sortIcons["due"]
            selected: select.value === "due"
        }
    }
    Component {
        id: priorityIcon
        SortIcon {
            asset: root.sortIcons["priority"]
            selected: select.value === "priority"
        }
    }
    Component {
        id: titleIcon
        SortIcon {
            asset: root.sortIcons["title"]
            selected: select.value === "title"
        }
    }

    // qmllint enable unqualified
    AppSelectDropdown {
        id: select
        objectName: "taskSortDropdown"
        anchors.fill: parent
        anchors.margins: 4
        value: root.sort === "created" ? "default" : root.shownSort
        fillColor: AppColors.success12
        textColor: AppColors.success
        arrowColor: AppColors.success60
        label: ({
                "default": qsTrId("tasks.sort_default"),
                "due": qsTrId("tasks.sort_due"),
                "priority": qsTrId("tasks.sort_priority"),
                "created": qsTrId("tasks.sort_created"),
                "title": qsTrId("tasks.sort_title")
            })[root.shownSort]
        menuWidth: 180
        staggerRows: true
        menuStartScale: 0.94
        menuCurves: ({
                "fade": AppMotion.easeOutCubic,
                "scale": AppMotion.easeOutCubic,
                "exitFade": AppMotion.easeInQuadReversed,
                "exitScale": AppMotion.easeInQuadReversed
            })
        // qmllint disable unqualified
        leading: Component {
            AppIcon {
                asset: root.sortIcons[root.shownSort]
                size: 12
                color: AppColors.success
            }
        }
        // qmllint enable unqualified
        options: [{
                "value": "default",
                "label": qsTrId("tasks.sort_default"),
                "icon": defaultIcon
            }, {
                "value": "due",
                "label": qsTrId("tasks.sort_due"),
                "icon": dueIcon
            }, {
                "value": "priority",
                "label": qsTrId("tasks.sort_priority"),
                "icon": priorityIcon
            }, {
                "value": "title",
                "label": qsTrId("tasks.sort_title"),
                "icon": titleIcon
            }]
        changedAction: value => {
            const action = root.sortChangedAction;
            if (typeof action === "function")
                action(value);
        }
    }
}
