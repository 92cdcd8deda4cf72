import QtQuick
import QtTest
import Vesk.UiKit

// The kit's per-area singletons as QML calls them: JavaScript dates, sizes, points and the
// singletons' enums go in, value types with named members come out.
TestCase {
    name: "KitSingletons"

    function test_dates_and_holidays() {
        const spring = new Date(2024, 2, 20, 12);
        compare(CalendarDates.formatAppDate(spring, "en", CalendarDates.Shamsi, true, false), "1 Farvardin 1403");
        const day = CalendarDates.dateInCalendar(spring, CalendarDates.Shamsi);
        compare([day.year, day.month, day.day], [1403, 1, 1]);
        compare(CalendarDates.daysInCalendarMonth(1403, 12, CalendarDates.Shamsi), 30);
        const christmas = CalendarDates.holidayForDay(CalendarDates.Gregorian, new Date(2025, 11, 25, 12), "en");
        verify(christmas.marked);
        compare(christmas.title, "Christmas Day");
        verify(!CalendarDates.holidayForDay(CalendarDates.Gregorian, new Date(2025, 11, 24, 12), "en").marked);
    }

    function test_input_and_direction() {
        const phone = TextEditing.formatInput(TextEditing.Phone, "", 0, "+989121234567", 13);
        compare(phone.text, "9121234567");
        compare(phone.cursorPosition, 10);
        compare(TextEditing.textDirection("سلام", false), Qt.RightToLeft);
    }

    function test_placements() {
        const header = LayoutGeometry.layoutAppHeader(Qt.size(400, 40), false, Qt.size(100, 20), Qt.size(80, 20), Qt.size(-1, -1));
        compare(header.start.x, 0);
        compare(header.end.width, 0); // no child in the end slot
    }

    function test_avatar_pictures() {
        const picture = AvatarImages.avatarImage("https://cdn.test/a.png", 40);
        compare(picture.kind, AvatarImages.NetworkRaster);
        compare(picture.decodeSize, 100);
        compare(AvatarImages.avatarImage("", 40).kind, AvatarImages.Fallback);
    }
}
