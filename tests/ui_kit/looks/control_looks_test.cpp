/*
 * Feeds palettes and state flags to the look functions of the search field, switch, icon button,
 * row action button and segment, and compares the colours, positions and paddings they return.
 * Nothing is drawn: a look is a plain result, so each expectation names the palette colour or
 * number that a combination of flags must give. Where a mark must stay visible, the contrast ratio
 * is checked in the light and the dark palette. The row action and segment tests run tables of
 * cases, and the case name is printed when one fails.
 */
#include "ui_kit/input/app_segment_option.h"
#include "ui_kit/looks/app_badge_look.h"
#include "ui_kit/looks/app_control_looks.h"
#include "ui_kit/looks/app_segment_look.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vesk;

namespace {
// Exact colours are mostly compared against the light palette; checks that must hold in both
// themes loop over light() and dark() instead of using this.
const AppColors &palette = AppColors::light();
} // namespace

TEST(SearchFieldLook, FocusWinsOverHover)
{
    const AppControlLooks looks;
    // The flags are focused, then hovered. With both set the border is text40, not the 24 % tone
    // that hover gives on its own.
    EXPECT_EQ(looks.searchField(palette, true, true).border, palette.text40);
    EXPECT_EQ(looks.searchField(palette, false, true).border, colorWithTone(palette.text, 24));
    EXPECT_EQ(looks.searchField(palette, false, false).border, palette.border);
    EXPECT_EQ(looks.searchField(palette, true, false).icon, palette.text);
    // The unfocused icon is a mark on the card and keeps 3:1 in both themes.
    for (const AppColors *set : {&AppColors::light(), &AppColors::dark()})
        EXPECT_GE(contrastRatio(looks.searchField(*set, false, false).icon, set->card), 3.0);
}

// The flags of switchLook are on, hovered and right-to-left.
TEST(SwitchLook, TheThumbSitsAtTheEndWhenOnInEitherDirection)
{
    const AppControlLooks looks;
    struct Case
    {
        bool on;
        bool rightToLeft;
        double thumbX;
    };
    // The thumb is at 16 exactly when on and rightToLeft differ, otherwise at 2: on in a
    // left-to-right layout gives 16, on in a right-to-left one gives 2.
    for (const Case &c : std::vector<Case>{
             {false, false, 2}, {true, false, 16}, {false, true, 16}, {true, true, 2}})
        EXPECT_EQ(looks.switchLook(palette, c.on, false, c.rightToLeft).thumbX, c.thumbX)
            << "on " << c.on << " rtl " << c.rightToLeft;
    // Hover changes the border only while the switch is off; when it is on, the border stays
    // primary under the pointer.
    EXPECT_EQ(looks.switchLook(palette, true, true, false).border, palette.primary);
    EXPECT_EQ(looks.switchLook(palette, false, true, false).border,
              colorWithTone(palette.text, 24));
    for (const AppColors *set : {&AppColors::light(), &AppColors::dark()}) {
        const SwitchLook on = looks.switchLook(*set, true, false, false);
        const SwitchLook off = looks.switchLook(*set, false, false, false);
        // The thumb's place and its contrast with the track tell the state, so 3:1 has to hold for
        // on and off separately.
        EXPECT_GE(contrastRatio(on.thumb, on.track), 3.0);
        EXPECT_GE(contrastRatio(off.thumb, off.track), 3.0);
    }
}

