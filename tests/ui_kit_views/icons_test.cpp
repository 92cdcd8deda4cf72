/*
 * Checks how icon names become bundled pictures and how an avatar's colour, initial and
 * measurements follow from a name and a size. The icon tests go from a free-form name to a
 * canonical one, then to an asset path, then to a URL whose path is looked up in the Qt resources.
 * The avatar tests compare fixed inputs with expected values and need no window.
 */
#include "ui_kit/app_avatar_look.h"
#include "ui_kit/app_icons.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

TEST(KitIcons, NormalisesNamesAndPathsByTheFirstMatchingWord)
{
    // The inputs mix folders, both slash styles, capitals, extensions, queries, fragments and
    // trailing numbers, none of which may affect the result. Blank or unknown text ends at
    // "folder".
    const std::pair<QString, QString> cases[] = {
        {QString(), "folder"},
        {"   ", "folder"},
        {"icons/Circle-Messages-3.SVG?v=2", "chat"},
        {"C:\\icons\\user_circle.png", "contact"},
        // Longer words are tested before the words they contain.
        {"stars", "stars"},
        {"star_5", "star"},
        {"users", "users"},
        {"user", "profile"},
        {"clock", "setting"},
        {"lock", "setting"},
        {"paper", "folder"},
        {"xyz", "folder"},
        {"https://cdn/x/home-2.webp#frag", "home"},
    };
    for (const auto &[input, expected] : cases)
        EXPECT_EQ(AppIcons::normalizeIconName(input), expected) << input.toStdString();
}

TEST(KitIcons, EveryCanonicalNameHasAShippedPicture)
{
    // The last entry is no known name; it makes sure that the fallback picture is shipped as well.
    const QStringList names{
        "widget",  "stars",  "clipboard",     "cloud",  "calendar", "chat",    "message",
        "star",    "home",   "imac",          "pc",     "activity", "list",    "like",
        "archive", "wallet", "users",         "ticket", "speaker",  "setting", "contact",
        "sun",     "moon",   "image",         "video",  "pin",      "grid",    "copy",
        "profile", "folder", "something-else"};
    for (const QString &name : names) {
        const QString asset = AppIcons::iconAssetForName(name);
        const QUrl url = AppIcons::urlFor(asset);
        // Stops the test here, since an empty URL would leave only ":" for the resource look-up
        // below.
        ASSERT_TRUE(url.isValid() && !url.isEmpty()) << asset.toStdString();
        // QFile reads resources under a ":/" path rather than a qrc URL, so the colon is put in
        // front of the URL's path.
        EXPECT_TRUE(QFile::exists(":" + url.path())) << url.toString().toStdString();
    }
    EXPECT_EQ(AppIcons::iconAssetForName("pin"), "assets/icons/common/pin-bold.svg");
}

TEST(KitIcons, TheViewsIconsAndFlagsAreAllShipped)
{
    const QStringList assets{"assets/icons/common/close_remove_outline.svg",
                             "assets/icons/common/checkmark_outline.svg",
                             "assets/icons/common/info_square_outline.svg",
                             "assets/icons/common/refresh_right_outline.svg",
                             "assets/icons/common/calendar_outline.svg",
                             "assets/icons/common/share_outline.svg",
                             "assets/icons/common/delete_outline.svg",
                             "assets/icons/common/link_outline.svg",
                             "assets/icons/common/circle_message_2_line_outline.svg",
                             "assets/icons/common/folder_file_outline.svg",
                             "assets/icons/common/enlarge_outline.svg",
                             "assets/icons/common/shrink_outline.svg",
                             "assets/icons/flags/ir_flag.png",
                             "assets/icons/flags/sa_flag.png",
                             "assets/icons/flags/gb_flag.png"};
    for (const QString &asset : assets)
        EXPECT_TRUE(QFile::exists(":" + AppIcons::urlFor(asset).path())) << asset.toStdString();
    // An asset that is not shipped gives an empty URL, not a URL to nothing, so a caller can test
    // for it.
    EXPECT_TRUE(AppIcons::urlFor("assets/icons/common/unknown.svg").isEmpty());
}

