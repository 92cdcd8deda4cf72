import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Tasks

// One row of a task's quick date menu: today (0), tomorrow (1), the day after (2) or the date
// picker (3). A menu of the caller's own (the side panel's due-day menu) uses select(); the
// shared menu of showTaskDateMenu closes with the row's number instead.
AppDropdownItem {
    id: root

    property int option: 0
    // Called with the row's number when tapped, unless the caller handles taps itself.
    property var pickAction: null

    // Runs closeAction first; then the date picker (row 3, opened from context at startDate,
    // Jalali) or the row's day at 00:00; chosenAction then gets the date, or null when the
    // picker was dismissed.
    function select(context, startDate, closeAction, chosenAction) {
        if (typeof closeAction === "function")
            closeAction();
        if (root.option !== 3) {
            if (typeof chosenAction === "function")
                chosenAction(TaskDates.quickDay(root.option));
            return;
        }
        AppPickers.showAppDatePicker(context, startDate, null, null, null, null, CalendarDates.Shamsi, function (day) {
                if (typeof chosenAction === "function")
                    chosenAction(day === undefined ? null : day);
            });
    }

    objectName: "taskDateOption" + option
    label: option === 0 ? qsTrId("tasks.today") : option === 1 ? qsTrId("tasks.tomorrow") : option === 2 ? qsTrId("tasks.day_after_tomorrow") : qsTrId("tasks.select_date")
    tapAction: function () {
        const action = root.pickAction;
        if (typeof action === "function")
            action(root.option);
    }
}
