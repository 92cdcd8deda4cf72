// The decisions of the sign-in screens, the window frame and the module header.

#include "app/views/app_frame_layout.h"
#include "app/views/sign_in_format.h"

#include <gtest/gtest.h>

namespace {

using vesk::AppFrameLayout;
using vesk::SignInFormat;

// Each typed text goes through normalizeDigits before isValidPhone, so the table pins the two
// together: "912-345 6789" passes although it holds a hyphen and a space. Ten digits starting with
// 9 are accepted, as is the same number with a leading 0, while the +98 form is refused.
TEST(SignInFormatTest, PhoneValidityAfterDigitNormalisation)
{
    struct Case
    {
        const char *typed;
        // Expected result for the normalised text, not for the text as typed.
        bool valid;
    };
    const Case cases[] = {
        {"9123456789", true},   {"09123456789", true}, {"912-345 6789", true},
        {"۹۱۲۳۴۵۶۷۸۹", true},  // Persian digits
        {"٩١٢٣٤٥٦٧٨٩", true},  // Arabic-Indic digits
        {"8123456789", false}, // must begin with 9
        {"912345678", false},  // one digit short
        {"91234567890", false}, {"", false},           {"+989123456789", false},
    };
    for (const Case &c : cases) {
        const QString normalised = SignInFormat::normalizeDigits(QString::fromUtf8(c.typed));
        EXPECT_EQ(SignInFormat::isValidPhone(normalised), c.valid) << c.typed;
    }
    // QRegularExpression's \d (PCRE2 without UCP) matches ASCII digits only: other scripts'
    // digits are not taken as a number without normalisation.
    for (const char *raw : {"۹۱۲۳۴۵۶۷۸۹", "٩١٢٣٤٥٦٧٨٩", "0۹۱۲۳۴۵۶۷۸۹"})
        EXPECT_FALSE(SignInFormat::isValidPhone(QString::fromUtf8(raw))) << raw;
    // One input can mix scripts: the Persian ۰۹۱ and the Arabic-Indic ٢ both become ASCII, and the
    // surrounding spaces go.
    EXPECT_EQ(SignInFormat::normalizeDigits(QString::fromUtf8("  ۰۹۱٢ ")), QStringLiteral("0912"));
}

TEST(SignInFormatTest, CodeAndUserNameFilters)
{
    // Digits of all three scripts are converted and the letter and hyphen dropped, which leaves
    // 123456789; the cut to six comes after that, so dropped characters don't use up places in the
    // code.
    EXPECT_EQ(SignInFormat::filterOtpCode(QString::fromUtf8("۱۲a3-4٥6789")), "123456");
    // ASCII letters, digits, underscore and dot stay; the hyphen, the space and the Persian
    // letters are removed. The next check shows that upper case is kept as typed.
    EXPECT_EQ(SignInFormat::filterUserName(QString::fromUtf8("sa-ra 9_.سارا")), "sara9_.");
    EXPECT_EQ(SignInFormat::filterUserName(QStringLiteral("A_b.9")), "A_b.9");
}

TEST(SignInFormatTest, CountdownTextAndProgress)
{
    // 125 seconds is 2 * 60 + 5, with both parts padded to two digits. Negative time reads as
    // 00:00.
    EXPECT_EQ(SignInFormat::countdownText(125), "02:05");
    EXPECT_EQ(SignInFormat::countdownText(0), "00:00");
    EXPECT_EQ(SignInFormat::countdownText(-3), "00:00");
    // Progress is the elapsed share, 1 - remaining / total. Half-time can't show the direction,
    // but the clamped cases do: 90 of 60 left would give -0.5 and becomes 0, and -5 left would
    // exceed 1 and becomes 1.
    EXPECT_DOUBLE_EQ(SignInFormat::resendProgress(30, 60), 0.5);
    EXPECT_DOUBLE_EQ(SignInFormat::resendProgress(10, 0), 1.0);  // no total
    EXPECT_DOUBLE_EQ(SignInFormat::resendProgress(90, 60), 0.0); // clamped
    EXPECT_DOUBLE_EQ(SignInFormat::resendProgress(-5, 60), 1.0);
}

TEST(SignInFormatTest, ErrorToastText)
{
    struct Case
    {
        const char *error;
        const char *text;
        // Whether the text left after stripping, not the raw error, is a translation key.
        // "authorisation failed" guards against matching on the bare letters "auth".
        bool isKey;
    };
    const Case cases[] = {
        {"auth.invalid_otp_error", "auth.invalid_otp_error", true},
        {"  Exception:  errors.server ", "errors.server", true},
        {"Exception: Connection refused", "Connection refused", false},
        {"authorisation failed", "authorisation failed", false},
    };
    for (const Case &c : cases) {
        const QString text = SignInFormat::errorToastText(QString::fromUtf8(c.error));
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.error;
        EXPECT_EQ(SignInFormat::isTranslationKey(text), c.isKey) << c.error;
    }
}

TEST(SignInFormatTest, StepsOutsideTheFlowShowThePhoneStep)
{
    EXPECT_EQ(SignInFormat::stepKey(1), "otp_step");
    EXPECT_EQ(SignInFormat::stepTitleKey(2), "auth.complete_profile_title");
    // Step numbers past the end or below zero fall back to the phone step's texts instead of
    // failing.
    EXPECT_EQ(SignInFormat::stepKey(7), "phone_step");
    EXPECT_EQ(SignInFormat::stepSubtitleKey(-1), "auth.login_subtitle");
}

// fullWindow holds when signed out or when the release is blocked. minimalBar holds then too, and
// also for a signed-in user with zero workspaces, but only once loading has ended and the user is
// known. Rows three and four each change one flag of row two, so a count of 0 that isn't final yet
// doesn't switch the bar.
TEST(AppFrameLayoutTest, LayoutAndBarFollowSignInShellAndRelease)
{
    struct Case
    {
        bool signedIn, releaseBlocked, shellLoading, hasUser;
        int workspaces;
        bool fullWindow, minimalBar;
    };
    const Case cases[] = {
        {false, false, false, false, 0, true, true},  // sign-in screen
        {true, false, false, true, 0, false, true},   // loaded, no workspace
        {true, false, true, true, 0, false, false},   // still loading
        {true, false, false, false, 0, false, false}, // user not known yet
        {true, false, false, true, 2, false, false},  // normal
        {true, true, false, true, 2, true, true},     // release held
    };
    for (const Case &c : cases) {
        EXPECT_EQ(AppFrameLayout::fullWindow(c.signedIn, c.releaseBlocked), c.fullWindow);
        EXPECT_EQ(AppFrameLayout::minimalBar(c.signedIn, c.releaseBlocked, c.shellLoading,
                                             c.hasUser, c.workspaces),
                  c.minimalBar);
    }
}

// Query, fragment and trailing slash are cut from the path, yet "/" stays "/". A project's chat
// counts as top level while its tasks don't, and a bare "/projects/p1" names no module, so it
// falls back to "ai".
TEST(AppFrameLayoutTest, HeaderFactsOfLocations)
{
    struct Case
    {
        const char *location;
        const char *path;
        bool topLevel;
        const char *module;
    };
    const Case cases[] = {
        {"/ai", "/ai", true, "ai"},
        {"/chat?room=r9#m", "/chat", true, "chat"},
        {"/projects/p1/chat/", "/projects/p1/chat", true, "chat"},
        {"/projects/p1/tasks", "/projects/p1/tasks", false, "tasks"},
        {"/projects/p1", "/projects/p1", false, "ai"},
        {"/projects/", "/projects", true, "projects"},
        {"/ai/conversation/c1", "/ai/conversation/c1", false, "ai"},
        {"/", "/", true, "ai"},
        {"", "", true, "ai"},
    };
    for (const Case &c : cases) {
        // All three functions get the raw location, so each must cope with the query and trailing
        // slash by itself.
        const QString location = QString::fromUtf8(c.location);
        EXPECT_EQ(AppFrameLayout::headerPath(location), c.path) << c.location;
        EXPECT_EQ(AppFrameLayout::isTopLevel(location), c.topLevel) << c.location;
        EXPECT_EQ(AppFrameLayout::currentModule(location), c.module) << c.location;
    }
    // Back needs both flags and a location that isn't top level; the three checks below each break
    // one of these conditions.
    EXPECT_TRUE(AppFrameLayout::showBack(true, true, "/projects/p1/tasks"));
    EXPECT_FALSE(AppFrameLayout::showBack(false, true, "/projects/p1/tasks"));
    EXPECT_FALSE(AppFrameLayout::showBack(true, false, "/projects/p1/tasks"));
    EXPECT_FALSE(AppFrameLayout::showBack(true, true, "/projects/p1/chat/"));
    EXPECT_EQ(AppFrameLayout::moduleTitleKey("/projects"), "sidebar.projects");
    EXPECT_EQ(AppFrameLayout::moduleTitleKey("/projects/p1/board"), "sidebar.board");
    // An unrecognised module takes the title of the "ai" fallback.
    EXPECT_EQ(AppFrameLayout::moduleTitleKey("/unknown"), "sidebar.ai");
}

} // namespace
