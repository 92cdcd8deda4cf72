pragma Singleton
import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Tasks

// showTaskDateMenu(anchor, startDate, onResult): the quick date menu at the anchor's
// bottom-right corner (the anchor's rectangle decides where it fits), 180 wide. onResult gets
// today, tomorrow or the day after at 00:00 local time, the date picker's day (opened at
// startDate, Jalali) for the last row, or null when the menu or the picker was dismissed. An
// anchor without a size opens nothing and hears null at once; an anchor gone by then hears
// nothing.
QtObject {
    id: root

    // Compiled when a menu first opens: every page that imports this module makes the
    // singleton, and most never show the menu.
    readonly property AppDeferredComponents files: AppDeferredComponents {
    }

    function showTaskDateMenu(anchor, startDate, onResult) {
        const answer = result => {
            if (typeof onResult === "function")
                onResult(result === undefined ? null : result);
        };
        if (!anchor || anchor.width <= 0 || anchor.height <= 0) {
            answer(null);
            return;
        }
        const corner = anchor.mapToGlobal(anchor.width, anchor.height);
        const topLeft = anchor.mapToItem(null, 0, 0);
        AppContextMenus.showAppContextMenu(anchor, root.files.component("TaskDateMenu.qml"), corner, function (option) {
                if (typeof option !== "number") {
                    answer(null);
                    return;
                }
                if (option < 3) {
                    answer(TaskDates.quickDay(option));
                    return;
                }
                AppPickers.showAppDatePicker(anchor, startDate, null, null, null, null, CalendarDates.Shamsi, answer);
            }, Qt.rect(topLeft.x, topLeft.y, anchor.width, anchor.height), true, 180, 180);
    }
}
