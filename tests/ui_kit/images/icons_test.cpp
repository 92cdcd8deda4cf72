/*
 * The icon tests follow a name through AppIcons to an asset path, then to a URL, and finally to a
 * file in the Qt resources, so a broken link at any of these steps shows up. One of them also
 * scans the source tree on disk, which must therefore be present at VESK_SOURCE_DIR when the test
 * runs. The avatar tests check how AppAvatarLook turns a name into a colour role, an initial and a
 * gradient, and an avatar size into the measures of its parts.
 */
#include "ui_kit/images/app_icons.h"
#include "ui_kit/looks/app_avatar_look.h"
#include "ui_kit/theme/app_colors.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

TEST(KitIcons, NormalisesNamesAndPathsByTheFirstMatchingWord)
{
    // The order of the word tests matters: "stars" contains "star", so testing the shorter word
    // first would lose the plural icon. Folder, letter case, extension, query and fragment do not
    // disturb the match, and "folder" answers both blank and unrecognised input.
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
    // The last name is deliberately unknown: the fallback must have a picture too.
    const QStringList names{
        "widget",  "stars",  "clipboard",     "cloud",  "calendar", "chat",    "message",
        "star",    "home",   "imac",          "pc",     "activity", "list",    "like",
        "archive", "wallet", "users",         "ticket", "speaker",  "setting", "contact",
        "sun",     "moon",   "image",         "video",  "pin",      "grid",    "copy",
        "profile", "folder", "something-else"};
    for (const QString &name : names) {
        const QString asset = AppIcons::iconAssetForName(name);
        const QUrl url = AppIcons::urlFor(asset);
        // An empty URL would leave just ":" as the path below, which names no picture, so the test
        // stops here first.
        ASSERT_TRUE(url.isValid() && !url.isEmpty()) << asset.toStdString();
        // QFile reads resources as ":/path" and does not understand URLs, hence the colon before
        // the URL's path.
        EXPECT_TRUE(QFile::exists(":" + url.path())) << url.toString().toStdString();
    }
    // Existence alone would accept the wrong picture, so one exact path is pinned.
    EXPECT_EQ(AppIcons::iconAssetForName("pin"), "assets/icons/common/pin-bold.svg");
}

