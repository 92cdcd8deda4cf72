import QtQuick
import Vesk.UiKit

// The kit's modal date picker (AppPickers.showAppDatePicker opens it). It closes with the
// selected date on confirm; clear, cancel and a press outside close it with nothing.
AppDialog {
    id: root

    property date initialDate: new Date(NaN)
    property date firstDate: new Date(NaN)
    property date lastDate: new Date(NaN)
    property date minimumDate: new Date(NaN)
    property date maximumDate: new Date(NaN)
    property int calendarSystem: CalendarDates.Shamsi

    readonly property AppDatePickerState pickerState: panel.pickerState

    padding: 0
    margins: 24
    background: Item {
    }

    // The popup takes the size of its one child.
    DatePickerPanel {
        id: panel
        objectName: "datePickerPanel"
        initialDate: root.initialDate
        firstDate: root.firstDate
        lastDate: root.lastDate
        minimumDate: root.minimumDate
        maximumDate: root.maximumDate
        calendarSystem: root.calendarSystem
        confirmAction: function (date) {
            root.finish(date);
        }
        clearAction: function () {
            root.finish(null);
        }
        cancelAction: function () {
            root.finish(null);
        }
    }
}
