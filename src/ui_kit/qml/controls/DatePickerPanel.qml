pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Core
import Vesk.UiKit

// The date picker's card: the calendar switch, the selected date, the month and year chips
// with the month arrows, the day, month or year view, and the clear, cancel and confirm
// buttons. AppDatePickerState decides everything; this draws it and calls its moves.
Item {
    id: root

    // The configuration, read once when the picker starts; invalid dates are "not given".
    property date initialDate: new Date(NaN)
    property date firstDate: new Date(NaN)
    property date lastDate: new Date(NaN)
    property date minimumDate: new Date(NaN)
    property date maximumDate: new Date(NaN)
    property int calendarSystem: CalendarDates.Shamsi
    property string language: I18n.language !== "" ? I18n.language : "fa"
    readonly property bool rightToLeft: I18n.isRightToLeftLanguage(root.language)
    // Called with the selected date, or with nothing.
    property var confirmAction: null
    property var clearAction: null
    property var cancelAction: null

    readonly property AppDatePickerState pickerState: pickerState
    readonly property real bodyHeight: 208
    // What is set before the first frame shows at once; later changes fade and turn.
    property bool placed: false

    function call(action, value) {
        if (typeof action !== "function")
            return;
        const act = action;
        act(value);
    }

    implicitWidth: 350
    // A popup's content does not inherit the window's mirroring: the card sets its own, so
    // that in a right-to-left language Saturday is the right-most column and the header, the
    // previous-month arrow and the clear button sit on the right.
    LayoutMirroring.enabled: root.rightToLeft
    LayoutMirroring.childrenInherit: true
    implicitHeight: column.implicitHeight + 32
    Component.onCompleted: placeTimer.start()

    Timer {
        id: placeTimer
        interval: 0
        onTriggered: root.placed = true
    }

    AppDatePickerState {
        id: pickerState
        initialDate: root.initialDate
        firstDate: root.firstDate
        lastDate: root.lastDate
        minimumDate: root.minimumDate
        maximumDate: root.maximumDate
        calendarSystem: root.calendarSystem
        language: root.language
    }

    AppShadow {
        readonly property var shadow: AppColors.cardShadow()
        anchors.fill: parent
        radius: 20
        blur: shadow.blurRadius
        offsetX: shadow.offsetX
        offsetY: shadow.offsetY
        color: shadow.color
    }
    Rectangle {
        anchors.fill: parent
        radius: 20
        color: AppColors.card
        border.width: 1
        border.color: AppColors.border
    }

    Column {
        id: column
        x: 18
        y: 16
        width: root.width - 36
        spacing: 12

        // Header
        Row {
            width: parent.width
            spacing: 10
            Rectangle {
                objectName: "headerIcon"
                anchors.verticalCenter: parent.verticalCenter
                width: 36
                height: 36
                radius: 10
                color: AppColors.text8
                AppIcon {
                    anchors.centerIn: parent
                    asset: "assets/icons/common/calendar_outline.svg"
                    size: 18
                    color: AppColors.text
                }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 46
                spacing: 2
                AppText {
                    width: parent.width
                    text: qsTrId("date_picker.title")
                    fontSize: 14
                    weight: 700
                }
                AppText {
                    width: parent.width
                    text: qsTrId("date_picker.subtitle")
                    fontSize: 12
                    color: AppColors.text80
                }
            }
        }

        AppSegmentedControl {
            objectName: "calendarSwitch"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, parent.width)
            height: 32
            padding: 4
            segmentHeight: 24
            segmentPadding: 8
            value: pickerState.calendar
            options: [
                AppSegmentOption {
                    value: CalendarDates.Shamsi
                    label: qsTrId("date_picker.calendar_shamsi")
                },
                AppSegmentOption {
                    value: CalendarDates.Gregorian
                    label: qsTrId("date_picker.calendar_gregorian")
                },
                AppSegmentOption {
                    value: CalendarDates.Lunar
                    label: qsTrId("date_picker.calendar_lunar")
                }
            ]
            changedAction: function (value) {
                pickerState.chooseCalendar(value);
            }
        }

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, selectedText.implicitWidth + 32)
            height: 32
            radius: 16
            color: Qt.rgba(AppColors.card.r, AppColors.card.g, AppColors.card.b, 0.3)
            border.width: 1
            border.color: AppColors.text8
            AppText {
                id: selectedText
                objectName: "selectedDate"
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width - 32)
                text: pickerState.selectedDateText
                language: root.language
                fontSize: 14
                weight: 700
                horizontalAlignment: Text.AlignHCenter
            }
        }

        // Month arrows and chips
        Item {
            width: parent.width
            height: 28

            AppButton {
                objectName: "previousMonth"
                anchors.left: parent.left
                fixedWidth: 28
                fixedHeight: 28
                borderRadius: 999
                variant: AppButtonLook.Outline
                size: AppButtonLook.Sm
                // The start side's arrow: it points right where the page reads right to left.
                leading: root.rightToLeft ? "assets/icons/common/arrow_right_2_outline.svg" : "assets/icons/common/arrow_left_2_outline.svg"
                foregroundColor: pickerState.canGoPrevious ? AppColors.text80 : AppColors.border
                pressAction: pickerState.canGoPrevious && pickerState.viewMode === AppDatePickerState.Days ? function () {
                    pickerState.previousMonth();
                } : null
                opacity: pickerState.viewMode === AppDatePickerState.Days ? 1 : 0
                visible: opacity > 0
                Behavior on opacity  {
                    enabled: root.placed
                    NumberAnimation {
                        duration: 180
                    }
                }
            }
            Row {
                anchors.centerIn: parent
                spacing: 6
                DatePickerChip {
                    objectName: "monthChip"
                    label: pickerState.monthLabel
                    open: pickerState.viewMode === AppDatePickerState.Months
                    animated: root.placed
                    pressAction: function () {
                        pickerState.toggleMonths();
                    }
                }
                DatePickerChip {
                    objectName: "yearChip"
                    label: pickerState.yearLabel
                    open: pickerState.viewMode === AppDatePickerState.Years
                    animated: root.placed
                    pressAction: function () {
                        pickerState.toggleYears();
                    }
                }
            }
            AppButton {
                objectName: "nextMonth"
                anchors.right: parent.right
                fixedWidth: 28
                fixedHeight: 28
                borderRadius: 999
                variant: AppButtonLook.Outline
                size: AppButtonLook.Sm
                leading: root.rightToLeft ? "assets/icons/common/arrow_left_2_outline.svg" : "assets/icons/common/arrow_right_2_outline.svg"
                foregroundColor: pickerState.canGoNext ? AppColors.text80 : AppColors.border
                pressAction: pickerState.canGoNext && pickerState.viewMode === AppDatePickerState.Days ? function () {
                    pickerState.nextMonth();
                } : null
                opacity: pickerState.viewMode === AppDatePickerState.Days ? 1 : 0
                visible: opacity > 0
                Behavior on opacity  {
                    enabled: root.placed
                    NumberAnimation {
                        duration: 180
                    }
                }
            }
        }

        // The body: the three views cross-fade.
        Item {
            width: parent.width
            height: root.bodyHeight

            BodyView {
                objectName: "daysView"
                shown: pickerState.viewMode === AppDatePickerState.Days

                Row {
                    id: weekdays
                    objectName: "weekdays"
                    width: parent.width
                    Repeater {
                        model: pickerState.weekdayInitials
                        AppText {
                            required property string modelData
                            width: weekdays.width / 7
                            text: modelData
                            language: root.language
                            fontSize: 12
                            weight: 600
                            color: AppColors.text80
                            horizontalAlignment: Text.AlignHCenter
                        }
                    }
                }
                Grid {
                    id: dayGrid
                    objectName: "dayGrid"
                    y: weekdays.height + 6
                    width: parent.width
                    columns: 7
                    spacing: 2
                    Repeater {
                        model: pickerState.days
                        DatePickerDayCell {
                            id: dayCell
                            required day
                            required label
                            required isSelected
                            required isEnabled
                            required isHoliday
                            required holidayTitle
                            required isWeekend
                            objectName: "day_" + day
                            width: (dayGrid.width - 12) / 7
                            height: pickerState.rowHeight
                            tapAction: function () {
                                pickerState.selectDay(dayCell.day);
                            }
                        }
                    }
                }
            }

            BodyView {
                objectName: "monthsView"
                shown: pickerState.viewMode === AppDatePickerState.Months

                Grid {
                    id: monthGrid
                    width: parent.width
                    columns: 3
                    spacing: 8
                    Repeater {
                        model: pickerState.monthNames
                        DatePickerMonthCell {
                            id: monthCell
                            required property int index
                            required property string modelData
                            objectName: "month_" + (index + 1)
                            width: (monthGrid.width - 16) / 3
                            label: modelData
                            isSelected: index + 1 === pickerState.shownMonth
                            isEnabled: pickerState.selectableMonths[index] === true
                            tapAction: function () {
                                pickerState.chooseMonth(monthCell.index + 1);
                            }
                        }
                    }
                }
            }

            BodyView {
                objectName: "yearsView"
                shown: pickerState.viewMode === AppDatePickerState.Years

                AppFadingScrollView {
                    anchors.fill: parent
                    flickable: yearList
                    backgroundColor: AppColors.card

                    ListView {
                        id: yearList
                        objectName: "yearList"
                        anchors.fill: parent
                        topMargin: 4
                        bottomMargin: 4
                        spacing: 2
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        model: pickerState.years
                        delegate: DatePickerYearCell {
                            id: yearCell
                            required property int index
                            required property int modelData
                            objectName: "year_" + modelData
                            width: yearList.width
                            label: pickerState.yearLabels[index]
                            isSelected: modelData === pickerState.shownYear
                            tapAction: function () {
                                pickerState.chooseYear(yearCell.modelData);
                            }
                        }
                    }
                }
            }
        }

        // Actions
        Item {
            width: parent.width
            height: 28

            AppButton {
                objectName: "clearButton"
                anchors.left: parent.left
                label: qsTrId("date_picker.clear")
                variant: AppButtonLook.Outline
                size: AppButtonLook.Sm
                borderRadius: 999
                pressAction: function () {
                    root.call(root.clearAction);
                }
            }
            Row {
                anchors.right: parent.right
                spacing: 8
                AppButton {
                    objectName: "cancelButton"
                    label: qsTrId("date_picker.cancel")
                    variant: AppButtonLook.Outline
                    size: AppButtonLook.Sm
                    borderRadius: 999
                    pressAction: function () {
                        root.call(root.cancelAction);
                    }
                }
                AppButton {
                    objectName: "confirmButton"
                    label: qsTrId("date_picker.confirm")
                    variant: AppButtonLook.Success
                    size: AppButtonLook.Sm
                    borderRadius: 999
                    pressAction: pickerState.canConfirm ? function () {
                        root.call(root.confirmAction, pickerState.selectedDate);
                    } : null
                }
            }
        }
    }

    component BodyView: Item {
        id: bodyView
        property bool shown: false
        anchors.fill: parent
        opacity: shown ? 1 : 0
        visible: opacity > 0
        Behavior on opacity  {
            enabled: root.placed
            NumberAnimation {
                duration: 180
                easing.type: Easing.BezierSpline
                easing.bezierCurve: bodyView.shown ? AppMotion.easeOut : AppMotion.easeOutReversed
            }
        }
    }
}
