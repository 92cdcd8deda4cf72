/*
 * Checks which state wins when several apply to a day, month or year cell of the date picker. Each
 * function gets a palette and state flags and returns a look with fill, label, weight and border
 * values, which is compared with palette colours or tones of them. Days are checked by a table in
 * both themes, months and years by single calls in the dark one.
 */
#include "ui_kit/looks/date_picker_looks.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vesk;

// Disabled outranks every other flag tried with it, and pressed outranks hovered. Selection sets
// the fill, label and dot colours, the weight of 700 and the missing border, while hover and press
// still change its tone and scale.
TEST(DatePickerLooks, DayCellStates)
{
    for (const AppColors &p : {AppColors::light(), AppColors::dark()}) {
        struct Case
        {
            const char *what;
            // In the order of dayCell's parameters. Marked colours the label and makes it heavier;
            // dotted only adds the dot, so a weekend day can be red without one.
            bool selected, enabled, marked, dotted, hovered, pressed;
            QColor fill, label, dot;
            int weight;
            double scale, borderWidth;
        };
        // QColor compares all channels, so a fill expected to be none must be exactly transparent
        // black, not another colour with zero alpha.
        const QColor none = Qt::transparent;
        const std::vector<Case> cases{
            {"disabled holiday: faded, unmarked, still", false, false, true, true, true, true, none,
             colorWithTone(p.text, 25), none, 500, 1, 0},
            {"plain day", false, true, false, false, false, false, none, p.text80, none, 500, 1, 0},
            {"holiday", false, true, true, true, false, false, none, p.errorSoftContent, p.error,
             600, 1, 0},
            {"weekend day: red, no dot", false, true, true, false, false, false, none,
             p.errorSoftContent, none, 600, 1, 0},
            {"hovered holiday", false, true, true, true, true, false, p.text8, p.text, p.error, 600,
             1.06, 1},
            {"pressed day", false, true, false, false, true, true, colorWithTone(p.text, 14),
             p.text, none, 500, 0.9, 1},
            {"selected holiday", true, true, true, true, false, false, p.primary, p.onPrimary,
             p.onPrimary, 700, 1, 0},
            {"selected, hovered", true, true, false, false, true, false,
             colorWithTone(p.primary, 92), p.onPrimary, none, 700, 1.06, 0},
            {"selected, pressed", true, true, false, false, true, true,
             colorWithTone(p.primary, 85), p.onPrimary, none, 700, 0.9, 0},
        };
        for (const Case &c : cases) {
            const PickerCellLook look = DatePickerLooks::dayCell(p, c.selected, c.enabled, c.marked,
                                                                 c.dotted, c.hovered, c.pressed);
            EXPECT_EQ(look.fill, c.fill) << c.what;
            EXPECT_EQ(look.label, c.label) << c.what;
            EXPECT_EQ(look.dot, c.dot) << c.what;
            EXPECT_EQ(look.weight, c.weight) << c.what;
            // Compared exactly: 1.06 under the pointer, 0.9 while pressed even though the pointer
            // is also over the cell, and 1 at rest.
            EXPECT_EQ(look.scale, c.scale) << c.what;
            EXPECT_EQ(look.borderWidth, c.borderWidth) << c.what;
        }
    }
}

TEST(DatePickerLooks, MonthAndYearCells)
{
    const AppColors &p = AppColors::dark();
    // The flags are selected, enabled and hovered. Hover leaves a selected month at full primary,
    // whereas a selected day drops to a 92 % tone.
    const PickerCellLook selected = DatePickerLooks::monthCell(p, true, true, true);
    EXPECT_EQ(selected.fill, p.primary);
    EXPECT_EQ(selected.borderWidth, 0);
    const PickerCellLook disabled = DatePickerLooks::monthCell(p, false, false, true);
    EXPECT_EQ(disabled.label, colorWithTone(p.text, 25));
    // The hover flag is set here too, but the border takes the faint 6 % tone instead of the 24 %
    // one that an enabled month gets.
    EXPECT_EQ(disabled.border, colorWithTone(p.text, 6));
    EXPECT_EQ(DatePickerLooks::monthCell(p, false, true, false).border, p.border);
    EXPECT_EQ(DatePickerLooks::monthCell(p, false, true, true).border, colorWithTone(p.text, 24));

    // yearCell takes no enabled flag, only selected and hovered. A selected year is a 12 % tint
    // that rises to 20 % on hover, not a solid fill.
    EXPECT_EQ(DatePickerLooks::yearCell(p, true, false).fill, p.primary12);
    EXPECT_EQ(DatePickerLooks::yearCell(p, true, true).fill, colorWithTone(p.primary, 20));
    EXPECT_EQ(DatePickerLooks::yearCell(p, true, false).weight, 700);
    EXPECT_EQ(DatePickerLooks::yearCell(p, false, false).label, p.text80);
    EXPECT_EQ(DatePickerLooks::yearCell(p, false, true).label, p.text);
}