TEST(HoverIconButtonLook, InteractiveActiveAndDisabledStates)
{
    const AppControlLooks looks;
    // A disabled back button: dimmed, no hover, no hint.
    const HoverIconButtonLook disabled = looks.hoverIconButton(false, true, false, true, false);
    // The hover flag is set in this call, yet nothing reacts to it, because the disabled state
    // wins.
    EXPECT_FALSE(disabled.interactive);
    EXPECT_FALSE(disabled.highlighted);
    EXPECT_DOUBLE_EQ(disabled.opacity, 0.35);
    EXPECT_FALSE(disabled.showsHint);
    // Either of the first two flags being false is enough to stop interaction: here the first is
    // true and the second false, the reverse of the call above.
    EXPECT_FALSE(looks.hoverIconButton(true, false, false, true, false).interactive);
    // Active: highlighted without hover, hint hidden even on hover.
    const HoverIconButtonLook active = looks.hoverIconButton(true, true, true, true, false);
    EXPECT_TRUE(active.highlighted);
    // The pressed look comes with the active flag, since the last argument, the press itself, is
    // false here.
    EXPECT_TRUE(active.shownPress);
    EXPECT_FALSE(active.showsHint);
    // Differs from the active call only in the third flag, so the hint's return is due to that
    // flag alone.
    const HoverIconButtonLook hovered = looks.hoverIconButton(true, true, false, true, false);
    EXPECT_TRUE(hovered.shownHover);
    EXPECT_TRUE(hovered.showsHint);
    EXPECT_DOUBLE_EQ(hovered.opacity, 1.0);
}

TEST(RowActionButtonLook, HoverTintsEditNeutralAndDeleteInTheErrorFamilyAndLeavingRestoresIt)
{
    const AppControlLooks looks;
    struct Case
    {
        const char *name;
        bool isDelete;
        bool hovered;
        const char *icon;
        // Pointers to members, not colours, so that one row of the table can be looked up in both
        // palettes.
        QColor AppColors::*iconColor;
        // Null stands for a transparent background; it must be tested before it is applied to a
        // palette.
        QColor AppColors::*background;
    };
    const char *pencil = "assets/icons/common/pencil_outline.svg";
    const char *cross = "assets/icons/common/close_remove_outline.svg";
    const std::vector<Case> cases{
        {"edit", false, false, pencil, &AppColors::text60, nullptr},
        {"edit hovered", false, true, pencil, &AppColors::text, &AppColors::text8},
        {"delete", true, false, cross, &AppColors::text60, nullptr},
        {"delete hovered", true, true, cross, &AppColors::errorSoftContent, &AppColors::error12},
    };
    for (const AppColors *set : {&AppColors::light(), &AppColors::dark()}) {
        for (const Case &c : cases) {
            const RowActionButtonLook look = looks.rowActionButton(*set, c.isDelete, c.hovered);
            EXPECT_EQ(look.icon, QLatin1String(c.icon)) << c.name;
            EXPECT_EQ(look.iconColor, set->*c.iconColor) << c.name;
            EXPECT_EQ(look.background, c.background ? set->*c.background : QColor(Qt::transparent))
                << c.name;
            // The icon stays a readable mark on what it stands on, over a card.
            const QColor ground = compositeOver(look.background, set->card);
            // The hover tints are laid over the card first, because contrast is judged against the
            // colour finally seen. For the rows without a background the ground is the card
            // itself.
            EXPECT_GE(contrastRatio(look.iconColor, ground), 3.0) << c.name;
        }
    }
}

