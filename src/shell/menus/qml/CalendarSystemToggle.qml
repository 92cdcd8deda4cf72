import QtQuick
import Vesk.Core
import Vesk.UiKit

// The compact calendar chooser of the settings sheet: Solar Hijri, Gregorian and lunar Hijri.
AppSegmentedControl {
    id: root

    property string calendarSystem: "shamsi"
    property var chosenAction: null

    value: calendarSystem
    height: 28
    segmentHeight: 22
    textStyle: TextStyles.textStyle(10, 600, I18n.language)
    changedAction: calendar => {
        const action = root.chosenAction;
        if (typeof action === "function")
            action(calendar);
    }
    options: [
        AppSegmentOption {
            value: "shamsi"
            label: qsTrId("app_menu.calendar_shamsi")
        },
        AppSegmentOption {
            value: "gregorian"
            label: qsTrId("app_menu.calendar_gregorian")
        },
        AppSegmentOption {
            value: "lunar"
            label: qsTrId("app_menu.calendar_lunar")
        }
    ]
}
