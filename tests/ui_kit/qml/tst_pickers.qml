import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit

Item {
    id: window
    width: 800
    height: 700

    Component {
        id: datePanelComponent
        DatePickerPanel {
            width: 350
        }
    }
    Component {
        id: timePanelComponent
        TimePickerPanel {
            width: 350
        }
    }
    Component {
        id: labelsComponent
        Item {
            property alias painter: painter
            property alias label: label
            width: 300
            height: 40
            AppText {
                id: label
                width: parent.width
                text: "alpha beta gamma"
                fontSize: 13
                language: "en"
            }
            LabelsPainter {
                id: painter
                anchors.fill: label
                text: label.text
                font: label.font
                ranges: [[6, 10]]
                fillColor: AppColors.primary12
            }
        }
    }

    function jalali(year, month, day) {
        return CalendarDates.calendarDateToGregorian(year, month, day, CalendarDates.Shamsi);
    }

    TestCase {
        name: "DatePicker"
        when: windowShown

        function cleanup() {
            I18n.setLocale("fa");
        }

        function openPanel(properties) {
            const panel = createTemporaryObject(datePanelComponent, window, properties);
            waitForRendering(panel);
            return panel;
        }

        function chip(panel, name) {
            return findChild(panel, name).label;
        }

        function dayCell(panel, day) {
            return findChild(panel, "day_" + day);
        }

        // The same month in each calendar: its name, its first weekday's column, its holidays
        // and weekends marked, with their titles shown on hover.
        function test_calendars_data() {
            return [{
                    "tag": "shamsi in Persian",
                    "language": "fa",
                    "rightToLeft": true,
                    "calendar": CalendarDates.Shamsi,
                    "initial": window.jalali(1404, 1, 10),
                    "month": "فروردین",
                    "year": "۱۴۰۴",
                    "firstColumn": 6,
                    "holiday": 1,
                    "holidayDot": true,
                    "weekend": 8,
                    "weekendTitle": "جمعه"
                }, {
                    "tag": "gregorian in English",
                    "language": "en",
                    "rightToLeft": false,
                    "calendar": CalendarDates.Gregorian,
                    "initial": new Date(2025, 2, 12),
                    "month": "March",
                    "year": "2025",
                    "firstColumn": 0,
                    "holiday": -1,
                    "holidayDot": false,
                    "weekend": 9,
                    "weekendTitle": "Sunday"
                }, {
                    "tag": "lunar in Arabic",
                    "language": "ar",
                    "rightToLeft": true,
                    "calendar": CalendarDates.Lunar,
                    "initial": new Date(2025, 3, 2),
                    "month": "شوال",
                    "year": "۱۴۴۶",
                    "firstColumn": 2,
                    "holiday": 1,
                    "holidayDot": true,
                    "weekend": 5,
                    "weekendTitle": "جمعه"
                }];
        }

        function test_calendars(data) {
            I18n.setLocale(data.language);
            const panel = openPanel({
                    "initialDate": data.initial,
                    "calendarSystem": data.calendar
                });
            compare(chip(panel, "monthChip"), data.month);
            compare(chip(panel, "yearChip"), data.year);
            const grid = findChild(panel, "dayGrid");
            const first = dayCell(panel, 1);
            // Columns count from the start side: the right edge in a right-to-left language.
            const fromLeft = Math.round(first.x / (grid.width / 7));
            compare(data.rightToLeft ? 6 - fromLeft : fromLeft, data.firstColumn);
            if (data.holiday > 0) {
                const holiday = dayCell(panel, data.holiday);
                verify(holiday.isHoliday && !holiday.isWeekend);
                verify(findChild(holiday, "dot").visible);
            }
            const weekend = dayCell(panel, data.weekend);
            verify(weekend.isHoliday && weekend.isWeekend);
            verify(!findChild(weekend, "dot").visible);
            compare(weekend.holidayTitle, data.weekendTitle);
            // The weekend's number is in the error colour; an ordinary day's is not.
            compare(findChild(weekend, "label").color, AppColors.errorSoftContent);
            verify(findChild(dayCell(panel, 15), "label").color !== AppColors.errorSoftContent || dayCell(panel, 15).isHoliday);
            mouseMove(weekend, weekend.width / 2, weekend.height / 2);
            const tooltip = findChild(weekend, "holidayTooltip");
            tryVerify(() => tooltip.opened);
            compare(tooltip.message, data.weekendTitle);
            verify(tooltip.isError);
            mouseMove(window, 790, 690);
            tryVerify(() => !tooltip.visible);
        }

        // The card mirrors with the language: Saturday's column, the header's icon, the
        // previous-month arrow and the clear button on the start side, the arrows pointing the
        // way the page reads.
        function test_mirrors_with_the_language_data() {
            return [{
                    "tag": "fa",
                    "language": "fa",
                    "saturday": "ش",
                    "previousArrow": "arrow_right_2_outline"
                }, {
                    "tag": "ar",
                    "language": "ar",
                    "saturday": "سبت",
                    "previousArrow": "arrow_right_2_outline"
                }, {
                    "tag": "en",
                    "language": "en",
                    "saturday": "Sa",
                    "previousArrow": "arrow_left_2_outline"
                }];
        }

        function test_mirrors_with_the_language(data) {
            I18n.setLocale(data.language);
            const panel = openPanel({
                    "initialDate": window.jalali(1404, 1, 10)
                });
            const rtl = data.language !== "en";
            // The centre of an item, from the panel's left edge, as a share of its width.
            function across(item) {
                return item.mapToItem(panel, item.width / 2, 0).x / panel.width;
            }
            function onStartSide(item) {
                return rtl ? across(item) > 0.5 : across(item) < 0.5;
            }
            const weekdays = findChild(panel, "weekdays");
            let saturday = null;
            for (let i = 0; i < weekdays.children.length; ++i) {
                if (weekdays.children[i].text === data.saturday)
                    saturday = weekdays.children[i];
            }
            verify(saturday !== null);
            verify(onStartSide(saturday), "Saturday at " + across(saturday));
            // Saturday is the outermost column, not just on the start half.
            verify(rtl ? across(saturday) > 0.85 : across(saturday) < 0.15, "Saturday at " + across(saturday));
            verify(onStartSide(findChild(panel, "headerIcon")));
            verify(onStartSide(findChild(panel, "previousMonth")));
            verify(!onStartSide(findChild(panel, "nextMonth")));
            verify(onStartSide(findChild(panel, "clearButton")));
            verify(!onStartSide(findChild(panel, "confirmButton")));
            verify(String(findChild(panel, "previousMonth").leading).indexOf(data.previousArrow) >= 0);
            // Day 1 (a Friday) is in the last column of the first row, on the end side.
            verify(!onStartSide(dayCell(panel, 1)));
            verify(onStartSide(dayCell(panel, 2)));
        }

        function test_arrows_cross_the_year_end() {
            I18n.setLocale("en");
            const panel = openPanel({
                    "initialDate": window.jalali(1403, 12, 20)
                });
            compare(chip(panel, "monthChip"), "Esfand");
            // Esfand 1403 has its thirtieth day.
            verify(dayCell(panel, 30) !== null && dayCell(panel, 30).visible);
            mouseClick(findChild(panel, "nextMonth"));
            compare(chip(panel, "monthChip"), "Farvardin");
            compare(chip(panel, "yearChip"), "1404");
            mouseClick(findChild(panel, "previousMonth"));
            mouseClick(findChild(panel, "previousMonth"));
            compare(chip(panel, "monthChip"), "Bahman");
            compare(chip(panel, "yearChip"), "1403");
        }

        function test_year_and_month_views_move_across_years() {
            I18n.setLocale("en");
            const panel = openPanel({
                    "initialDate": new Date(2024, 11, 20),
                    "calendarSystem": CalendarDates.Gregorian
                });
            mouseClick(findChild(panel, "yearChip"));
            const years = findChild(panel, "yearsView");
            tryVerify(() => years.opacity === 1);
            // While the years show, the month arrows are gone.
            tryVerify(() => !findChild(panel, "nextMonth").visible);
            const list = findChild(panel, "yearList");
            list.positionViewAtIndex(list.count - 1, ListView.Center);
            list.positionViewAtBeginning();
            const next = findChild(list, "year_2025");
            verify(next !== null);
            mouseClick(next);
            compare(panel.pickerState.viewMode, AppDatePickerState.Days);
            compare(chip(panel, "yearChip"), "2025");
            compare(chip(panel, "monthChip"), "December");
            mouseClick(findChild(panel, "monthChip"));
            const months = findChild(panel, "monthsView");
            tryVerify(() => months.opacity === 1);
            mouseClick(findChild(panel, "month_1"));
            compare(chip(panel, "monthChip"), "January");
            compare(chip(panel, "yearChip"), "2025");
            tryVerify(() => findChild(panel, "daysView").opacity === 1);
        }

        function test_calendar_switch_keeps_the_selected_day() {
            I18n.setLocale("en");
            const panel = openPanel({
                    "initialDate": window.jalali(1404, 1, 1)
                });
            panel.pickerState.chooseCalendar(CalendarDates.Gregorian);
            compare(chip(panel, "monthChip"), "March");
            verify(dayCell(panel, 21).isSelected);
            compare(findChild(panel, "selectedDate").text, "21 March 2025");
        }

        function test_bounds_disable_days_and_arrows() {
            I18n.setLocale("en");
            const panel = openPanel({
                    "initialDate": new Date(2025, 5, 1),
                    "maximumDate": new Date(2025, 4, 10),
                    "calendarSystem": CalendarDates.Gregorian
                });
            compare(chip(panel, "monthChip"), "May");
            verify(dayCell(panel, 10).isSelected);
            const next = findChild(panel, "nextMonth");
            verify(!next.interactive);
            mouseClick(next);
            compare(chip(panel, "monthChip"), "May");
            // A disabled day ignores the click and shows the forbidden cursor.
            const late = dayCell(panel, 20);
            verify(!late.isEnabled);
            mouseClick(late);
            verify(dayCell(panel, 10).isSelected && !late.isSelected);
            mouseClick(dayCell(panel, 3));
            verify(dayCell(panel, 3).isSelected);
        }

        function test_the_dialog_answers_with_the_date_or_nothing_data() {
            return [{
                    "tag": "confirm",
                    "button": "confirmButton",
                    "picked": true
                }, {
                    "tag": "clear",
                    "button": "clearButton",
                    "picked": false
                }, {
                    "tag": "cancel",
                    "button": "cancelButton",
                    "picked": false
                }, {
                    "tag": "outside",
                    "button": "",
                    "picked": false
                }];
        }

        function test_the_dialog_answers_with_the_date_or_nothing(data) {
            let result = "unset";
            AppPickers.showAppDatePicker(window, new Date(2025, 2, 21, 9, 30), undefined, undefined, undefined, undefined, CalendarDates.Shamsi, r => result = r);
            const dialog = AppDialogs.dialogFor("date_picker");
            verify(dialog !== null);
            tryVerify(() => dialog.opened);
            // A second request while it is open opens nothing and hears null at once.
            let second = "unset";
            AppPickers.showAppDatePicker(window, undefined, undefined, undefined, undefined, undefined, CalendarDates.Shamsi, r => second = r);
            compare(second, null);
            const panel = findChild(dialog.contentItem, "datePickerPanel");
            mouseClick(findChild(panel, "day_5"));
            if (data.button !== "")
                mouseClick(findChild(panel, data.button));
            else
                mouseClick(window, 5, 5);
            tryVerify(() => result !== "unset");
            if (data.picked) {
                // 5 Farvardin 1404, local midnight.
                compare(result.getTime(), new Date(2025, 2, 25).getTime());
            } else {
                compare(result, null);
            }
            verify(!AppDialogs.isOpen("date_picker"));
        }
    }

    TestCase {
        name: "TimePicker"
        when: windowShown

        function cleanup() {
            I18n.setLocale("fa");
        }

        function openPanel(hour, minute) {
            const panel = createTemporaryObject(timePanelComponent, window, {
                    "initialHour": hour,
                    "initialMinute": minute
                });
            waitForRendering(panel);
            return panel;
        }

        // The fields write the interface's digits, as the dial beside them does; they still
        // read left to right (hour, then minute) while the card's header mirrors.
        function test_opens_on_the_hour_face_data() {
            return [{
                    "tag": "fa",
                    "language": "fa",
                    "hour": "۰۷",
                    "minute": "۰۵",
                    "picked": "۲۱",
                    "persianDial": true
                }, {
                    "tag": "ar",
                    "language": "ar",
                    "hour": "۰۷",
                    "minute": "۰۵",
                    "picked": "۲۱",
                    "persianDial": true
                }, {
                    "tag": "en",
                    "language": "en",
                    "hour": "07",
                    "minute": "05",
                    "picked": "21",
                    "persianDial": false
                }];
        }

        function test_opens_on_the_hour_face(data) {
            I18n.setLocale(data.language);
            const panel = openPanel(7, 5);
            const hourField = findChild(panel, "hourField");
            const minuteField = findChild(panel, "minuteField");
            compare(hourField.input.text, data.hour);
            compare(minuteField.input.text, data.minute);
            compare(panel.dial.usePersianDigits, data.persianDial);
            compare(panel.dial.mode, AppTimePickerState.Hour);
            verify(findChild(panel, "confirmButton").interactive);
            verify(hourField.mapToItem(panel, 0, 0).x < minuteField.mapToItem(panel, 0, 0).x);
            const icon = findChild(panel, "headerIcon");
            const iconCentre = icon.mapToItem(panel, icon.width / 2, 0).x / panel.width;
            verify(data.language === "en" ? iconCentre < 0.5 : iconCentre > 0.5, "header icon at " + iconCentre);
            panel.pickerState.setHour(21);
            compare(hourField.input.text, data.picked);
            compare(panel.pickerState.result().hour, 21);
        }

        // Taps on the two rings, then the minute face (x, y in the dial's 204 px box).
        function test_pointer_picks_hours_then_minutes_data() {
            return [{
                    "tag": "outer ring at the top",
                    "x": 102,
                    "y": 42,
                    "hour": 12,
                    "field": "12"
                }, {
                    "tag": "inner ring at the top",
                    "x": 102,
                    "y": 62,
                    "hour": 0,
                    "field": "00"
                }, {
                    "tag": "inner ring at three",
                    "x": 147,
                    "y": 102,
                    "hour": 15,
                    "field": "15"
                }, {
                    "tag": "outer ring at three",
                    "x": 174,
                    "y": 102,
                    "hour": 3,
                    "field": "03"
                }];
        }

        function test_pointer_picks_hours_then_minutes(data) {
            const panel = openPanel(7, 5);
            const dial = panel.dial;
            mouseClick(dial, data.x, data.y);
            compare(panel.pickerState.shownHour, data.hour);
            // In Persian the field writes the pick in the dial's digits.
            compare(findChild(panel, "hourField").input.text, LocaleDigits.toPersianDigits(data.field));
            // An hour pick turns to the minutes at once.
            compare(dial.mode, AppTimePickerState.Minute);
            // 0.2 rad past twelve is minute 2: written on the knob, no mark bold.
            mouseClick(dial, 102 + 60 * Math.sin(0.2), 102 - 60 * Math.cos(0.2));
            compare(panel.pickerState.shownMinute, 2);
            compare(findChild(panel, "minuteField").input.text, "۰۲");
            const knobLabel = findChild(dial, "knobLabel");
            verify(knobLabel.visible);
            compare(knobLabel.text, "۰۲");
            compare(findChild(dial, "minute_0").weight, 600);
        }

        function test_a_drag_sets_the_hour_then_the_minute() {
            const panel = openPanel(7, 5);
            const dial = panel.dial;
            // Down on 9 o'clock (outer ring), dragged round to the top.
            mousePress(dial, 30, 102);
            mouseMove(dial, 34, 102);
            compare(panel.pickerState.shownHour, 9);
            compare(dial.mode, AppTimePickerState.Minute);
            mouseMove(dial, 60, 40);
            mouseMove(dial, 102, 30);
            mouseRelease(dial, 102, 30);
            compare(panel.pickerState.shownHour, 9);
            compare(panel.pickerState.shownMinute, 0);
        }

        function test_keyboard_steps_the_dial() {
            I18n.setLocale("en");
            const panel = openPanel(23, 58);
            const dial = panel.dial;
            dial.forceActiveFocus();
            keyClick(Qt.Key_Up);
            compare(findChild(panel, "hourField").input.text, "00");
            compare(dial.mode, AppTimePickerState.Hour);
            keyClick(Qt.Key_Left);
            compare(panel.pickerState.shownHour, 23);
            keyClick(Qt.Key_Return);
            compare(dial.mode, AppTimePickerState.Minute);
            keyClick(Qt.Key_Right);
            keyClick(Qt.Key_Right);
            compare(findChild(panel, "minuteField").input.text, "00");
            keyClick(Qt.Key_PageDown);
            compare(panel.pickerState.shownMinute, 55);
            // In English the dial writes Latin digits.
            compare(findChild(dial, "minute_55").text, "55");
        }

        function test_typing_keeps_the_dial_in_step() {
            const panel = openPanel(7, 5);
            const hourField = findChild(panel, "hourField").input;
            mouseClick(hourField);
            hourField.selectAll();
            keyClick(Qt.Key_2);
            keyClick(Qt.Key_4);
            compare(hourField.text, "24");
            verify(!findChild(panel, "confirmButton").interactive);
            compare(panel.dial.hour, 2);
            const minuteField = findChild(panel, "minuteField").input;
            mouseClick(minuteField);
            compare(panel.dial.mode, AppTimePickerState.Minute);
        }

        function test_the_dialog_answers_with_the_time_or_nothing() {
            let result = "unset";
            AppPickers.showAppTimePicker(window, 7, 5, r => result = r);
            const dialog = AppDialogs.dialogFor("time_picker");
            tryVerify(() => dialog.opened);
            const panel = findChild(dialog.contentItem, "timePickerPanel");
            // The mode switch marks its choice with the neutral grey, not the brand colour.
            tryCompare(findChild(findChild(panel, "modeSwitch"), "pill"), "color", AppColors.text8);
            panel.pickerState.editHour("۱۸");
            panel.pickerState.editMinute("٣٠");
            mouseClick(findChild(panel, "confirmButton"));
            tryVerify(() => result !== "unset");
            compare(result.hour, 18);
            compare(result.minute, 30);
            result = "unset";
            AppPickers.showAppTimePicker(window, 7, 5, r => result = r);
            const again = AppDialogs.dialogFor("time_picker");
            tryVerify(() => again.opened);
            again.pickerState.editHour("21");
            mouseClick(findChild(findChild(again.contentItem, "timePickerPanel"), "cancelButton"));
            tryVerify(() => result === null);
        }
    }

    TestCase {
        name: "Painters"
        when: windowShown

        function test_labels_sit_behind_their_ranges() {
            const host = createTemporaryObject(labelsComponent, window);
            waitForRendering(host);
            compare(host.painter.pills.length, 1);
            const pill = host.painter.pills[0];
            verify(pill.x > 0 && pill.x + pill.width < host.label.implicitWidth);
            fuzzyCompare(pill.height, 6 + 0.9 * host.label.font.pixelSize, 0.001);
            host.painter.ranges = [[6, 6], [0, 99]];
            compare(host.painter.pills.length, 0);
        }
    }
}