TEST(SegmentLook, ColoursBadgesAndPaddings)
{
    struct Case
    {
        const char *name;
        // Property names and values to set on the option; whatever is left out keeps the option's
        // default.
        QVariantMap option;
        bool selected;
        QColor content;
        bool hasBadge;
        // Style and variant are compared only when hasBadge is true; in the other rows the zeros
        // are fillers.
        int badgeStyle;
        int badgeVariant;
        double endPadding;
        double spacing;
    };
    const QColor own("#123456");
    // A count badge is Soft until its segment is selected, then Filled. A text badge is Filled
    // either way, but its own variant shows only while selected: Info falls back to Secondary
    // otherwise. A badge after a label cuts the end padding from 10 to 8 and adds a spacing of 4;
    // without a label both stay at 10 and 0.
    const std::vector<Case> cases{
        {"selected, defaults",
         {{"label", "Day"}},
         true,
         palette.primarySoftContent,
         false,
         0,
         0,
         10,
         0},
        {"selected, own colour",
         {{"label", "Day"}, {"selectedColor", own}},
         true,
         own,
         false,
         0,
         0,
         10,
         0},
        {"not selected", {{"label", "Day"}}, false, palette.text80, false, 0, 0, 10, 0},
        {"not selected, own colour",
         {{"label", "Day"}, {"color", own}},
         false,
         own,
         false,
         0,
         0,
         10,
         0},
        {"count 0 has no badge",
         {{"label", "Day"}, {"count", 0}},
         false,
         palette.text80,
         false,
         0,
         0,
         10,
         0},
        {"count, selected",
         {{"label", "Day"}, {"count", 3}},
         true,
         palette.primarySoftContent,
         true,
         AppBadgeLook::Filled,
         ColorRole::Secondary,
         8,
         4},
        {"count, prominent",
         {{"label", "Day"}, {"count", 3}, {"prominent", true}},
         false,
         palette.text80,
         true,
         AppBadgeLook::Soft,
         ColorRole::Primary,
         8,
         4},
        {"count, own variant",
         {{"label", "Day"}, {"count", 3}, {"badgeVariant", ColorRole::Error}},
         false,
         palette.text80,
         true,
         AppBadgeLook::Soft,
         ColorRole::Error,
         8,
         4},
        {"badge text, selected",
         {{"label", "Day"}, {"badgeText", "New"}, {"badgeVariant", ColorRole::Info}},
         true,
         palette.primarySoftContent,
         true,
         AppBadgeLook::Filled,
         ColorRole::Info,
         8,
         4},
        {"badge text, not selected",
         {{"label", "Day"}, {"badgeText", "New"}, {"badgeVariant", ColorRole::Info}},
         false,
         palette.text80,
         true,
         AppBadgeLook::Filled,
         ColorRole::Secondary,
         8,
         4},
        {"no label, badge",
         {{"count", 3}},
         false,
         palette.text80,
         true,
         AppBadgeLook::Soft,
         ColorRole::Secondary,
         10,
         0},
    };
    for (const Case &c : cases) {
        // A new option for each case, so that no property carries over from the row before.
        AppSegmentOption option;
        // setProperty finds the property by name at run time. A misspelt key would only create a
        // dynamic property, and the case would then test the defaults.
        for (auto it = c.option.begin(); it != c.option.end(); ++it)
            option.setProperty(it.key().toLatin1(), it.value());
        // The empty colour means that the control gives no selected colour of its own; 10 is the
        // segment padding from which the expected paddings derive.
        const SegmentLook look = AppSegmentLook::lookFor(palette, option, c.selected, {}, 10);
        EXPECT_EQ(look.contentColor, c.content) << c.name;
        EXPECT_EQ(look.hasBadge, c.hasBadge) << c.name;
        if (c.hasBadge) {
            EXPECT_EQ(look.badgeStyle, c.badgeStyle) << c.name;
            EXPECT_EQ(look.badgeVariant, c.badgeVariant) << c.name;
        }
        // The badge follows the label, so it never affects the start side.
        EXPECT_EQ(look.startPadding, 10) << c.name;
        EXPECT_EQ(look.endPadding, c.endPadding) << c.name;
        EXPECT_EQ(look.spacing, c.spacing) << c.name;
    }
    // The control's selected colour applies when the option has none.
    AppSegmentOption plain;
    // This option is reused to the end of the test and gains a count on the way, so the order of
    // the checks matters.
    plain.setProperty("label", "Day");
    EXPECT_EQ(AppSegmentLook::lookFor(palette, plain, true, QColor("#654321"), 10).contentColor,
              QColor("#654321"));
    // A small segment padding never turns negative beside a badge.
    plain.setProperty("count", 2);
    // A badge takes 2 off the end padding, as in 10 to 8 above; 1 - 2 would be -1, and the result
    // is held at 0.
    EXPECT_EQ(AppSegmentLook::lookFor(palette, plain, false, {}, 1).endPadding, 0);
    // The badge switches whenever selection, count or text change.
    EXPECT_NE(AppSegmentLook::lookFor(palette, plain, false, {}, 10).badgeKey,
              AppSegmentLook::lookFor(palette, plain, true, {}, 10).badgeKey);
}