// Every icon the code names (views, the module catalogue, the kit) is shipped: an unshipped
// one is silently hidden by the views that check for it, and drawn as nothing by the others.
TEST(KitIcons, EveryIconTheCodeNamesIsShipped)
{
    // Matches complete paths only. A path assembled at run time from a folder and a name is not
    // found here, while one mentioned in a source comment is.
    static const QRegularExpression assetPath(
        QStringLiteral(R"(assets/icons/[A-Za-z0-9_/.\-]+\.(?:svg|png))"));
    // A set, so an icon named in many files is checked and reported once.
    QSet<QString> named;
    QDirIterator files(QStringLiteral(VESK_SOURCE_DIR "/src"),
                       {QStringLiteral("*.qml"), QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        for (const auto &match : assetPath.globalMatch(text))
            named.insert(match.captured(0));
    }
    // The module catalogue and the sign-in screens are among them.
    ASSERT_TRUE(named.contains("assets/icons/modules/cloud_outline.svg"));
    // These known paths also guard the scan itself: if it found no files, the loop below would
    // check nothing and pass.
    ASSERT_TRUE(named.contains("assets/icons/common/timer_outline.svg"));
    for (const QString &asset : named) {
        const QUrl url = AppIcons::urlFor(asset);
        EXPECT_FALSE(url.isEmpty()) << "not mapped: " << asset.toStdString();
        // An unmapped icon has already failed above; the isEmpty test keeps it from being reported
        // a second time as not shipped.
        EXPECT_TRUE(url.isEmpty() || QFile::exists(":" + url.path()))
            << "not shipped: " << url.toString().toStdString();
    }
    EXPECT_TRUE(AppIcons::urlFor("assets/icons/common/unknown.svg").isEmpty());
}

TEST(KitIcons, AProjectWithoutIconShowsTheFolderOfItsColour)
{
    // The flag chooses between outline and bold for an empty icon name; the named wallet is bold
    // even with true.
    EXPECT_EQ(AppIcons::itemIconAsset("", true), "assets/icons/common/folder_file_outline.svg");
    EXPECT_EQ(AppIcons::itemIconAsset("", false), "assets/icons/common/folder_file_bold.svg");
    EXPECT_EQ(AppIcons::itemIconAsset("wallet", true), "assets/icons/common/wallet_bold.svg");
}

TEST(KitAvatars, PicksTheRoleOfTheFirstLetter)
{
    // Upper and lower case share a role, and so do the Persian and Latin M here. Leading spaces
    // and invisible marks are passed over, and a name with nothing left is Neutral.
    const std::pair<QString, ColorRole::Role> cases[] = {
        {QString::fromUtf8("مریم"), ColorRole::Error},
        {"Mina", ColorRole::Error},
        {"mina", ColorRole::Error},
        // A vowel mark before the letter is skipped.
        {QString::fromUtf8("\u064Eب"), ColorRole::Info},
        {"  Sara", ColorRole::Primary},
        // A name shown isolated keeps its colour and its letter.
        {QString::fromUtf8("\u2068مریم\u2069"), ColorRole::Error},
        {"", ColorRole::Neutral},
        {"   ", ColorRole::Neutral},
    };
    for (const auto &[name, group] : cases)
        EXPECT_EQ(AppAvatarLook::groupForName(name), group) << name.toStdString();
    // A digit takes the role at (code point mod 6) of error, success, info, primary, warning,
    // accent.
    EXPECT_EQ(AppAvatarLook::groupForName("7 team"), ColorRole::Success); // 55 % 6 = 1
    EXPECT_EQ(AppAvatarLook::groupForName("0"), ColorRole::Error);        // 48 % 6 = 0
    // The isolate marks are invisible, so taking the first code point as it stands would draw an
    // empty avatar.
    EXPECT_EQ(AppAvatarLook::initialOf(QString::fromUtf8("\u2068Sara\u2069"), "?"), "S");
}

// The white initial must read on both ends of the gradient, whatever the name's colour; the
// dark theme once took its white neutral base and the letter vanished.
TEST(KitAvatars, TheWhiteInitialReadsOnTheWholeGradient)
{
    AppAvatarLook look;
    // The empty name brings in the Neutral role.
    QStringList names{""};
    for (char letter = 'a'; letter <= 'z'; ++letter)
        names << QString(QChar(letter)); // the letters reach every role
    for (const QString &name : names) {
        const QVariantMap gradient = look.gradientForName(name);
        for (const char *stop : {"top", "bottom"})
            EXPECT_GE(contrastRatio(Qt::white, gradient.value(stop).value<QColor>()), 4.5)
                << name.toStdString() << " " << stop;
    }
}

TEST(KitAvatars, TakesAWholeCharacterAsTheInitial)
{
    EXPECT_EQ(AppAvatarLook::initialOf("  Ali", "?"), "A");
    EXPECT_EQ(AppAvatarLook::initialOf("", "?"), "?");
    // A flag is two code points but one character.
    const QString flag = QString::fromUtf8("\U0001F1EE\U0001F1F7 team");
    // Each of the two code points takes two UTF-16 units, so cutting after one QChar would leave
    // half a surrogate pair, and cutting after one code point half a flag.
    EXPECT_EQ(AppAvatarLook::initialOf(flag, "?"), QString::fromUtf8("\U0001F1EE\U0001F1F7"));
}

TEST(KitAvatars, SizesFollowTheAvatarSize)
{
    AppAvatarLook look;
    // The same rule as decideAvatarImage's decodeSize: 2.5 times the size, between 48 and 256. 16
    // gives 40, raised to 48; 120 gives 300, cut to 256.
    EXPECT_EQ(look.decodeSize(40), 100);
    EXPECT_EQ(look.decodeSize(16), 48);
    EXPECT_EQ(look.decodeSize(120), 256);
    EXPECT_DOUBLE_EQ(look.onlineDotSize(24), 8);
    EXPECT_DOUBLE_EQ(look.onlineBorderWidth(24), 1.5);
    // 11.2 is 0.28 of 40. The same share of 24 would be 6.72, yet 8 is expected above, so the dot
    // does not shrink in proportion.
    EXPECT_NEAR(look.onlineDotSize(40), 11.2, 1e-9);
    EXPECT_DOUBLE_EQ(look.onlineBorderWidth(40), 2);
    EXPECT_DOUBLE_EQ(look.letterFontSize(40), 18);
    // The letter takes a larger share of a small avatar: 9.28 is 0.58 of 16, while 18 is 0.45 of
    // 40.
    EXPECT_NEAR(look.letterFontSize(16), 9.28, 1e-9);
    EXPECT_TRUE(look.isCircle(16, 999, false));
    EXPECT_FALSE(look.isCircle(40, 12, false));
    // A radius of half the size already makes a circle; 12 on a 40 avatar leaves rounded corners.
    EXPECT_TRUE(look.isCircle(40, 20, false));
}

TEST(KitIcons, FileTypeIconsByKindThenExtension)
{
    const QString prefix = QStringLiteral("assets/icons/common/");
    struct Case
    {
        const char *fileName;
        bool isVideo;
        bool isAudio;
        const char *icon;
    };
    // The flags win over the name, and video wins over audio when both are set. Otherwise the text
    // after the last dot decides, in any letter case: "backup.tar.gz" counts as gz. A name without
    // a dot is tried as an extension itself, so "zip" is an archive while "notes" falls to the
    // text icon, as do an empty name and a trailing dot.
    const Case cases[] = {
        {"report.PDF", false, false, "document_pdf_bold"},
        {"backup.tar.gz", false, false, "document_zip_bold"},
        {"zip", false, false, "document_zip_bold"},
        {"notes", false, false, "document_text_bold"},
        {"slides.pdf", true, false, "video_bold"},
        {"slides.pdf", false, true, "song_bold"},
        {"clip.mkv", true, true, "video_bold"},
        {"a.7z", false, false, "document_zip_bold"},
        {"photo.HEIC", false, false, "image_2_bold"},
        {"logo.svg", false, false, "image_2_bold"},
        {"movie.webm", false, false, "video_bold"},
        {"letter.docx", false, false, "microsoft_word_bold"},
        {"sheet.csv", false, false, "microsoft_excel_bold"},
        {"deck.pptx", false, false, "microsoft_powerpoint_bold"},
        {"ring.m4r", false, false, "song_bold"},
        {"trailing.", false, false, "document_text_bold"},
        {"", false, false, "document_text_bold"},
    };
    for (const Case &row : cases)
        EXPECT_EQ(
            AppIcons::fileTypeIconAsset(QString::fromUtf8(row.fileName), row.isVideo, row.isAudio),
            prefix + QString::fromLatin1(row.icon) + QStringLiteral(".svg"))
            << row.fileName;
}

} // namespace
