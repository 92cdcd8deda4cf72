import QtQuick
import Vesk.UiKit

// The order of the task list: default, due date, priority or title. "created" is not offered;
// while it is the order, the default entry carries the check mark.
AppSelectDropdown {
    id: root

    property string sort: "default"
    property var sortChangedAction: null

    objectName: "taskSortMenu"
    value: sort === "created" ? "default" : sort
    borderColor: AppColors.border
    label: selectedIndex >= 0 ? options[selectedIndex].label : ""
    options: [{
            "value": "default",
            "label": qsTrId("tasks.sort_default")
        }, {
            "value": "due",
            "label": qsTrId("tasks.sort_due")
        }, {
            "value": "priority",
            "label": qsTrId("tasks.sort_priority")
        }, {
            "value": "title",
            "label": qsTrId("tasks.sort_title")
        }]
    changedAction: value => {
        const action = root.sortChangedAction;
        if (typeof action === "function")
            action(value);
    }
}
