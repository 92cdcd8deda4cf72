/*
 * Checks a time picker whose two text fields and dial describe the same time. Typing goes through
 * editHour and editMinute, dial picks through setHour and setMinute, and keys through dialKey;
 * after each the tests compare the field texts, the dial's numbers, the face on show and the
 * result. A text that cannot be used makes the result invalid but leaves the dial on its last good
 * number. The helper sets the language and the initial time before componentComplete, so the state
 * starts from them.
 */
#include "ui_kit/input/app_time_picker_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace vesk;

namespace {

std::unique_ptr<AppTimePickerState> opened(int hour, int minute,
                                           const QString &language = QStringLiteral("en"))
{
    auto state = std::make_unique<AppTimePickerState>();
    state->setLanguage(language);
    state->setProperty("initialHour", hour);
    state->setProperty("initialMinute", minute);
    state->componentComplete();
    return state;
}

// An invalid result would convert to a default TimeOfDay here, so the tests for bad input ask the
// result itself whether it is valid.
TimeOfDay answer(const AppTimePickerState &state)
{
    return state.result().value<TimeOfDay>();
}

} // namespace

TEST(TimePickerState, OpensWithTwoDigitFieldsOnTheHourFace)
{
    auto state = opened(7, 5);
    EXPECT_EQ(state->hourText(), "07");
    EXPECT_EQ(state->minuteText(), "05");
    EXPECT_EQ(state->viewMode(), AppTimePickerState::Hour);
    EXPECT_TRUE(state->valid());
    EXPECT_EQ(answer(*state), (TimeOfDay{7, 5}));
}

// The fields write what the picker puts in them in the interface's digits, beside a dial
// that draws the same digits; a language change rewrites them, and what they read stays.
TEST(TimePickerState, FieldsWriteTheLanguagesDigits)
{
    struct Case
    {
        const char *language;
        QString opened;
        QString picked;
    };
    // Opening and picking are checked apart because the text is written on two paths, once from
    // the initial time and once by the setters. The answer stays the plain numbers 21 and 10 in
    // each language.
    const Case cases[] = {
        {"fa", QString::fromUtf8("۰۷:۰۵"), QString::fromUtf8("۲۱:۱۰")},
        {"ar", QString::fromUtf8("۰۷:۰۵"), QString::fromUtf8("۲۱:۱۰")},
        {"en", "07:05", "21:10"},
    };
    for (const Case &c : cases) {
        auto state = opened(7, 5, QString::fromLatin1(c.language));
        EXPECT_EQ(state->hourText() + ':' + state->minuteText(), c.opened) << c.language;
        state->setHour(21);
        state->setMinute(10);
        EXPECT_EQ(state->hourText() + ':' + state->minuteText(), c.picked) << c.language;
        EXPECT_EQ(answer(*state), (TimeOfDay{21, 10})) << c.language;
    }

    auto state = opened(7, 5, QStringLiteral("fa"));
    state->setLanguage(QStringLiteral("en"));
    EXPECT_EQ(state->hourText(), "07");
    state->setLanguage(QStringLiteral("fa"));
    EXPECT_EQ(state->minuteText(), QString::fromUtf8("۰۵"));
    EXPECT_EQ(answer(*state), (TimeOfDay{7, 5}));
}

