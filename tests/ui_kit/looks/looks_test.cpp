/*
 * Checks the rules behind badges, chips, buttons, text fields, avatar stacks and attachments
 * without creating any visual item. Looks are compared with palette colours or tones of them, and
 * layouts with sizes, counts and indices worked out by hand. Badges and chips are also run through
 * their variants in both themes to see that labels stay readable. Most functions under test depend
 * on their arguments alone; the avatar stack is the exception and is set up through setters before
 * it is read.
 */
#include "ui_kit/input/app_text_field_rules.h"
#include "ui_kit/layout/app_attachment_layout.h"
#include "ui_kit/layout/app_avatar_stack_layout.h"
#include "ui_kit/looks/app_badge_look.h"
#include "ui_kit/looks/app_button_look.h"
#include "ui_kit/looks/app_chip_look.h"

#include <gtest/gtest.h>

#include <optional>

using namespace vesk;

namespace {

// Both are references to the shared palettes. The colour functions that also take a dark flag must
// get the one that matches the palette.
const AppColors &light = AppColors::light();
const AppColors &dark = AppColors::dark();

TEST(KitBadge, CapsCountsAndHidesWhenThereIsNothingToShow)
{
    struct Case
    {
        // An absent label and an empty one are separate inputs: without a label the count supplies
        // the text, while any label given replaces the count.
        std::optional<QString> label;
        std::optional<int> count;
        bool leading;
        QString text;
        bool visible;
    };
    // The cap starts after 999, so 1000 is the first count shown as "999+". An empty label hides
    // the badge unless a leading mark gives it something to show.
    const Case cases[] = {
        {std::nullopt, 999, false, "999", true},
        {std::nullopt, 1000, false, "999+", true},
        {std::nullopt, 250000, false, "999+", true},
        // A non-positive count hides the badge even with a leading mark.
        {std::nullopt, 0, true, "0", false},
        {std::nullopt, -3, true, "-3", false},
        {QString(""), std::nullopt, false, "", false},
        {QString(""), std::nullopt, true, "", true},
        {QString("Pro"), 5, false, "Pro", true},
        {std::nullopt, std::nullopt, false, "", false},
    };
    for (const Case &c : cases) {
        // Text and visibility are computed separately: a count of -3 still yields the text "-3"
        // though the badge is hidden.
        EXPECT_EQ(AppBadgeLook::text(c.label, c.count), c.text);
        EXPECT_EQ(AppBadgeLook::visible(c.label, c.count, c.leading), c.visible)
            << c.text.toStdString();
    }
}

TEST(KitBadge, ColoursFollowVariantStyleAndOverrides)
{
    const QColor red(255, 0, 0);
    // The last argument overrides the role's colour: the label takes it unchanged and the fill
    // becomes its 12 % tone.
    auto soft = AppBadgeLook::colors(light, false, ColorRole::Primary, AppBadgeLook::Soft, red);
    EXPECT_EQ(soft.background, colorWithTone(red, 12));
    EXPECT_EQ(soft.foreground, red);
    EXPECT_FALSE(soft.border);

    // The outline's border is the role's own colour at 30 %; only its label is the darker
    // (lighter in the dark theme) colour that reads at 4.5:1.
    struct Outline
    {
        bool dark;
        ColorRole::Role variant;
        QColor text, border;
    };
    // Text and border differ wherever the role's own colour is not the one used for its label; for
    // Neutral in the dark theme they are the same.
    const Outline outlines[] = {
        {false, ColorRole::Secondary, light.text80, light.text60},
        {false, ColorRole::Primary, light.primarySoftContent, light.primary},
        {true, ColorRole::Warning, dark.warningSoftContent, dark.warning},
        {true, ColorRole::Neutral, dark.text, dark.text},
    };
    for (const Outline &o : outlines) {
        const auto outline =
            AppBadgeLook::colors(o.dark ? dark : light, o.dark, o.variant, AppBadgeLook::Outline);
        EXPECT_EQ(outline.foreground, o.text) << o.variant;
        EXPECT_EQ(*outline.border, colorWithTone(o.border, 30)) << o.variant;
        // Only alpha is checked, as the colour channels of an invisible fill do not matter.
        EXPECT_EQ(outline.background.alpha(), 0);
    }
    // The soft fill is the role's 12 % tint.
    EXPECT_EQ(AppBadgeLook::colors(dark, true, ColorRole::Info, AppBadgeLook::Soft).background,
              dark.info12);

    // A filled Neutral badge takes its label from a surface colour, which is the card in the light
    // theme and the page background in the dark one.
    EXPECT_EQ(
        AppBadgeLook::colors(light, false, ColorRole::Neutral, AppBadgeLook::Filled).foreground,
        light.card);
    EXPECT_EQ(AppBadgeLook::colors(dark, true, ColorRole::Neutral, AppBadgeLook::Filled).foreground,
              dark.background);
    EXPECT_EQ(AppBadgeLook::colors(dark, true, ColorRole::Error, AppBadgeLook::Filled).foreground,
              dark.text);
    // Secondary is filled with text40, not with the text60 that its outline is derived from.
    EXPECT_EQ(
        AppBadgeLook::colors(light, false, ColorRole::Secondary, AppBadgeLook::Filled).background,
        light.text40);
}

// Every variant and style of badge, and every chip, keeps its label at 4.5:1 on what it
// shows in both themes (soft labels once took the role's base and were unreadable).
TEST(KitBadge, EveryVariantAndStyleReadsInBothThemes)
{
    for (const bool isDark : {false, true}) {
        const AppColors &p = AppColors::forTheme(isDark);
        // Walks the numeric values of the enums, here and in the loops below, so the roles and
        // styles must stay consecutive. A role added before Neutral or after Secondary would not
        // be covered.
        for (int variant = ColorRole::Neutral; variant <= ColorRole::Secondary; ++variant) {
            for (int style = AppBadgeLook::Soft; style <= AppBadgeLook::Filled; ++style) {
                const auto c = AppBadgeLook::colors(p, isDark, ColorRole::Role(variant),
                                                    AppBadgeLook::Style(style));
                // Soft and outline fills let the card show through, so the ground is worked out
                // first and the label is then laid over it. Comparing the raw colours would ignore
                // their alpha.
                const QColor ground = compositeOver(c.background, p.card);
                EXPECT_GE(contrastRatio(compositeOver(c.foreground, ground), ground), 4.5)
                    << (isDark ? "dark" : "light") << " variant " << variant << " style " << style;
            }
        }
        AppChipLook chips;
        for (int variant = ColorRole::Neutral; variant <= ColorRole::Secondary; ++variant) {
            for (const bool selected : {false, true}) {
                const QVariantMap look = chips.look(p, variant, selected, false);
                // Chips are measured on the page background, where badges are measured on the
                // card.
                const QColor ground =
                    compositeOver(look["background"].value<QColor>(), p.background);
                const QColor text = compositeOver(look["foreground"].value<QColor>(), ground);
                EXPECT_GE(contrastRatio(text, ground), 4.5)
                    << (isDark ? "dark" : "light") << " chip " << variant << " " << selected;
            }
        }
    }
}

TEST(KitAvatarStack, ShowsTheFirstAvatarsAndCountsTheRest)
{
    struct Case
    {
        // A total of -1 means that the children themselves are counted; any other total here may
        // exceed them, as when only the first avatars are supplied.
        int children, total, maxVisible;
        double size, overlap;
        int visible;
        QString bubble;
        double width;
        bool shown;
    };
    // The bubble counts total minus visible: 12 - 3 gives "+9". It takes a place like an avatar,
    // so the width is 24 for the first place plus 24 - 8 = 16 for each further one: three avatars
    // and a bubble make 24 + 3 * 16 = 72, three avatars alone 24 + 2 * 16 = 56. With an overlap of
    // 30 the step is held at 1, giving 24 + 2 * 1 = 26.
    const Case cases[] = {
        {5, -1, 3, 24, 8, 3, "+2", 72, true},
        {5, 12, 3, 24, 8, 3, "+9", 72, true},
        {3, -1, 3, 24, 8, 3, "+0", 56, true},
        // Overlap beyond the size: each avatar still moves on by one pixel.
        {3, -1, 3, 24, 30, 3, "+0", 26, true},
        {0, 4, 3, 24, 8, 0, "+4", 24, true},
        {0, -1, 3, 24, 8, 0, "+0", 0, false},
    };
    for (const Case &c : cases) {
        AppAvatarStackLayout layout;
        layout.setChildCount(c.children);
        layout.setTotalCount(c.total);
        layout.setMaxVisible(c.maxVisible);
        layout.setSize(c.size);
        layout.setOverlap(c.overlap);
        EXPECT_EQ(layout.visibleCount(), c.visible);
        EXPECT_EQ(layout.shown(), c.shown);
        // The text matters only when there is a bubble, so the "+0" in the other rows is never
        // compared.
        if (layout.hiddenCount() > 0) {
            EXPECT_EQ(layout.bubbleText(), c.bubble);
        }
        EXPECT_DOUBLE_EQ(layout.width(), c.width) << c.children << " " << c.overlap;
    }
}

TEST(KitButton, DisabledAndLoadingButtonsIgnoreHoverAndPress)
{
    // The last three flags are enabled, hovered and pressed. Both pointer flags are set, yet the
    // fill is the neutral 6 % tone and not a shade of primary.
    const auto disabled =
        AppButtonLook::colors(light, false, AppButtonLook::Primary, false, true, true);
    EXPECT_EQ(disabled.background, colorWithTone(light.text, 6));
    EXPECT_EQ(disabled.foreground, light.text40);
    EXPECT_FALSE(disabled.border);
    const auto outline =
        AppButtonLook::colors(light, false, AppButtonLook::Outline, false, true, false);
    // The same plain border as at rest; an enabled outline button would take the 24 % tone on
    // hover, as the next test shows.
    EXPECT_EQ(*outline.border, light.border);
}

TEST(KitButton, StatesTintTheFill)
{
    // Fixes everything but the two pointer states, so the three results below differ only because
    // of them.
    auto primary = [](bool hovered, bool pressed) {
        return AppButtonLook::colors(light, false, AppButtonLook::Primary, true, hovered, pressed)
            .background;
    };
    EXPECT_EQ(primary(false, false), light.primary);
    EXPECT_EQ(primary(true, false), colorWithTone(light.primary, 95));
    // Press wins over hover: with both set the tone is 90, not 95.
    EXPECT_EQ(primary(true, true), colorWithTone(light.primary, 90));
    EXPECT_EQ(
        AppButtonLook::colors(dark, true, AppButtonLook::Primary, true, false, false).foreground,
        dark.text);
    EXPECT_EQ(
        AppButtonLook::colors(light, false, AppButtonLook::Primary, true, false, false).foreground,
        light.onPrimary);

    const QColor blue(0, 0, 255);
    // A colour given by the caller replaces the theme's as the base of the tint, and the fill then
    // grows from 10 % on hover to 18 % on press.
    EXPECT_EQ(AppButtonLook::colors(light, false, AppButtonLook::Ghost, true, true, false, blue)
                  .background,
              colorWithTone(blue, 10));
    EXPECT_EQ(AppButtonLook::colors(light, false, AppButtonLook::Ghost, true, true, true, blue)
                  .background,
              colorWithTone(blue, 18));
    EXPECT_EQ(AppButtonLook::colors(light, false, AppButtonLook::Outline, true, true, false).border,
              colorWithTone(light.text, 24));
    // Far more than half of a button's height, 32 for Md, which is what gives fully rounded ends.
    EXPECT_EQ(AppButtonLook::radius(AppButtonLook::HeaderPill), 999);
    EXPECT_EQ(AppButtonLook::radius(AppButtonLook::Outline), 8);
    EXPECT_EQ(AppButtonLook::metrics(AppButtonLook::Md).height, 32);
}

TEST(KitChip, SecondaryIsACardUntilSelectedAndHoverOnlyChangesTheBorder)
{
    AppChipLook look;
    const QVariantMap idle = look.look(light, ColorRole::Secondary, false, false);
    EXPECT_EQ(idle["background"].value<QColor>(), light.card);
    EXPECT_EQ(idle["border"].value<QColor>(), light.border);
    const QVariantMap selected = look.look(light, ColorRole::Secondary, true, false);
    // The whole maps are compared, so a selected Secondary chip may not differ from a selected
    // Primary one in any entry.
    EXPECT_EQ(selected, look.look(light, ColorRole::Primary, true, false));
    const QVariantMap hovered = look.look(light, ColorRole::Secondary, false, true);
    // Background and foreground are compared with the idle chip's, so a change of the idle colours
    // needs no change here.
    EXPECT_EQ(hovered["background"], idle["background"]);
    EXPECT_EQ(hovered["foreground"], idle["foreground"]);
    EXPECT_EQ(hovered["border"].value<QColor>(), colorWithTone(light.text, 40));
}

TEST(KitTextField, PhoneModeKeepsTheNationalDigitsOnly)
{
    // The Persian zero. The Arabic-Indic digits in the table are different code points that look
    // alike, and both sets must be recognised.
    const QString fa0 = QString::fromUtf8("۰");
    struct Case
    {
        QString typed;
        int maxLength;
        QString stored;
    };
    // The country prefix and leading zeros go before the length is applied: "0098 9123456789" has
    // 14 digits, and cutting it to 10 first would leave "0098912345". Twelve digits without a
    // prefix are simply cut to ten. A maximum of 0 does not empty the text. Zeros alone leave
    // nothing, so a number cannot start with one.
    const Case cases[] = {
        {"0", 10, ""},
        {fa0 + fa0, 10, ""},
        {QString::fromUtf8("٠٠"), 10, ""},
        {"+98 912 345 6789", 10, "9123456789"},
        {"0098 9123456789", 10, "9123456789"},
        // Kept in Latin digits whatever was typed; the field shows the language's digits.
        {QString::fromUtf8("+98 ۹۱۲۳۴۵۶۷۸۹"), 10, "9123456789"},
        {QString::fromUtf8("٠٩١٢٣٤٥٦٧٨٩"), 10, "9123456789"},
        {"+98 0912 345 6789", 0, "9123456789"},
        {"09123456789", 10, "9123456789"},
        {"912abc 34", 10, "91234"},
        {"912345678901", 10, "9123456789"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AppTextFieldRules::phoneText("", c.typed, c.maxLength), c.stored)
            << c.typed.toStdString();
}

TEST(KitTextField, TheBorderTakesTheFirstMatchingState)
{
    AppTextFieldRules rules;
    const QColor given(1, 2, 3);
    // The flags are error, enabled, focused and hovered. Each call below switches off the state
    // that won before, which shows the order: given colour, error, disabled, focus, hover, plain.
    EXPECT_EQ(rules.borderColor(light, given, true, true, true, true), given);
    EXPECT_EQ(rules.borderColor(light, {}, true, true, true, true), light.error);
    // Enabled is false here, so the border is the faint text8 although focus and hover are both
    // set.
    EXPECT_EQ(rules.borderColor(light, {}, false, false, true, true), light.text8);
    EXPECT_EQ(rules.borderColor(light, {}, false, true, true, true), light.text40);
    EXPECT_EQ(rules.borderColor(light, {}, false, true, false, true),
              colorWithTone(light.text, 24));
    EXPECT_EQ(rules.borderColor(light, {}, false, true, false, false), light.border);
}

TEST(KitAttachments, PicturesFillRowsOfOneTwoThenThree)
{
    // A lone picture gets no row, because arrange() reports it as "single" instead.
    EXPECT_EQ(AppAttachmentLayout::pictureRowSizes(1), QList<int>());
    EXPECT_EQ(AppAttachmentLayout::pictureRowSizes(2), QList<int>({1, 1}));
    EXPECT_EQ(AppAttachmentLayout::pictureRowSizes(3), QList<int>({1, 2}));
    // After rows of one and two the rest goes in threes, and the last row takes what is left: 7 =
    // 1 + 2 + 3 + 1.
    EXPECT_EQ(AppAttachmentLayout::pictureRowSizes(7), QList<int>({1, 2, 3, 1}));
    EXPECT_EQ(AppAttachmentLayout::pictureRowSizes(9), QList<int>({1, 2, 3, 3}));
}

TEST(KitAttachments, SvgIsListedAsAFileAndOthersKeepTheirOrder)
{
    // A picture is recognised by its extension in either case or by its MIME type. The SVG stays a
    // file even though its kind says image.
    const QVariantList attachments{
        QVariantMap{{"fileName", "a.PNG"}},
        QVariantMap{{"fileName", "report.pdf"}},
        QVariantMap{{"fileName", "logo.svg"}, {"kind", "image"}},
        QVariantMap{{"mimeType", "image/heic"}, {"fileName", "b"}},
    };
    AppAttachmentLayout layout;
    // The result holds indices into the given list, not the attachments, so it is valid only for a
    // list in the same order.
    const QVariantMap arranged = layout.arrange(attachments);
    // -1 means that there is no lone picture. The two pictures, 0 and 3, take one row each, as
    // pictureRowSizes(2) says.
    EXPECT_EQ(arranged["single"].toInt(), -1);
    EXPECT_EQ(arranged["rows"].toList().size(), 2);
    EXPECT_EQ(arranged["rows"].toList().at(0).toList(), QVariantList({0}));
    EXPECT_EQ(arranged["rows"].toList().at(1).toList(), QVariantList({3}));
    EXPECT_EQ(arranged["others"].toList(), QVariantList({1, 2}));

    const QVariantMap one = layout.arrange({QVariantMap{{"kind", "image"}}});
    EXPECT_EQ(one["single"].toInt(), 0);
    EXPECT_TRUE(one["rows"].toList().isEmpty());
}

} // namespace
