import QtQuick
import Vesk.UiKit

// The kit's modal time picker (AppPickers.showAppTimePicker opens it): 24-hour, typed or
// picked on the dial. It closes with a timeOfDay on confirm; cancel and a press outside close
// it with nothing.
AppDialog {
    id: root

    property int initialHour: 0
    property int initialMinute: 0

    readonly property AppTimePickerState pickerState: panel.pickerState

    padding: 0
    margins: 24
    background: Item {
    }

    // The popup takes the size of its one child.
    TimePickerPanel {
        id: panel
        objectName: "timePickerPanel"
        initialHour: root.initialHour
        initialMinute: root.initialMinute
        confirmAction: function (time) {
            root.finish(time);
        }
        cancelAction: function () {
            root.finish(null);
        }
    }
}