TEST(KitIcons, AProjectWithoutIconShowsTheFolderOfItsColour)
{
    EXPECT_EQ(AppIcons::itemIconAsset("", true), "assets/icons/common/folder_file_outline.svg");
    EXPECT_EQ(AppIcons::itemIconAsset("", false), "assets/icons/common/folder_file_bold.svg");
    // The flag chooses between outline and bold only for the missing icon above; a named icon
    // stays bold even with true.
    EXPECT_EQ(AppIcons::itemIconAsset("wallet", true), "assets/icons/common/wallet_bold.svg");
}

TEST(KitAvatars, PicksTheRoleOfTheFirstLetter)
{
    // Letters do not use the digit rule further down: "M" is code point 77 and 77 % 6 = 5 would
    // mean accent, yet error is expected, in either case and for the Persian letter of the same
    // sound.
    const std::pair<QString, ColorGroup> cases[] = {
        {QString::fromUtf8("مریم"), ColorGroup::error},
        {"Mina", ColorGroup::error},
        {"mina", ColorGroup::error},
        // A vowel mark before the letter is skipped.
        {QString::fromUtf8("\u064Eب"), ColorGroup::info},
        {"  Sara", ColorGroup::primary},
        {"", ColorGroup::text},
        {"   ", ColorGroup::text},
    };
    for (const auto &[name, group] : cases)
        EXPECT_EQ(AppAvatarLook::groupForName(name), group) << name.toStdString();
    // A digit takes the role at (code point mod 6) of error, success, info, primary, warning,
    // accent.
    EXPECT_EQ(AppAvatarLook::groupForName("7 team"), ColorGroup::success); // 55 % 6 = 1
    EXPECT_EQ(AppAvatarLook::groupForName("0"), ColorGroup::error);        // 48 % 6 = 0
}

TEST(KitAvatars, TakesAWholeCharacterAsTheInitial)
{
    EXPECT_EQ(AppAvatarLook::initialOf("  Ali", "?"), "A");
    EXPECT_EQ(AppAvatarLook::initialOf("", "?"), "?");
    // A flag is two code points but one character.
    const QString flag = QString::fromUtf8("\U0001F1EE\U0001F1F7 team");
    // The flag takes four UTF-16 units, so cutting after one QChar or even one code point would
    // break it.
    EXPECT_EQ(AppAvatarLook::initialOf(flag, "?"), QString::fromUtf8("\U0001F1EE\U0001F1F7"));
}

TEST(KitAvatars, SizesFollowTheAvatarSize)
{
    AppAvatarLook look;
    // The three values fit 2.5 times the size held between 48 and 256: 40 gives 100, 16 would give
    // only 40, and 120 would give 300.
    EXPECT_EQ(look.decodeSize(40), 100);
    EXPECT_EQ(look.decodeSize(16), 48);
    EXPECT_EQ(look.decodeSize(120), 256);
    EXPECT_DOUBLE_EQ(look.onlineDotSize(24), 8);
    EXPECT_DOUBLE_EQ(look.onlineBorderWidth(24), 1.5);
    // 11.2 is 0.28 of 40. The same share of 24 would be 6.72, but the dot above is 8, so small
    // avatars get a relatively larger one.
    EXPECT_NEAR(look.onlineDotSize(40), 11.2, 1e-9);
    EXPECT_DOUBLE_EQ(look.onlineBorderWidth(40), 2);
    EXPECT_DOUBLE_EQ(look.letterFontSize(40), 18);
    // The letter's share grows on small avatars: 9.28 of 16 is 0.58, against 18 of 40, which is
    // 0.45.
    EXPECT_NEAR(look.letterFontSize(16), 9.28, 1e-9);
    EXPECT_TRUE(look.isCircle(16, 999, false));
    EXPECT_FALSE(look.isCircle(40, 12, false));
    // Half the size is the boundary and counts as a circle: 20 of 40 passes while 12 does not. A
    // value far beyond half, such as 999 for 16, passes too.
    EXPECT_TRUE(look.isCircle(40, 20, false));
}

} // namespace
