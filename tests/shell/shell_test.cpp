// The decisions of the sign-in screens, the window frame and the module header.

#include "core/app/app_fonts.h"
#include "core/network/api_exception.h"
#include "core/storage/protected_store.h"
#include "core/storage/secure_storage_service.h"
#include "shell/app_frame_layout.h"
#include "shell/sign_in/sign_in_actions.h"
#include "shell/sign_in/sign_in_format.h"
#include "support/recording_logger.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QTextLayout>

namespace {

using vesk::AppFrameLayout;
using vesk::SignInActions;
using vesk::SignInFormat;

// Every glyph of a text set in the default font, or in either bundled face, comes from a
// bundled face: Persian words in English text and Latin ones in Persian text included.
TEST(AppFontsTest, NoTextFallsBackToASystemFace)
{
    ASSERT_GT(vesk::AppFonts::loadBundled(), 0);
    const QStringList bundled{QStringLiteral("Vazirmatn"), QStringLiteral("Inter")};
    // Mixes Latin and Persian letters with Persian, ASCII and Arabic-Indic digits, so that a face
    // lacking some of them forces Qt to merge in another.
    const QString mixed = QString::fromUtf8("Vesk وسک ۱۲۳ 123 ٤٥");
    for (const char *language : {"fa", "ar", "en"}) {
        vesk::AppFonts::applyDefaultFont(QString::fromLatin1(language));
        const QFont application = QGuiApplication::font();
        // QFontInfo reports the face Qt really matched, whereas the QFont's own family() would
        // just repeat the requested name.
        EXPECT_EQ(QFontInfo(application).family(),
                  vesk::AppFonts::defaultFamilyFor(QString::fromLatin1(language)));
        QFont inter(QStringLiteral("Inter"));
        QFont vazirmatn(QStringLiteral("Vazirmatn"));
        for (const QFont &font : {application, inter, vazirmatn}) {
            // Laying the text out makes Qt choose a face for each stretch of characters.
            // glyphRuns() splits by the face used, so a system fallback shows up as a run with a
            // foreign family name. No width is set on the line, so the whole text lands on that
            // one line.
            QTextLayout layout(mixed, font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            for (const QGlyphRun &run : layout.glyphRuns())
                EXPECT_TRUE(bundled.contains(run.rawFont().familyName()))
                    << language << " " << qPrintable(font.family()) << " drew with "
                    << qPrintable(run.rawFont().familyName());
        }
    }
}

TEST(SignInCodeEntryTest, KeystrokesIntoTheCells)
{
    struct Case
    {
        const char *name;
        const char *code;
        const char *edited; // the hidden input after the keystroke or paste
        int cursor;         // its cursor after it
        const char *result;
    };
    // The rows follow one rule: keep the digits left of the cursor, cut to six. Typing 1 into
    // tapped cell 3 of "000000" gives "0001000" with the cursor at 4, so "0001" remains. In the
    // letter row just "x" stands left of the cursor, so there is no digit to keep and the old code
    // stays.
    const Case cases[] = {
        {"typed at the end", "12", "123", 3, "123"},
        {"full code: typing starts over at the first cell", "000000", "1000000", 1, "1"},
        {"tapped cell: cells after it are dropped", "000000", "0001000", 4, "0001"},
        {"a seventh digit at the end changes nothing", "123456", "1234567", 7, "123456"},
        {"a letter changes nothing", "000000", "x000000", 1, "000000"},
        {"Persian digits", "", "۱۲۳", 3, "123"},
        {"paste into the first cell", "000000", "123456000000", 6, "123456"},
        {"paste longer than the code", "", "12345678", 8, "123456"},
        {"erased", "123", "12", 2, "12"},
        {"everything selected and replaced", "000000", "5", 1, "5"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SignInActions::codeAfterEdit(QString::fromUtf8(c.code),
                                               QString::fromUtf8(c.edited), c.cursor),
                  QString::fromUtf8(c.result))
            << c.name;

    // The typing cell is the first empty one; a full code wraps round to cell 0, where the next
    // digit starts it over.
    EXPECT_EQ(SignInActions::typingCell(""), 0);
    EXPECT_EQ(SignInActions::typingCell("123"), 3);
    EXPECT_EQ(SignInActions::typingCell("123456"), 0);
    // A tap cannot leave a hole: with two digits typed, cell 5 becomes cell 2, the first empty
    // one. On a full code the index is merely held to the last cell, 5.
    EXPECT_EQ(SignInActions::tappedCell("12", 5), 2);
    EXPECT_EQ(SignInActions::tappedCell("123456", 3), 3);
    EXPECT_EQ(SignInActions::tappedCell("123456", 9), 5);
}

// A tap anywhere on the code field lands in a cell; what the cells show follows the code,
// the typing cell and the focus.
TEST(SignInCodeEntryTest, TapsLandInCellsAndCellsShowTheCode)
{
    struct Tap
    {
        double x;
        int cell;
    };
    // Cells 48 wide, 10 apart: cell 1 spans 58..106, the gap before it 48..58.
    const Tap taps[] = {{0, 0}, {47, 0}, {52.9, 0}, {53, 1}, {106, 1}, {-30, 0}, {400, 5}};
    for (const Tap &t : taps)
        EXPECT_EQ(SignInActions::cellAt(t.x, 48, 10), t.cell) << t.x;
    EXPECT_EQ(SignInActions::cellAt(100, 0, 0), 0); // a row not laid out yet

    struct Case
    {
        const char *name;
        const char *code;
        int typingCell;
        bool hasFocus;
        const char *language;
        QStringList digits;
        int focused; // -1: none
    };
    // The code itself stays in ASCII; the language changes just the digits drawn in the cells.
    const Case cases[] = {
        {"Persian digits, cursor after them", "12", 2, true, "fa", {"۱", "۲", "", "", "", ""}, 2},
        {"Latin digits in English", "12", 2, true, "en", {"1", "2", "", "", "", ""}, 2},
        {"no cursor without the focus", "12", 2, false, "en", {"1", "2", "", "", "", ""}, -1},
        {"a full code is typed over from the first cell",
         "123456",
         0,
         true,
         "en",
         {"1", "2", "3", "4", "5", "6"},
         0},
    };
    for (const Case &c : cases) {
        const QVariantList cells = SignInActions::codeCells(
            QString::fromUtf8(c.code), c.typingCell, c.hasFocus, QString::fromLatin1(c.language));
        // Six cells come back however short the code is, the unused ones with an empty digit.
        ASSERT_EQ(cells.size(), 6) << c.name;
        QStringList digits;
        int focused = -1;
        for (int i = 0; i < cells.size(); ++i) {
            const QVariantMap cell = cells.at(i).toMap();
            digits << cell.value(QStringLiteral("digit")).toString();
            if (cell.value(QStringLiteral("focused")).toBool()) {
                // `focused` holds the last marked cell, so without this check a second marked cell
                // would go unnoticed.
                EXPECT_EQ(focused, -1) << c.name << ": two cells with the cursor";
                focused = i;
            }
        }
        EXPECT_EQ(digits, c.digits) << c.name;
        EXPECT_EQ(focused, c.focused) << c.name;
    }
}

// A server that accepts only "123456", answering at once.
struct CodeCheckingRepository : vesk::AuthRepository
{
    QStringList checked;
    int requested = 0;
    // Nothing here is awaited, and a QCoro task starts running when it is called, so it has
    // already finished when it returns. That is what lets the tests below check results straight
    // after a call, with no event loop.
    QCoro::Task<vesk::OtpChallenge> requestOtp(QString) override
    {
        ++requested;
        vesk::OtpChallenge challenge;
        challenge.challengeId = QStringLiteral("c");
        co_return challenge;
    }
    QCoro::Task<vesk::UserProfile> verifyOtp(QString, QString code, QString) override
    {
        // Recorded before the comparison, as the throw would otherwise lose the refused attempts
        // the tests count.
        checked << code;
        if (code != QLatin1String("123456"))
            throw vesk::ApiException(QStringLiteral("wrong code"));
        vesk::UserProfile user;
        user.isProfileComplete = true;
        co_return user;
    }
    QCoro::Task<> logout() override { co_return; }
    QCoro::Task<vesk::UserProfile> updateProfile(vesk::ProfileUpdate) override
    {
        co_return vesk::UserProfile{};
    }
    QCoro::Task<std::optional<vesk::UserProfile>> fetchCurrentProfile() override
    {
        co_return std::nullopt;
    }
    QCoro::Task<QList<vesk::DeviceSession>> getDevices() override
    {
        co_return QList<vesk::DeviceSession>{};
    }
    QCoro::Task<> removeDevice(QString) override { co_return; }
    QCoro::Task<QString> uploadAvatar(QByteArray, QString) override { co_return QString(); }
};

// Keystrokes as the code form sends them: digits and letters are typed at the typing cell,
// "<" is Backspace, "\n" is Enter and "@n" taps cell n.
TEST(SignInCodeEntryTest, AFailedCodeIsSentAgainByEnterButNotByKeystrokesThatDoNotChangeIt)
{
    struct Case
    {
        const char *name;
        const char *keys;
        QStringList checked;
        const char *code;
    };
    // "000000<1" erases to "00000", then 1 completes "000001", which is sent. "000000@3111" taps
    // cell 3; the first 1 cuts the code to "0001", and the third fills it to "000111". In the
    // letter row the edit returns the same code, so nothing is sent a second time.
    const Case cases[] = {
        {"a wrong code, then the right one", "000000123456", {"000000", "123456"}, "123456"},
        {"Enter on the failed code checks it again, each time",
         "000000\n\n",
         {"000000", "000000", "000000"},
         "000000"},
        {"a letter after a failure", "000000x", {"000000"}, "000000"},
        {"a seventh keystroke starts the code over", "0000000", {"000000"}, "0"},
        {"the same code typed again on purpose", "000000000000", {"000000", "000000"}, "000000"},
        {"the last digit erased and retyped differently",
         "000000<1",
         {"000000", "000001"},
         "000001"},
        {"a tapped cell is retyped from there", "000000@3111", {"000000", "000111"}, "000111"},
        {"Enter on a short code asks nothing", "12\n", {}, "12"},
    };
    for (const Case &c : cases) {
        // Everything is rebuilt per row, so no failed code or error carries over. Locals are
        // destroyed in reverse, so `actions` goes before the view model it points to, and that
        // before the repository, storage and logger it was given.
        vesk::test::TempHome home;
        vesk::SecureStorageService storage(std::make_shared<vesk::MemoryProtectedStore>(),
                                           vesk::AppLogger::create());
        CodeCheckingRepository repository;
        vesk::test::RecordingLogger logger;
        vesk::AuthViewModel auth(repository, storage, logger, false);
        SignInActions actions;
        actions.setAuth(&auth);
        int verified = 0;
        QObject::connect(&actions, &SignInActions::verified, [&] { ++verified; });

        QString code;
        int cell = 0;
        const QString keys = QString::fromUtf8(c.keys);
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const QChar key = keys.at(i);
            QVariantMap edit;
            if (key == u'\n') {
                actions.submitCode(code);
                continue;
            }
            if (key == u'@') {
                // `++i` also consumes the digit after "@", so it is not typed as a key.
                cell = SignInActions::tappedCell(code, keys.at(++i).digitValue());
                continue;
            }
            if (key == u'<') {
                edit = actions.eraseCode(code);
            } else {
                // Builds the hidden input as it looks after the keystroke: the key inserted at the
                // typing cell with the cursor just behind it. With code "000000" and cell 0, key
                // "1" gives "1000000" and cursor 1, which leaves "1".
                const QString edited = code.left(cell) + key + code.mid(cell);
                edit = actions.editCode(code, edited, cell + 1);
            }
            // Both values must be carried over: after a sixth digit the cell goes back to 0, and a
            // stale cell would put the next digit at the end, where it changes nothing.
            code = edit.value(QStringLiteral("code")).toString();
            cell = edit.value(QStringLiteral("cell")).toInt();
        }
        EXPECT_EQ(repository.checked, c.checked) << c.name;
        EXPECT_EQ(code, QString::fromUtf8(c.code)) << c.name;
        EXPECT_EQ(verified, c.checked.contains(QStringLiteral("123456")) ? 1 : 0) << c.name;
    }
}

// Fresh flow and actions for each case of a table.
struct SignInFixture
{
    vesk::test::TempHome home;
    vesk::SecureStorageService storage{std::make_shared<vesk::MemoryProtectedStore>(),
                                       vesk::AppLogger::create()};
    CodeCheckingRepository repository;
    vesk::test::RecordingLogger logger;
    vesk::AuthViewModel auth{repository, storage, logger, false};
    SignInActions actions;
    QStringList toasts;

    SignInFixture()
    {
        actions.setAuth(&auth);
        QObject::connect(&actions, &SignInActions::errorToast,
                         [this](const QString &text) { toasts << text; });
    }
};

// Enter and the button send only a valid phone; a refused one is not entered either, so
// the flow keeps what it had (its error included).
TEST(SignInActionsTest, OnlyAValidPhoneIsSent)
{
    struct Case
    {
        const char *typed;
        bool sent;
    };
    const Case cases[] = {
        {"9123456789", true},
        {"۰۹۱۲۳۴۵۶۷۸۹", true},
        {"912345678", false},
        {"", false},
    };
    for (const Case &c : cases) {
        SignInFixture f;
        f.auth.enterPhone(QStringLiteral("91"));
        EXPECT_FALSE(f.actions.canSubmitPhone()) << c.typed;
        f.actions.enterPhone(QString::fromUtf8(c.typed));
        EXPECT_EQ(f.actions.canSubmitPhone(), c.sent) << c.typed;
        EXPECT_EQ(f.actions.submitPhone(QString::fromUtf8(c.typed)), c.sent) << c.typed;
        EXPECT_EQ(f.repository.requested, c.sent ? 1 : 0) << c.typed;
        if (c.sent) {
            EXPECT_EQ(f.actions.step(), vesk::AuthFlowStepModel::otp) << c.typed;
        }
    }

    SignInFixture f;
    f.auth.enterPhone(QStringLiteral("91"));
    f.actions.submitPhone(QStringLiteral("912"));
    EXPECT_EQ(f.auth.phone(), "91");
}

// Every new error of the flow is one toast; a state change that keeps the error (the resend
// countdown ticks every second) does not repeat it, and the same error after another attempt
// is new again.
TEST(SignInActionsTest, EachNewErrorOfTheFlowIsToastedOnce)
{
    SignInFixture f;
    f.actions.submitPhone(QStringLiteral("9123456789"));
    f.actions.editCode({}, QStringLiteral("000000"), 6);
    EXPECT_EQ(f.toasts, QStringList({"wrong code"}));
    f.auth.startResendCountdown(30);
    EXPECT_EQ(f.toasts.size(), 1);

    // Erasing a digit clears the error; the same wrong code again fails again.
    f.actions.eraseCode(QStringLiteral("000000"));
    f.actions.editCode(QStringLiteral("00000"), QStringLiteral("000000"), 6);
    EXPECT_EQ(f.toasts, QStringList({"wrong code", "wrong code"}));

    struct Case
    {
        const char *error;
        const char *toast; // "" for none
    };
    // One sequence of errors as the flow reports them, in order.
    const Case sequence[] = {
        {"", ""},
        {"Exception: errors.network", "errors.network"}, // a key, shown translated
        {"Exception: errors.network", ""},
        {"", ""},
        {"Exception: errors.network", "errors.network"},
        {"Exception: Connection refused", "Connection refused"},
        {"  ", ""},
    };
    // One object takes the whole sequence because takeErrorToast() remembers the error before. The
    // second "errors.network" in a row gives nothing; the empty error after it resets that memory,
    // so the next one is toasted again. Text of nothing but spaces counts as no error.
    SignInActions actions;
    for (const Case &c : sequence)
        EXPECT_EQ(actions.takeErrorToast(QString::fromUtf8(c.error)), QString::fromUtf8(c.toast))
            << c.error;
}

TEST(SignInFormatTest, PhoneValidityAfterDigitNormalisation)
{
    struct Case
    {
        const char *typed;
        bool valid;
    };
    // After normalisation a phone is ten digits starting with 9, with one optional 0 in front:
    // "09123456789" passes, while the eleven digits of "91234567890" and the "+98" form do not.
    // Hyphens and spaces between digits do no harm.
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
    EXPECT_EQ(SignInFormat::normalizeDigits(QString::fromUtf8("  ۰۹۱٢ ")), QStringLiteral("0912"));
}

TEST(SignInFormatTest, ProfileIsFilledWhenNoFieldIsBlank)
{
    struct Case
    {
        const char *first;
        const char *last;
        const char *user;
        bool filled;
    };
    // Blank means empty or nothing but whitespace, as with " \t"; spaces around a real name, as in
    // the second row, do not make it blank.
    const Case cases[] = {
        {"Sara", "Ahmadi", "sara_a", true}, {"سارا", " احمدی ", "s", true},
        {"", "Ahmadi", "sara_a", false},    {"Sara", " \t", "sara_a", false},
        {"Sara", "Ahmadi", "   ", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SignInFormat::isProfileFilled(QString::fromUtf8(c.first),
                                                QString::fromUtf8(c.last),
                                                QString::fromUtf8(c.user)),
                  c.filled)
            << c.first << "|" << c.last << "|" << c.user;
}

TEST(SignInFormatTest, CodeAndUserNameFilters)
{
    // Digits of other scripts are converted, the letter and hyphen dropped, and the rest is cut to
    // six only after that; cutting the raw text first would leave just "1234".
    EXPECT_EQ(SignInFormat::filterOtpCode(QString::fromUtf8("۱۲a3-4٥6789")), "123456");
    // Latin letters, ASCII digits, "_" and "." stay, with their case; the hyphen, the space and
    // the Persian letters are dropped.
    EXPECT_EQ(SignInFormat::filterUserName(QString::fromUtf8("sa-ra 9_.سارا")), "sara9_.");
    EXPECT_EQ(SignInFormat::filterUserName(QStringLiteral("A_b.9")), "A_b.9");
}

TEST(SignInFormatTest, CountdownTextAndProgress)
{
    EXPECT_EQ(SignInFormat::countdownText(125), "02:05");
    EXPECT_EQ(SignInFormat::countdownText(0), "00:00");
    EXPECT_EQ(SignInFormat::countdownText(-3), "00:00");
    // Progress is the part already waited, 1 - remaining / total: 30 of 60 gives 0.5. A total of 0
    // leaves nothing to divide by and counts as done, and 90 of 60 would be -0.5, so it is held at
    // 0.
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
        bool isKey;
    };
    // Outer spaces and the "Exception:" prefix come off before the key test. The last row begins
    // with the same letters as the "auth." keys but is plain text, so it must not be taken for a
    // key.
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
    EXPECT_EQ(SignInFormat::stepKey(7), "phone_step");
    EXPECT_EQ(SignInFormat::stepSubtitleKey(-1), "auth.login_subtitle");
}

TEST(AppFrameLayoutTest, LayoutAndBarFollowSignInShellAndRelease)
{
    struct Case
    {
        bool signedIn, releaseBlocked, shellLoading, hasUser;
        int workspaces;
        bool fullWindow, minimalBar;
    };
    // The sign-in screen and a held release take the full window and the minimal bar. Inside the
    // shell the bar is minimal too once loading is over, the user is known and there are no
    // workspaces; rows three and four each miss one of these conditions and keep the normal bar.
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

TEST(AppFrameLayoutTest, HeaderFactsOfLocations)
{
    struct Case
    {
        const char *location;
        const char *path;
        bool topLevel;
        const char *module;
    };
    // The query, the fragment and a trailing slash do not count towards the path. A project's chat
    // is top level though it is nested, while its tasks page is not. Where nothing follows the
    // project's id, as in "/projects/p1", the module falls back to "ai", as it does for "/" and an
    // empty location.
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
        const QString location = QString::fromUtf8(c.location);
        EXPECT_EQ(AppFrameLayout::headerPath(location), c.path) << c.location;
        EXPECT_EQ(AppFrameLayout::isTopLevel(location), c.topLevel) << c.location;
        EXPECT_EQ(AppFrameLayout::currentModule(location), c.module) << c.location;
    }
    // Back needs both flags and a location below the top level; the chat page with its trailing
    // slash fails the last condition.
    EXPECT_TRUE(AppFrameLayout::showBack(true, true, "/projects/p1/tasks"));
    EXPECT_FALSE(AppFrameLayout::showBack(false, true, "/projects/p1/tasks"));
    EXPECT_FALSE(AppFrameLayout::showBack(true, false, "/projects/p1/tasks"));
    EXPECT_FALSE(AppFrameLayout::showBack(true, true, "/projects/p1/chat/"));
    EXPECT_EQ(AppFrameLayout::moduleTitleKey("/projects"), "sidebar.projects");
    // The title follows the module inside the project, not "projects"; an unknown path takes the
    // title of "ai".
    EXPECT_EQ(AppFrameLayout::moduleTitleKey("/projects/p1/board"), "sidebar.board");
    EXPECT_EQ(AppFrameLayout::moduleTitleKey("/unknown"), "sidebar.ai");
}

} // namespace
