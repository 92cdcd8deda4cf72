pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Tasks

// A task's reminder as a pill 24 high: "tasks.select_reminder", or the reminder's day (in the
// interface language on the Jalali calendar, today and the days before by name), " · " and its
// time in the language's digits.
// When editable, a tap picks a new one (pickReminder) and a clear mark takes it away; a
// read-only chip only shows it. The chip never schedules: changeAction gets the new reminder
// (a date) or null, and its owner stores and schedules it when the task is saved.
Rectangle {
    id: root

    property var reminder: null
    property bool editable: true
    property var changeAction: null

    readonly property bool hasReminder: root.reminder !== null && root.reminder !== undefined && !isNaN(root.reminder.getTime())
    property string language: I18n.language !== "" ? I18n.language : "fa"
    // The day is isolated, so that it stays before its time in either direction.
    readonly property string caption: root.hasReminder ? "\u2068" + CalendarDates.formatAppDate(root.reminder, root.language, CalendarDates.Shamsi, false, true) + "\u2069 · " + CalendarDates.formatAppTime(root.reminder, root.language) : qsTrId("tasks.select_reminder")

    function report(value) {
        const action = root.changeAction;
        if (typeof action === "function")
            action(value);
    }
    // A quick day (or the date picker's), then the time picker at the reminder's time (else
    // now); a moment that does not lie ahead is refused with "tasks.reminder_future".
    function pickReminder() {
        if (!root.editable)
            return;
        TaskDateMenus.showTaskDateMenu(root, root.hasReminder ? root.reminder : null, function (day) {
                if (day === null)
                    return;
                const start = root.hasReminder ? root.reminder : new Date();
                AppPickers.showAppTimePicker(root, start.getHours(), start.getMinutes(), function (time) {
                        if (time === null || time === undefined)
                            return;
                        const at = TaskDates.reminderAt(day, time.hour, time.minute);
                        if (at === null || at === undefined) {
                            AppToasts.show(qsTrId("tasks.reminder_future"), ColorRole.Warning);
                            return;
                        }
                        root.report(at);
                    });
            });
    }

    objectName: "taskReminderChip"
    implicitWidth: row.implicitWidth + 20
    implicitHeight: 24
    radius: height / 2
    color: mouse.containsMouse && root.editable ? AppColors.text8 : AppColors.card
    border.width: 1
    border.color: AppColors.border
    Behavior on color  {
        ColorAnimation {
            duration: AppMotion.hover
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: root.editable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.pickReminder()
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            asset: "assets/icons/common/timer_outline.svg"
            size: 12
            color: root.hasReminder ? AppColors.text : AppColors.text60
        }
        AppText {
            objectName: "reminderCaption"
            anchors.verticalCenter: parent.verticalCenter
            text: root.caption
            fontSize: 12
            weight: 600
            color: root.hasReminder ? AppColors.text : AppColors.text60
        }
        Item {
            objectName: "reminderClear"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.editable && root.hasReminder
            width: 14
            height: 14
            AppIcon {
                anchors.centerIn: parent
                asset: "assets/icons/common/close_remove_outline.svg"
                size: 10
                color: AppColors.text60
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.report(null)
            }
        }
    }
}