TEST(TimePickerState, FieldsReadPersianAndArabicIndicDigits)
{
    struct Case
    {
        const char *text;
        std::optional<int> value;
    };
    // Blanks around a number are dropped, but a blank or letter inside makes the whole text
    // unreadable, so "1a" is not read as 1. The reader is not told which field it serves: 30
    // passes here, and the range is checked when a field is edited.
    const std::vector<Case> cases{
        {"18", 18}, {"۱۸", 18},         {"٣٠", 30},           {" 09 ", 9},
        {"۰۷", 7},  {"", std::nullopt}, {"1a", std::nullopt}, {"1 2", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AppTimePickerState::readField(QString::fromUtf8(c.text)), c.value) << c.text;

    auto state = opened(7, 5);
    state->editHour(QString::fromUtf8("۱۸"));
    state->editMinute(QString::fromUtf8("٣٠"));
    EXPECT_EQ(state->shownHour(), 18);
    EXPECT_EQ(state->shownMinute(), 30);
    EXPECT_EQ(answer(*state), (TimeOfDay{18, 30}));
}

TEST(TimePickerState, OutOfRangeOrEmptyFieldsDisableConfirmAndKeepTheDial)
{
    auto state = opened(7, 5);
    // Moves the dial away from the opening hour, so the checks below can tell "keeps the last good
    // hour" from "goes back to 7".
    state->editHour(QStringLiteral("21"));
    for (const char *text : {"24", "", "x"}) {
        state->editHour(QString::fromLatin1(text));
        EXPECT_FALSE(state->valid()) << text;
        EXPECT_FALSE(state->result().isValid()) << text;
        EXPECT_EQ(state->shownHour(), 21) << text;
    }
    // Each field is judged by itself: hour 8 is taken and shown, while minute 60 blocks the result
    // and leaves the dial on 5.
    state->editHour(QStringLiteral("8"));
    state->editMinute(QStringLiteral("60"));
    EXPECT_FALSE(state->valid());
    EXPECT_EQ(state->shownMinute(), 5);
    EXPECT_EQ(state->shownHour(), 8);
}

TEST(TimePickerState, DialPicksWriteTheFieldsAndTurnToMinutes)
{
    auto state = opened(7, 5);
    // Leaves unreadable text in the field first, to show that a dial pick overwrites it and makes
    // the answer valid again.
    state->editHour(QStringLiteral("x"));
    state->setHour(9);
    EXPECT_EQ(state->hourText(), "09");
    EXPECT_EQ(state->viewMode(), AppTimePickerState::Minute);
    state->setMinute(2);
    EXPECT_EQ(state->minuteText(), "02");
    EXPECT_EQ(state->viewMode(), AppTimePickerState::Minute);
    EXPECT_EQ(answer(*state), (TimeOfDay{9, 2}));
}

TEST(TimePickerState, KeysStepTheDialAndWrap)
{
    struct Case
    {
        const char *what;
        AppTimePickerState::ViewMode mode;
        int hour, minute;
        int key;
        int wantHour, wantMinute;
        AppTimePickerState::ViewMode wantMode;
    };
    using V = AppTimePickerState;
    // Up and Right add one, Down and Left take one away, and the page keys move minutes by five.
    // Each wraps within its own face: 57 plus 5 is 62 and shows 2, 3 minus 5 is -2 and shows 58,
    // and minute 59 going to 0 does not carry into the hour.
    const std::vector<Case> cases{
        {"up on the hour face", V::Hour, 23, 0, Qt::Key_Up, 0, 0, V::Hour},
        {"left on the hour face", V::Hour, 0, 0, Qt::Key_Left, 23, 0, V::Hour},
        {"right on the minute face", V::Minute, 5, 59, Qt::Key_Right, 5, 0, V::Minute},
        {"down on the minute face", V::Minute, 5, 0, Qt::Key_Down, 5, 59, V::Minute},
        {"page up on the minute face", V::Minute, 5, 57, Qt::Key_PageUp, 5, 2, V::Minute},
        {"page down on the minute face", V::Minute, 5, 3, Qt::Key_PageDown, 5, 58, V::Minute},
        {"enter on the hour face", V::Hour, 5, 3, Qt::Key_Return, 5, 3, V::Minute},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto state = opened(c.hour, c.minute);
        state->setViewMode(c.mode);
        EXPECT_TRUE(state->dialKey(c.key));
        EXPECT_EQ(state->shownHour(), c.wantHour);
        EXPECT_EQ(state->shownMinute(), c.wantMinute);
        // Arrow keys keep the hour face up, unlike setHour, which turns to the minutes; in this
        // table only Enter does that.
        EXPECT_EQ(state->viewMode(), c.wantMode);
    }
    // The return value tells whether the key was used. A refused key must change nothing, so the
    // hour still reads "05" afterwards.
    auto state = opened(5, 3);
    EXPECT_FALSE(state->dialKey(Qt::Key_PageUp)); // hours do not jump by five
    EXPECT_FALSE(state->dialKey(Qt::Key_A));
    EXPECT_EQ(state->hourText(), "05");
}
