// The real client (the code image the runner loads) in this process, against the stand-in
// backend on a loopback port: signed out on the sign-in page, through phone and code to
// "/ai", restarted signed in, and signed out by a sign-out that another process wrote.

#include "app/running_client.h"
#include "core/i18n/translation_service.h"
#include "core/locale/bidi_text.h"
#include "core/logging/app_logger.h"
#include "core/records/user_profile.h"
#include "core/storage/app_settings_file.h"
#include "core/storage/keychain_protected_store.h"
#include "core/storage/secure_storage_service.h"
#include "devserver/ai_store.h"
#include "devserver/dev_server.h"
#include "devserver/task_store.h"
#include "devserver/workspace_store.h"
#include "runner/plugin_registration.h"
#include "support/demo_session.h"
#include "support/quick_items.h"
#include "support/run_task.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibrary>
#include <QMimeData>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QWebSocket>

#include <algorithm>
#include <functional>
#include <memory>
#include <string_view>

using namespace std::chrono_literals;

namespace {

using vesk::test::RunningClient;

using vesk::test::findNamed;
using vesk::test::fullyShown;
using vesk::test::visibleNamed;

int countVisibleNamed(QObject *root, const QString &name)
{
    int count = 0;
    if (auto *item = qobject_cast<QQuickItem *>(root)) {
        if (item->objectName() == name && item->isVisible())
            ++count;
        for (QQuickItem *child : item->childItems())
            count += countVisibleNamed(child, name);
    }
    return count;
}

bool hasLatinDigit(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool hasPersianDigit(const QString &text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x06F0 && c.unicode() <= 0x06F9; });
}

// The title bar's strip of the window, as a picture of its own.
void titleBarScreenshot(RunningClient &client, const QString &name)
{
    QDir().mkpath(QStringLiteral(VESK_SHELL_SCREENSHOT_DIR));
    auto *bar = visibleNamed(client.root(), QStringLiteral("windowTitleBar"));
    ASSERT_NE(bar, nullptr);
    const QImage image = client.window->grabWindow();
    ASSERT_FALSE(image.isNull());
    const qreal scale = image.devicePixelRatio();
    const QRectF strip = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height()));
    const QImage cropped =
        image.copy(QRectF(strip.topLeft() * scale, strip.size() * scale).toAlignedRect());
    ASSERT_TRUE(cropped.save(QStringLiteral(VESK_SHELL_SCREENSHOT_DIR "/") + name + ".png"));
}

class AppEndToEndTest : public vesk::test::ClientTest
{
protected:
    static bool holdsAccessToken()
    {
        vesk::SecureStorageService storage(std::make_shared<vesk::KeychainProtectedStore>(),
                                           vesk::AppLogger::create());
        const std::optional<QString> token = vesk::test::runTask(storage.getAccessToken());
        return token.has_value();
    }

    QJsonObject localState() const
    {
        QFile file(QDir::homePath() + QStringLiteral("/.vesk/local_state.json"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }
};

TEST_F(AppEndToEndTest, SecondaryWindowWithoutAReadableTokenStartsSignedOut)
{
    // Another process left the signed-in flag behind, but protected storage holds no token.
    vesk::SecureStorageService other(std::make_shared<vesk::KeychainProtectedStore>(),
                                     vesk::AppLogger::create());
    vesk::test::runTask(other.clearAll());
    QDir().mkpath(QDir::homePath() + QStringLiteral("/.vesk"));
    QFile file(QDir::homePath() + QStringLiteral("/.vesk/local_state.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"vesk_has_authenticated_session":true})");
    file.close();

    RunningClient client(entry, {"--mode=new_window", "--rtl=true"});
    EXPECT_TRUE(client.waitForLocation(QStringLiteral("/login")));
}

// A start with no recorded session (a first start, a state file lost) paints the sign-in page
// without waiting on protected storage, then takes up the session protected storage holds.
TEST_F(AppEndToEndTest, StartWithoutARecordedSessionTakesUpTheStoredOneAfterItsFirstFrame)
{
    // The demo account's pair put straight into protected storage, with no state file beside
    // it. (The store of this test's own: the code image keeps its session services to itself
    // for the life of the process.)
    {
        vesk::ReleaseGate gate;
        std::unique_ptr<vesk::ConnectivityService> connectivity;
        vesk::TranslationService translations;
        const auto logger = vesk::AppLogger::create();
        vesk::SecureStorageService unused(std::make_shared<vesk::KeychainProtectedStore>(), logger);
        const auto api = vesk::test::storedTokenClient(server->baseAddress(), gate, connectivity,
                                                       translations, logger, unused);
        const auto [access, refresh] = vesk::test::signInDemo(*api);
        vesk::KeychainProtectedStore store;
        ASSERT_TRUE(vesk::test::runTask(
            store.write(QString::fromLatin1(vesk::SessionKeys::kAccessToken), access)));
        ASSERT_TRUE(vesk::test::runTask(
            store.write(QString::fromLatin1(vesk::SessionKeys::kRefreshToken), refresh)));
    }
    ASSERT_FALSE(QFile::exists(QDir::homePath() + QStringLiteral("/.vesk/local_state.json")));

    RunningClient client(entry);
    std::optional<QString> paintedFirst;
    QObject::connect(client.window.get(), &QQuickWindow::frameSwapped, client.window.get(), [&] {
        if (!paintedFirst)
            paintedFirst = client.location();
    });
    ASSERT_TRUE(vesk::test::waitUntil([&] { return paintedFirst.has_value(); }));
    EXPECT_EQ(*paintedFirst, QStringLiteral("/login"));
    EXPECT_TRUE(client.waitForLocation(QStringLiteral("/ai")));
    ASSERT_TRUE(vesk::test::waitUntil([&] {
        return client.shell() && !client.shell()->property("isLoading").toBool() &&
               visibleNamed(client.root(), "sidebarItem_chat") != nullptr;
    }));
    EXPECT_EQ(localState().value(QStringLiteral("vesk_has_authenticated_session")),
              QJsonValue(true));
}

// The quick prompt's worker and its window show the theme the settings choose, as full
// windows do, unless the worker's start fixes one; a theme saved later reaches them too. (One
// worker per process: a second one could not have the worker's port and would end.)
TEST_F(AppEndToEndTest, QuickPromptProcessesFollowTheSettingsTheme)
{
    vesk::writeAppSettingsFile(QJsonObject{{"themeMode", "dark"}}, *vesk::AppLogger::create());
    const QColor darkSurface(0x1C, 0x1B, 0x21);
    // The window's surface; a hidden worker makes its view only as it first shows, so there
    // the colour its view will take from the window's palette.
    const auto surfaceOf = [](const RunningClient &client) {
        if (client.root())
            return client.root()->property("color").value<QColor>();
        static const int paletteType = qmlTypeId("Vesk.UiKit", 1, 0, "AppColors");
        QObject *palette = client.window->engine()->singletonInstance<QObject *>(paletteType);
        return palette ? palette->property("surface").value<QColor>() : QColor();
    };
    RunningClient window(entry, {"multi_window", "1", R"({"businessId":"quick_prompt"})"});
    RunningClient fixedLight(entry, {"--mode=quick_prompt", "--hidden", "--theme=light"});
    EXPECT_EQ(fixedLight.root(), nullptr) << "a hidden worker holds no view until it shows";
    EXPECT_EQ(surfaceOf(window), darkSurface);
    const QColor lightSurface = surfaceOf(fixedLight);
    EXPECT_TRUE(lightSurface.isValid());
    EXPECT_NE(lightSurface, darkSurface);

    vesk::updateAppSettingsFile([](QJsonObject &file) { file.insert("themeMode", "light"); },
                                *vesk::AppLogger::create());
    EXPECT_TRUE(vesk::test::waitUntil([&] { return surfaceOf(window) == lightSurface; }));
    vesk::updateAppSettingsFile([](QJsonObject &file) { file.insert("themeMode", "dark"); },
                                *vesk::AppLogger::create());
    EXPECT_TRUE(vesk::test::waitUntil(
        [&] { return surfaceOf(window) == darkSurface && surfaceOf(fixedLight) == darkSurface; }));
}

TEST_F(AppEndToEndTest, SignsInThroughTheScreensStaysSignedInAndFollowsAnotherProcessSignOut)
{
    auto client = std::make_unique<RunningClient>(entry);
    ASSERT_TRUE(client->waitForLocation(QStringLiteral("/login")));
    ASSERT_TRUE(vesk::test::waitUntil([&] { return client->window->isExposed(); }, 5s));
    ASSERT_TRUE(vesk::test::waitUntil(
        [&] { return fullyShown(visibleNamed(client->root(), "phoneField")); }));

    // Signed out: the page fills the window under the minimal title bar.
    auto *bar = visibleNamed(client->root(), "windowTitleBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->property("minimal").toBool());
    EXPECT_TRUE(bar->property("floating").toBool());
    EXPECT_EQ(visibleNamed(client->root(), "searchButton"), nullptr);

    EXPECT_EQ(findNamed(client->root(), "phonePrefix")->property("text").toString(),
              QString::fromUtf8("+۹۸"));
    client->screenshot(QStringLiteral("fa_sign_in_phone"));
    client->setLanguage(QStringLiteral("en"));
    client->screenshot(QStringLiteral("en_sign_in_phone"));
    client->setLanguage(QStringLiteral("fa"));

    // A number that cannot be a mobile number keeps the button away from the server.
    auto *phoneEditor =
        qobject_cast<QQuickItem *>(findNamed(findNamed(client->root(), "phoneField"), "editor"));
    ASSERT_NE(phoneEditor, nullptr);

    // A click on empty space takes the caret out of the field; a click on the field brings it
    // back.
    phoneEditor->forceActiveFocus();
    ASSERT_TRUE(phoneEditor->hasActiveFocus());
    QTest::mouseClick(client->window.get(), Qt::LeftButton, {}, QPoint(200, 600));
    EXPECT_FALSE(phoneEditor->hasActiveFocus());
    client->click(phoneEditor);
    EXPECT_TRUE(phoneEditor->hasActiveFocus());
    client->type(phoneEditor, QStringLiteral("812"));
    client->click(visibleNamed(client->root(), "getOtpButton"));
    vesk::test::spin(200ms);
    EXPECT_EQ(server->callCount(QStringLiteral("auth/request-otp/")), 0);

    // The demo number typed in Persian digits, without its leading zero.
    phoneEditor->setProperty("text", QString());
    client->type(phoneEditor, QStringLiteral("۹۱۲۰۰۰۰۰۰۰"));
    client->click(visibleNamed(client->root(), "getOtpButton"));
    ASSERT_TRUE(vesk::test::waitUntil(
        [&] { return visibleNamed(client->root(), "codeInput") != nullptr; }));
    // Once the countdown is under way its fill grows from the side the language reads from,
    // inside the pill; every number on the page is in the language's digits.
    QQuickItem *resend = nullptr;
    ASSERT_TRUE(vesk::test::waitUntil(
        [&] { return (resend = visibleNamed(client->root(), "resendButton")) != nullptr; }));
    auto fillSide = [&] {
        auto *fill = visibleNamed(resend, "progressFill");
        if (!fill)
            return QStringLiteral("none");
        const QRectF button =
            resend->mapRectToScene(QRectF(0, 0, resend->width(), resend->height()));
        const QRectF shown = fill->mapRectToScene(QRectF(0, 0, fill->width(), fill->height()));
        if (shown.width() >= button.width() / 2 || !button.contains(shown))
            return QStringLiteral("misplaced");
        return qAbs(shown.right() - button.right()) < 0.5 ? QStringLiteral("right")
               : qAbs(shown.left() - button.left()) < 0.5 ? QStringLiteral("left")
                                                          : QStringLiteral("misplaced");
    };
    auto numbersOnPage = [&] {
        QStringList texts;
        for (const char *name : {"resendLabel", "phoneEcho"})
            texts << findNamed(client->root(), QLatin1String(name))->property("text").toString();
        return texts;
    };
    // The fill shows as the pill is laid out, and stands on its side once it is.
    EXPECT_TRUE(vesk::test::waitUntil([&] { return fillSide() == "right"; }, 5s))
        << qPrintable(fillSide());
    for (const QString &text : numbersOnPage()) {
        EXPECT_TRUE(hasPersianDigit(text) && !hasLatinDigit(text)) << qPrintable(text);
    }
    client->screenshot(QStringLiteral("fa_sign_in_code"));
    client->setLanguage(QStringLiteral("en"));
    EXPECT_EQ(fillSide(), "left");
    for (const QString &text : numbersOnPage()) {
        EXPECT_TRUE(hasLatinDigit(text) && !hasPersianDigit(text)) << qPrintable(text);
    }
    client->screenshot(QStringLiteral("en_sign_in_code"));
    client->setLanguage(QStringLiteral("fa"));

    // A wrong code: one translated error toast, and the cells take their error look.
    client->type(visibleNamed(client->root(), "codeInput"), QStringLiteral("000000"));
    ASSERT_TRUE(vesk::test::waitUntil([&] { return !client->toastMessage().isEmpty(); }));
    const QString toast = client->toastMessage();
    EXPECT_FALSE(toast.startsWith(QLatin1String("auth.")) ||
                 toast.startsWith(QLatin1String("errors.")) ||
                 toast.startsWith(QLatin1String("Exception")))
        << qPrintable(toast);
    EXPECT_EQ(client->auth()->property("otpCode").toString(), QStringLiteral("000000"));
    EXPECT_FALSE(client->auth()->property("error").toString().isEmpty());

    // Back to the phone step: the number is kept, the typed code is gone.
    client->click(visibleNamed(client->root(), "editPhoneButton"));
    ASSERT_TRUE(vesk::test::waitUntil(
        [&] { return fullyShown(visibleNamed(client->root(), "phoneField")); }));
    EXPECT_EQ(visibleNamed(client->root(), "phoneField")->property("text").toString(),
              QStringLiteral("9120000000"));
    EXPECT_TRUE(client->auth()->property("otpCode").toString().isEmpty());
    client->click(visibleNamed(client->root(), "getOtpButton"));
    ASSERT_TRUE(vesk::test::waitUntil(
        [&] { return visibleNamed(client->root(), "codeInput") != nullptr; }));

    // A wrong code, then the right one typed straight over it: one request each.
    server->resetCounters();
    client->type(visibleNamed(client->root(), "codeInput"), QStringLiteral("000000"));
    ASSERT_TRUE(vesk::test::waitUntil(
        [&] { return !client->auth()->property("error").toString().isEmpty(); }));
    client->typeIntoFocus(QString::fromLatin1(vesk::dev::DevServer::kDemoCode));
    ASSERT_TRUE(client->waitForLocation(QStringLiteral("/ai")));
    EXPECT_EQ(server->callCount(QStringLiteral("auth/mobile/verify-otp/")), 2);
    // The page's own success step ran: its toast replaced the error's, and the history holds
    // only "/ai".
    // The welcome toast, whose text follows the language while it is shown. Waited for by its
    // text: the error's toast ends after its three seconds, which a loaded machine can spend on
    // the shell's start, and the moment between the two shows no toast at all.
    EXPECT_TRUE(vesk::test::waitUntil([&] {
        return client->toastMessage() == QString::fromUtf8("خوش آمدید! وارد شدید.");
    })) << qPrintable(client->toastMessage());
    client->setLanguage(QStringLiteral("en"));
    EXPECT_EQ(client->toastMessage(), QStringLiteral("Welcome! You are signed in."));
    client->setLanguage(QStringLiteral("fa"));
    QObject *history = client->router()->property("history").value<QObject *>();
    EXPECT_FALSE(history->property("canGoBack").toBool());

    // Signed in: the bar sits above the page and offers the whole set of controls.
    ASSERT_TRUE(vesk::test::waitUntil([&] {
        auto *title = visibleNamed(client->root(), "windowTitleBar");
        return title && !title->property("floating").toBool();
    }));
    EXPECT_NE(visibleNamed(client->root(), "searchButton"), nullptr);
    EXPECT_NE(visibleNamed(client->root(), "moduleHeader"), nullptr);
    // The shell loaded the demo account: its current workspace is named in the bar.
    const QString workspaceName =
        server->workspaceStore()
            .workspace(QString::fromLatin1(vesk::dev::WorkspaceStore::kOwnWorkspaceId))
            ->value(QLatin1String("name"))
            .toString();
    const auto shownWorkspace = [&] {
        QObject *shell = client->root()->property("shell").value<QObject *>();
        return shell ? shell->property("currentWorkspaceName").toString() : QString();
    };
    EXPECT_TRUE(vesk::test::waitUntil([&] { return shownWorkspace() == workspaceName; }));
    vesk::test::spin(500ms);
    client->screenshot(QStringLiteral("fa_signed_in_frame"));
    client->setLanguage(QStringLiteral("en"));
    client->screenshot(QStringLiteral("en_signed_in_frame"));
    client->setLanguage(QStringLiteral("fa"));

    // The theme mode saved by another window (or the settings sheet) switches this window
    // without a restart, fading its colours over.
    const auto rootColor = [&] { return client->root()->property("color").value<QColor>(); };
    const QColor lightSurface = rootColor();
    vesk::updateAppSettingsFile([](QJsonObject &file) { file.insert("themeMode", "dark"); },
                                *vesk::AppLogger::create());
    ASSERT_TRUE(vesk::test::waitUntil([&] { return rootColor() != lightSurface; }));
    EXPECT_NE(rootColor(), QColor(0x1C, 0x1B, 0x21));
    ASSERT_TRUE(vesk::test::waitUntil([&] { return rootColor() == QColor(0x1C, 0x1B, 0x21); }));
    vesk::test::spin(300ms);
    client->screenshot(QStringLiteral("fa_signed_in_frame_dark"));
    vesk::updateAppSettingsFile([](QJsonObject &file) { file.insert("themeMode", "light"); },
                                *vesk::AppLogger::create());
    ASSERT_TRUE(vesk::test::waitUntil([&] { return rootColor() == lightSurface; }));

    // The bar's back arrow cannot act without history: dimmed, without its hint.
    auto *back = visibleNamed(client->root(), "backButton");
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->property("interactive").toBool());
    EXPECT_EQ(back->property("tooltip").toString(), QString::fromUtf8("بازگشت"));
    EXPECT_EQ(back->property("shortcut").toString(), QStringLiteral("Ctrl Alt Left"));

    // Another module: its page slides in once the picture of the old one is taken.
    QMetaObject::invokeMethod(client->router(), "go", Q_ARG(QString, QStringLiteral("/cloud")));
    EXPECT_TRUE(vesk::test::waitUntil([&] {
        auto *slide = findNamed(client->root(), "outgoing_snapshot_transition");
        return visibleNamed(client->root(), "announcedPlaceholder") &&
               !visibleNamed(client->root(), "pendingPage") && slide &&
               !slide->property("visible").toBool();
    }));
    // Back on the bar returns to "/ai"; then forward can act.
    ASSERT_TRUE(back->property("interactive").toBool());
    client->click(back);
    ASSERT_TRUE(client->waitForLocation(QStringLiteral("/ai")));
    auto *forward = visibleNamed(client->root(), "forwardButton");
    ASSERT_NE(forward, nullptr);
    EXPECT_TRUE(forward->property("interactive").toBool());

    // The tokens went to protected storage, the flag to the local state file: a separate
    // reader of both (as another process would be) sees the session.
    vesk::SecureStorageService reader(std::make_shared<vesk::KeychainProtectedStore>(),
                                      vesk::AppLogger::create());
    EXPECT_TRUE(vesk::test::runTask(reader.getAccessToken()).has_value());
    EXPECT_TRUE(vesk::test::runTask(reader.getRefreshToken()).has_value());
    EXPECT_TRUE(vesk::SecureStorageService::sessionFlagOf(localState()))
        << QJsonDocument(localState()).toJson().constData();

    // A restart finds the session and opens the app signed in, with the workspace from the
    // cache: the server's list is held back for longer than the test waits, and then it is a
    // failure, so the name can come from nowhere else. (Told by what it shows, not by the
    // clock: a loaded machine can spend seconds on a start.)
    client.reset();
    vesk::test::spin(300ms);
    server->script(QStringLiteral("businesses/"),
                   {503, R"({"error": "slow"})", 60000, false, "application/json", 1});
    client = std::make_unique<RunningClient>(entry);
    ASSERT_TRUE(client->waitForLocation(QStringLiteral("/ai")));
    EXPECT_TRUE(vesk::test::waitUntil([&] { return shownWorkspace() == workspaceName; }, 20s));
    EXPECT_GE(server->callCount(QStringLiteral("businesses")), 1)
        << "the client never asked for the list it was shown from the cache";

    // Another process signs out: it clears the session and writes the local state.
    vesk::test::runTask(reader.clearAll());
    EXPECT_TRUE(client->waitForLocation(QStringLiteral("/login")));
    EXPECT_TRUE(vesk::test::waitUntil(
        [&] { return visibleNamed(client->root(), "phoneField") != nullptr; }));
}

TEST_F(AppEndToEndTest, NewUserSignsOutOfTheProfileStepOrCompletesIt)
{
    signOutEverywhere();
    RunningClient client(entry);
    const QString phone = QStringLiteral("9121111111");
    client.reachProfileStep(phone);
    EXPECT_EQ(client.location(), QStringLiteral("/login"));

    // Only the characters a user name may hold are kept as they are typed.
    auto *userName = visibleNamed(client.root(), "userNameField");
    client.type(qobject_cast<QQuickItem *>(findNamed(userName, "editor")),
                QString::fromUtf8("sa-ra 9_.ب"));
    EXPECT_EQ(userName->property("text").toString(), QStringLiteral("sara9_."));

    // Signing out of the profile step returns to the phone step.
    client.click(visibleNamed(client.root(), "signOutRow"));
    EXPECT_TRUE(vesk::test::waitUntil(
        [&] { return visibleNamed(client.root(), "phoneField") != nullptr; }));
    EXPECT_EQ(client.location(), QStringLiteral("/login"));

    // The screen changes at once; the session leaves protected storage once the backend has
    // heard of the sign-out.
    EXPECT_TRUE(vesk::test::waitUntil([] { return !holdsAccessToken(); }));

    // The same number again: this time the profile is completed with the button.
    client.reachProfileStep(phone);
    for (const auto &[field, value] : {std::pair{"firstNameField", "Sara"},
                                       {"lastNameField", "Ahmadi"},
                                       {"userNameField", "sara_a"}})
        client.type(
            qobject_cast<QQuickItem *>(findNamed(visibleNamed(client.root(), field), "editor")),
            QString::fromLatin1(value));
    vesk::test::spin(300ms);
    client.screenshot(QStringLiteral("fa_sign_in_profile"));
    server->resetCounters();
    client.click(visibleNamed(client.root(), "completeProfileButton"));
    ASSERT_TRUE(client.waitForLocation(QStringLiteral("/ai")));
    // One profile save; the shell's own read of the profile may come after it.
    const QList<vesk::dev::LoggedRequest> requests = server->requests();
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [](const vesk::dev::LoggedRequest &request) {
                                return request.method == QStringLiteral("PATCH") &&
                                       request.path.endsWith(QStringLiteral("auth/profile/"));
                            }),
              1);
    EXPECT_EQ(client.toastMessage(), QString::fromUtf8("خوش آمدید! وارد شدید."));
    QObject *history = client.router()->property("history").value<QObject *>();
    EXPECT_FALSE(history->property("canGoBack").toBool());

    vesk::SecureStorageService reader(std::make_shared<vesk::KeychainProtectedStore>(),
                                      vesk::AppLogger::create());
    const std::optional<QJsonObject> cached = vesk::test::runTask(reader.loadCachedUser());
    ASSERT_TRUE(cached.has_value());
    EXPECT_EQ((*cached)[QLatin1String("first_name")].toString(), "Sara");
    EXPECT_EQ((*cached)[QLatin1String("last_name")].toString(), "Ahmadi");
    EXPECT_EQ((*cached)[QLatin1String("username_handle")].toString(), "sara_a");
    EXPECT_TRUE((*cached)[QLatin1String("profile_complete")].toBool());
}

// The profile form by keyboard alone: Tab follows the form, only the field typed into shows a
// cursor, and Enter in the user name sends the profile once all three are filled.
TEST_F(AppEndToEndTest, ProfileFormWorksFromTheKeyboard)
{
    signOutEverywhere();
    RunningClient client(entry);
    client.reachProfileStep(QStringLiteral("9122222222"));
    auto editorOf = [&](const char *field) {
        return findNamed(visibleNamed(client.root(), field), "editor");
    };
    const char *fields[] = {"firstNameField", "lastNameField", "userNameField"};
    const char *values[] = {"Reza", "Karimi", ""};

    server->resetCounters();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(client.focusedItem(), editorOf(fields[i])) << fields[i];
        EXPECT_EQ(countVisibleNamed(client.root(), "editorCursor"), 1) << fields[i];
        client.typeIntoFocus(QString::fromLatin1(values[i]));
        if (i < 2)
            client.press(Qt::Key_Tab);
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(visibleNamed(client.root(), fields[i])->property("text").toString(),
                  QString::fromLatin1(values[i]));

    // Enter with the user name still empty sends nothing.
    client.press(Qt::Key_Return);
    vesk::test::spin(200ms);
    EXPECT_EQ(server->callCount(QStringLiteral("auth/profile/")), 0);

    // Filled: Tab reaches the button (and no field keeps a cursor), Shift+Tab comes back.
    client.typeIntoFocus(QStringLiteral("reza"));
    client.press(Qt::Key_Tab);
    EXPECT_EQ(client.focusedItem(), visibleNamed(client.root(), "completeProfileButton"));
    EXPECT_EQ(countVisibleNamed(client.root(), "editorCursor"), 0);
    QTest::keyClick(client.window.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(client.focusedItem(), editorOf("userNameField"));

    client.press(Qt::Key_Return);
    ASSERT_TRUE(client.waitForLocation(QStringLiteral("/ai")));
    EXPECT_EQ(server->callCount(QStringLiteral("auth/profile/")), 1);
}

// Signed in, the title bar offers its whole start group; when the backend goes away the refresh
// pill widens into "offline" and turns back into the round button once it is there again.
// Writes the title bar's pictures (signed in, and offline) in both themes and languages.
TEST_F(AppEndToEndTest, TitleBarSignedInAndItsOfflinePill)
{
    RunningClient client(entry);
    client.signInAsDemo();
    QObject *shell = client.root()->property("shell").value<QObject *>();
    ASSERT_TRUE(vesk::test::waitUntil([&] {
        auto *bar = visibleNamed(client.root(), "windowTitleBar");
        return bar && !bar->property("floating").toBool() && !shell->property("isLoading").toBool();
    }));
    for (const char *name : {"appMenuButton", "sidebarToggle", "sidebarSpacer", "backButton",
                             "forwardButton", "titleBarRefresh", "searchButton", "captionButtons"})
        EXPECT_NE(visibleNamed(client.root(), QLatin1String(name)), nullptr) << name;
    auto *pill = visibleNamed(client.root(), "titleBarRefresh");
    auto *pillBox = visibleNamed(pill, "refreshPillBox");
    QObject *pillState = pill->property("pillState").value<QObject *>();
    const auto pillSettled = [&](double width) {
        return !pillState->property("busy").toBool() && pillBox->width() == width;
    };
    ASSERT_TRUE(vesk::test::waitUntil([&] { return pillSettled(28); }));
    // No history yet: back cannot be used.
    EXPECT_FALSE(visibleNamed(client.root(), "backButton")->isEnabled());

    // The sidebar toggle collapses the start group's spacer to 4 px, and back again.
    auto *spacer = visibleNamed(client.root(), "sidebarSpacer");
    EXPECT_EQ(spacer->width(), 182);
    client.click(visibleNamed(client.root(), "sidebarToggle"));
    EXPECT_TRUE(vesk::test::waitUntil([&] { return spacer->width() == 4; }));
    client.click(visibleNamed(client.root(), "sidebarToggle"));
    EXPECT_TRUE(vesk::test::waitUntil([&] { return spacer->width() == 182; }));

    // The search box is not there yet: it says so.
    client.click(visibleNamed(client.root(), "searchButton"));
    EXPECT_TRUE(vesk::test::waitUntil([&] {
        return client.toastMessage() == QString::fromUtf8("بزودی");
    })) << qPrintable(client.toastMessage());

    // The language shown; setting the same one again paints nothing new.
    QString language = QStringLiteral("fa");
    const auto showLanguage = [&](const QString &wanted) {
        if (wanted != language)
            client.setLanguage(wanted);
        language = wanted;
    };
    const auto pictures = [&](const QString &prefix) {
        client.dismissToast();
        for (const bool dark : {false, true}) {
            client.setDark(dark);
            for (const QString &wanted : {QStringLiteral("fa"), QStringLiteral("en")}) {
                showLanguage(wanted);
                vesk::test::spin(200ms);
                titleBarScreenshot(
                    client,
                    QStringLiteral("%1_%2_%3").arg(prefix, dark ? "dark" : "light", wanted));
            }
        }
        client.setDark(false);
        showLanguage(QStringLiteral("fa"));
    };
    pictures(QStringLiteral("title_bar"));

    // The backend goes away: taps find it gone (two failed probes make the app offline), and
    // none of them is reported as a refresh that worked.
    const quint16 port = server->port();
    const vesk::dev::AuthData signIns = server->signIns();
    delete server;
    server = nullptr;
    for (int i = 0; i < 2 && !pillState->property("offline").toBool(); ++i) {
        client.click(pill);
        ASSERT_TRUE(vesk::test::waitUntil([&] { return !pillState->property("busy").toBool(); }));
        EXPECT_EQ(
            client.toastMessage(),
            QString::fromUtf8("اتصال برقرار نیست. اینترنت خود را بررسی کنید و دوباره تلاش کنید."));
    }
    ASSERT_TRUE(vesk::test::waitUntil([&] { return pillSettled(196); }));
    EXPECT_EQ(visibleNamed(pill, "refreshPillLabel")->property("text").toString(),
              QString::fromUtf8("آفلاین هستید"));
    pictures(QStringLiteral("offline_pill"));

    // It comes back on the same address, with the sign-ins it handed out: a tap checks, finds
    // it, and the pill is round again, on a client still signed in.
    server = new vesk::dev::DevServer;
    server->signIns() = signIns;
    ASSERT_EQ(server->listenLocal(port), port);
    client.click(pill);
    EXPECT_TRUE(vesk::test::waitUntil([&] { return pillSettled(28); }));
    EXPECT_FALSE(pillState->property("offline").toBool());
    EXPECT_EQ(visibleNamed(client.root(), "titleBarRefresh"), pill);
}

// Signed in on the stand-in, the main layout walked as a user would: every sidebar entry shows
// its page (or placeholder) under its header, the project and workspace switchers switch, the
// sidebar collapses and expands, a narrow window trades the sidebar for the bottom bar and back,
// and the layout's keyboard commands work. Writes the wide and narrow layouts, sidebar expanded
// and collapsed, in both languages and themes.
// A user who belongs to no workspace sees the onboarding screen, with the pending invitation,
// in place of the whole layout.
TEST_F(AppEndToEndTest, AUserWithoutWorkspacesSeesTheOnboarding)
{
    vesk::dev::WorkspaceStore &store = server->workspaceStore();
    const QString user = QString::fromLatin1(vesk::dev::WorkspaceStore::kDemoUserId);
    for (const char *id : {vesk::dev::WorkspaceStore::kOwnWorkspaceId,
                           vesk::dev::WorkspaceStore::kMemberWorkspaceId})
        for (QJsonObject &entry : store.members[QString::fromLatin1(id)])
            if (entry.value(QStringLiteral("user_id")).toString() == user)
                entry.insert(QStringLiteral("status"), QStringLiteral("removed"));
    RunningClient client(entry);
    client.signInAsDemo();
    EXPECT_TRUE(vesk::test::waitUntil([&] {
        return fullyShown(visibleNamed(client.root(), "invitationsStep")) &&
               visibleNamed(client.root(), "appSidebar") == nullptr;
    }));
}

// The switcher's members and settings entries open the management dialog on their tab.
TEST_F(AppEndToEndTest, SwitcherEntriesOpenTheManagementDialog)
{
    RunningClient client(entry);
    client.signInAsDemo();
    QObject *shell = client.root()->property("shell").value<QObject *>();
    ASSERT_TRUE(vesk::test::waitUntil([&] {
        return !shell->property("isLoading").toBool() &&
               visibleNamed(client.root(), "sidebarWorkspaceSwitcher") != nullptr;
    }));
    client.window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(client.window.get()));
    client.dismissToast();
    QQuickItem *scene = client.window->contentItem();
    const auto clickNamed = [&](const char *name) {
        QQuickItem *item = nullptr;
        EXPECT_TRUE(vesk::test::waitUntil([&] {
            item = visibleNamed(scene, QLatin1String(name));
            return fullyShown(item);
        })) << name;
        if (item)
            client.click(item);
    };
    // The dialog is a pop-up in the window's overlay: its tab's content shows that it is open.
    const auto openTab = [&](const char *entry, const char *content) {
        clickNamed("sidebarWorkspaceSwitcher");
        clickNamed(entry);
        EXPECT_TRUE(vesk::test::waitUntil([&] {
            return fullyShown(visibleNamed(scene, QLatin1String(content)));
        })) << entry;
        QTest::keyClick(client.window.get(), Qt::Key_Escape);
        EXPECT_TRUE(vesk::test::waitUntil([&] {
            return visibleNamed(scene, QLatin1String(content)) == nullptr;
        })) << entry;
    };
    openTab("members", "memberList");
    openTab("settings", "slugField");
}

TEST_F(AppEndToEndTest, MainLayoutWalk)
{
    RunningClient client(entry);
    client.signInAsDemo();
    QObject *shell = client.root()->property("shell").value<QObject *>();
    ASSERT_TRUE(vesk::test::waitUntil([&] {
        return !shell->property("isLoading").toBool() &&
               visibleNamed(client.root(), "sidebarItem_chat") != nullptr;
    }));
    client.window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(client.window.get()));
    client.dismissToast();
    const QString comingSoon = QString::fromUtf8("بزودی");
    // Pop-ups stand in the window's overlay, beside the root view.
    QQuickItem *scene = client.window->contentItem();
    const auto clickNamed = [&](const QString &name) {
        QQuickItem *item = nullptr;
        EXPECT_TRUE(vesk::test::waitUntil([&] {
            item = visibleNamed(scene, name);
            return fullyShown(item);
        })) << qPrintable(name);
        if (item)
            client.click(item);
    };
    const auto pageShown = [&] {
        return visibleNamed(client.root(), "moduleHeader") != nullptr &&
               (visibleNamed(client.root(), "pendingPage") != nullptr ||
                visibleNamed(client.root(), "chatPage") != nullptr ||
                visibleNamed(client.root(), "announcedPlaceholder") != nullptr ||
                visibleNamed(client.root(), "projectsPage") != nullptr ||
                visibleNamed(client.root(), "taskListPage") != nullptr);
    };
    const auto expectToast = [&](const QString &text) {
        EXPECT_TRUE(vesk::test::waitUntil([&] { return client.toastMessage() == text; }))
            << qPrintable(client.toastMessage());
        client.dismissToast();
    };

    // Every module of the sidebar: its page under its header, or the coming-soon notice.
    const std::pair<const char *, const char *> modules[] = {
        {"projects", "/projects"}, {"chat", "/chat"}, {"tasks", "/tasks"}, {"ai", "/ai"}};
    for (const auto &[id, location] : modules) {
        clickNamed(QStringLiteral("sidebarItem_") + QLatin1String(id));
        EXPECT_TRUE(client.waitForLocation(QLatin1String(location))) << id;
        EXPECT_TRUE(vesk::test::waitUntil(pageShown)) << id;
        if (QLatin1String(location) == QLatin1String("/projects")) {
            // The projects page with its title and filter bar in the header.
            EXPECT_TRUE(vesk::test::waitUntil(
                [&] { return visibleNamed(client.root(), "projectsFilterBar") != nullptr; }));
            vesk::test::spin(400ms);
            client.screenshot(QStringLiteral("fa_projects_page"));
        }
    }
    // A task link ("/tasks?task=<id>") opens the task's detail dialog over the task list.
    QMetaObject::invokeMethod(
        client.router(), "go",
        Q_ARG(QString,
              QStringLiteral("/tasks?task=") + QLatin1String(vesk::dev::TaskStore::kDesignTaskId)));
    EXPECT_TRUE(
        vesk::test::waitUntil([&] { return visibleNamed(scene, "taskDetailTitle") != nullptr; }));
    EXPECT_NE(visibleNamed(client.root(), "taskListPage"), nullptr);
    vesk::test::spin(300ms);
    client.screenshot(QStringLiteral("fa_task_link"));
    QTest::keyClick(client.window.get(), Qt::Key_Escape);
    EXPECT_TRUE(
        vesk::test::waitUntil([&] { return visibleNamed(scene, "taskDetailTitle") == nullptr; }));
    clickNamed(QStringLiteral("sidebarItem_mail"));
    const bool mailOpen =
        vesk::test::waitUntil([&] { return client.location() == QLatin1String("/mail"); }, 1s);
    if (!mailOpen)
        expectToast(comingSoon);
    for (const char *id : {"cloud", "notes", "home"}) {
        clickNamed(QStringLiteral("sidebarItem_") + QLatin1String(id));
        expectToast(comingSoon);
    }
    // The announced cloud page says what it will be.
    QMetaObject::invokeMethod(client.router(), "go", Q_ARG(QString, QStringLiteral("/cloud")));
    EXPECT_TRUE(vesk::test::waitUntil(
        [&] { return visibleNamed(client.root(), "announcedPlaceholder") != nullptr; }));

    // A pinned project opens in the assistant; its header switches to the other project.
    const QString website = QString::fromLatin1(vesk::dev::WorkspaceStore::kWebsiteProjectId);
    const QString app = QString::fromLatin1(vesk::dev::WorkspaceStore::kAppProjectId);
    clickNamed(QStringLiteral("sidebarItem_project:") + website);
    ASSERT_TRUE(client.waitForLocation(QStringLiteral("/projects/%1/ai").arg(website)));
    EXPECT_NE(visibleNamed(client.root(), "projectToolsSwitch"), nullptr);
    clickNamed(QStringLiteral("projectHeaderSelector"));
    clickNamed(QStringLiteral("projectRow_") + app);
    ASSERT_TRUE(client.waitForLocation(QStringLiteral("/projects/%1/ai").arg(app)));
    EXPECT_TRUE(vesk::test::waitUntil([&] {
        auto *title = visibleNamed(client.root(), "projectTitle");
        return title && title->property("text").toString() == QLatin1String("Mobile app");
    }));

    // The workspace switcher switches to the other workspace, which leaves the project.
    const QString other = QString::fromLatin1(vesk::dev::WorkspaceStore::kMemberWorkspaceId);
    clickNamed(QStringLiteral("sidebarWorkspaceSwitcher"));
    clickNamed(QStringLiteral("workspace_") + other);
    EXPECT_TRUE(vesk::test::waitUntil(
        [&] { return shell->property("currentWorkspaceId").toString() == other; }));
    EXPECT_TRUE(client.waitForLocation(QStringLiteral("/ai")));
    client.dismissToast();

    // Keyboard: modules by number, all projects, the history, coming soon.
    const auto keys = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(client.window.get(), key, modifiers);
    };
    keys(Qt::Key_2, Qt::ControlModifier);
    EXPECT_TRUE(client.waitForLocation(QStringLiteral("/chat")));
    keys(Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(client.waitForLocation(QStringLiteral("/projects")));
    vesk::test::spin(350ms);
    keys(Qt::Key_Left, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(client.waitForLocation(QStringLiteral("/chat")));
    keys(Qt::Key_5, Qt::ControlModifier);
    expectToast(comingSoon);

    // Ctrl+B collapses the sidebar to its icons and brings it back.
    auto *sidebar = visibleNamed(client.root(), "appSidebar");
    ASSERT_NE(sidebar, nullptr);
    keys(Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(vesk::test::waitUntil([&] { return sidebar->width() == 32; }));
    keys(Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(vesk::test::waitUntil([&] { return sidebar->width() == 224; }));

    // Below 600 wide the bottom bar replaces the sidebar; its tools panel opens the tasks.
    QMetaObject::invokeMethod(client.router(), "go", Q_ARG(QString, QStringLiteral("/ai")));
    ASSERT_TRUE(client.waitForLocation(QStringLiteral("/ai")));
    client.window->resize(560, 768);
    EXPECT_TRUE(vesk::test::waitUntil([&] {
        return visibleNamed(client.root(), "mobileNavBar") != nullptr &&
               visibleNamed(client.root(), "appSidebar") == nullptr;
    }));
    clickNamed(QStringLiteral("mobileNavToolsButton"));
    clickNamed(QStringLiteral("mobileTool_tasks"));
    EXPECT_TRUE(client.waitForLocation(QStringLiteral("/tasks")));
    client.window->resize(1366, 768);
    EXPECT_TRUE(vesk::test::waitUntil([&] {
        return visibleNamed(client.root(), "mobileNavBar") == nullptr &&
               visibleNamed(client.root(), "appSidebar") != nullptr;
    }));

    // The pictures: wide expanded and collapsed, narrow; both themes and languages.
    QMetaObject::invokeMethod(
        client.router(), "go",
        Q_ARG(QString,
              QStringLiteral("/projects/%1/tasks")
                  .arg(QString::fromLatin1(vesk::dev::WorkspaceStore::kResearchProjectId))));
    vesk::test::spin(500ms);
    client.dismissToast();
    QDir().mkpath(QStringLiteral(VESK_SHELL_SCREENSHOT_DIR));
    const auto picture = [&](const QString &name) {
        vesk::test::spin(400ms);
        const QImage image = client.window->grabWindow();
        ASSERT_FALSE(image.isNull());
        ASSERT_TRUE(image.save(QStringLiteral(VESK_SHELL_SCREENSHOT_DIR "/") + name + ".png"));
    };
    QString language = QStringLiteral("fa");
    for (const bool dark : {false, true}) {
        client.setDark(dark);
        for (const QString &wanted : {QStringLiteral("fa"), QStringLiteral("en")}) {
            if (wanted != language)
                client.setLanguage(wanted);
            language = wanted;
            const QString suffix = QStringLiteral("%1_%2").arg(dark ? "dark" : "light", wanted);
            picture(QStringLiteral("layout_wide_expanded_") + suffix);
            keys(Qt::Key_B, Qt::ControlModifier);
            EXPECT_TRUE(vesk::test::waitUntil([&] { return sidebar->width() == 32; }));
            picture(QStringLiteral("layout_wide_collapsed_") + suffix);
            keys(Qt::Key_B, Qt::ControlModifier);
            EXPECT_TRUE(vesk::test::waitUntil([&] { return sidebar->width() == 224; }));
            client.window->resize(480, 768);
            EXPECT_TRUE(vesk::test::waitUntil(
                [&] { return visibleNamed(client.root(), "mobileNavBar") != nullptr; }));
            picture(QStringLiteral("layout_narrow_") + suffix);
            client.window->resize(1366, 768);
            EXPECT_TRUE(vesk::test::waitUntil(
                [&] { return visibleNamed(client.root(), "appSidebar") != nullptr; }));
        }
    }
    client.setDark(false);
    client.setLanguage(QStringLiteral("fa"));
}

// The website project's board as a user works it: "/board" lands on a project's board, a card
// dragged to another list, one ticked done, a list created, renamed and deleted through the
// list dialogs; the stand-in's store shows each change. Pictures of the board (wide and narrow,
// both languages and themes) and of the list dialog.
TEST_F(AppEndToEndTest, ChatWalk)
{
    using Chat = vesk::dev::ChatStore;
    RunningClient client(entry);
    client.signInAsDemo();
    QObject *shell = client.root()->property("shell").value<QObject *>();
    ASSERT_TRUE(vesk::test::waitUntil([&] {
        return !shell->property("isLoading").toBool() &&
               visibleNamed(client.root(), "sidebarItem_chat") != nullptr;
    }));
    client.window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(client.window.get()));
    client.dismissToast();
    QQuickItem *scene = client.window->contentItem();
    vesk::dev::ChatStore &store = server->chatStore();
    const QString own = QString::fromLatin1(vesk::dev::WorkspaceStore::kOwnWorkspaceId);
    const QString me = QString::fromLatin1(vesk::dev::WorkspaceStore::kDemoUserId);
    const QString maryam = QString::fromLatin1(vesk::dev::WorkspaceStore::kMaryamId);
    const QString reza = QString::fromLatin1(vesk::dev::WorkspaceStore::kRezaId);

    // "/chat": the sidebar beside the thread and the composer under it.
    QMetaObject::invokeMethod(client.router(), "go", Q_ARG(QString, QStringLiteral("/chat")));
    QQuickItem *page = nullptr;
    ASSERT_TRUE(vesk::test::waitUntil([&] { return (page = visibleNamed(scene, "chatPage")); }));
    QAbstractItemModel *rows =
        qobject_cast<QAbstractItemModel *>(page->property("sidebarModel").value<QObject *>());
    QObject *screens = page->property("screens").value<QObject *>();
    ASSERT_NE(rows, nullptr);
    ASSERT_TRUE(vesk::test::waitUntil([&] { return rows->rowCount() >= 6; }));
    const int idRole = rows->roleNames().key("roomId");
    const auto ids = [&] {
        QStringList list;
        for (int row = 0; row < rows->rowCount(); ++row)
            list.append(rows->data(rows->index(row, 0), idRole).toString());
        return list;
    };
    const auto openRoom = [&] { return screens->property("openRoomId").toString(); };

    // Pick a room: the room view opens it.
    const QString group = QString::fromLatin1(Chat::kGroupRoomId);
    QMetaObject::invokeMethod(rows, "tapRow", Q_ARG(QString, group));
    ASSERT_TRUE(vesk::test::waitUntil([&] { return openRoom() == group; }));
    EXPECT_TRUE(
        vesk::test::waitUntil([&] { return visibleNamed(scene, "chatPageComposer") != nullptr; }));
    vesk::test::spin(600ms);
    client.screenshot(QStringLiteral("fa_chat_page"));

    // The composer as a user works it. A second client on the room's socket sees what is sent.
    QWebSocket second;
    QStringList secondSaw;
    QObject::connect(&second, &QWebSocket::textMessageReceived, &second,
                     [&](const QString &frame) { secondSaw.append(frame); });
    QUrl socketAddress(server->baseAddress());
    socketAddress.setScheme(QStringLiteral("ws"));
    socketAddress.setPath(QStringLiteral("/ws/zozizoro/rooms/") + group + QLatin1Char('/'));
    socketAddress.setQuery(QStringLiteral("token=second-client"));
    second.open(socketAddress);
    ASSERT_TRUE(
        vesk::test::waitUntil([&] { return second.state() == QAbstractSocket::ConnectedState; }));
    const auto secondGot = [&](const QString &text) {
        for (const QString &frame : std::as_const(secondSaw))
            if (frame.contains(QStringLiteral("message.new")) && frame.contains(text))
                return true;
        return false;
    };

    QQuickItem *composer = visibleNamed(scene, "chatPageComposer");
    ASSERT_NE(composer, nullptr);
    auto *field = composer->property("field").value<QQuickItem *>();
    QObject *pageState = page->property("pageState").value<QObject *>();
    ASSERT_NE(field, nullptr);
    ASSERT_NE(pageState, nullptr);
    const auto attachmentCount = [&] { return pageState->property("attachments").toList().size(); };
    const auto typeText = [&](const QString &text) {
        field->forceActiveFocus();
        QInputMethodEvent typed;
        typed.setCommitString(text);
        QCoreApplication::sendEvent(field, &typed);
    };
    const auto messagesIn = [&](const QString &room) { return store.messages.value(room); };
    const auto listModel = [&] {
        QQuickItem *list = visibleNamed(scene, "messageList");
        return list ? qobject_cast<QAbstractItemModel *>(list->property("model").value<QObject *>())
                    : nullptr;
    };
    const auto rowsWithBody = [&](const QString &body) {
        QList<int> found;
        QAbstractItemModel *model = listModel();
        if (!model)
            return found;
        const int bodyRole = model->roleNames().key("body");
        for (int row = 0; row < model->rowCount(); ++row)
            // The list hands bodies to the view isolated.
            if (model->data(model->index(row, 0), bodyRole).toString() == vesk::isolatedText(body))
                found.append(row);
        return found;
    };

    // Persian and English with an emoji: Enter sends it, it shows once and the other client
    // sees it; a colleague's read makes it delivered.
    field->forceActiveFocus();
    for (const char key : std::string_view("hello "))
        QTest::keyClick(client.window.get(), key);
    typeText(QString::fromUtf8("سلام 👋"));
    const QString greeting = QString::fromUtf8("hello سلام 👋");
    ASSERT_TRUE(vesk::test::waitUntil([&] {
        return pageState->property("text").toString() == greeting;
    })) << pageState->property("text").toString().toStdString();
    vesk::test::spin(300ms);
    client.screenshot(QStringLiteral("fa_chat_composer_text"));
    const qsizetype beforeGreeting = messagesIn(group).size();
    QTest::keyClick(client.window.get(), Qt::Key_Return);
    ASSERT_TRUE(
        vesk::test::waitUntil([&] { return messagesIn(group).size() == beforeGreeting + 1; }));
    EXPECT_EQ(messagesIn(group).last().value("body").toString(), greeting);
    EXPECT_TRUE(pageState->property("text").toString().isEmpty());
    EXPECT_TRUE(vesk::test::waitUntil([&] { return secondGot(greeting); }));
    ASSERT_TRUE(vesk::test::waitUntil([&] { return rowsWithBody(greeting).size() == 1; }));
    vesk::test::spin(500ms);
    EXPECT_EQ(rowsWithBody(greeting).size(), 1) << "the sent message shows once";
    const qint64 seq = qint64(messagesIn(group).last().value("seq").toDouble());
    server->chatSockets().publishToRoom(group, {{QStringLiteral("type"), "read.receipt"},
                                                {QStringLiteral("user_id"), reza},
                                                {QStringLiteral("last_read_seq"), seq},
                                                {QStringLiteral("room_id"), group}});
    EXPECT_TRUE(vesk::test::waitUntil([&] {
        QAbstractItemModel *model = listModel();
        const QList<int> rows = rowsWithBody(greeting);
        return model && rows.size() == 1 &&
               model->data(model->index(rows.first(), 0), model->roleNames().key("status"))
                       .toInt() == 2;
    }));

    // A pasted picture is staged as a chip and goes out as an image message.
    QImage picture(24, 24, QImage::Format_RGB32);
    picture.fill(QColor(40, 120, 200));
    QGuiApplication::clipboard()->setImage(picture);
    field->forceActiveFocus();
    QTest::keyClick(client.window.get(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(vesk::test::waitUntil([&] { return attachmentCount() == 1; }));
    vesk::test::spin(400ms);
    client.screenshot(QStringLiteral("fa_chat_composer_attachment"));
    const qsizetype beforeImage = messagesIn(group).size();
    field->forceActiveFocus();
    QTest::keyClick(client.window.get(), Qt::Key_Return);
    ASSERT_TRUE(vesk::test::waitUntil([&] { return messagesIn(group).size() == beforeImage + 1; }));
    EXPECT_FALSE(messagesIn(group).last().value("attachments").toArray().isEmpty());
    EXPECT_EQ(attachmentCount(), 0);

    // A file dropped on the page is staged and sent.
    QTemporaryDir dropFolder;
    const QString dropped = dropFolder.path() + QStringLiteral("/notes.txt");
    {
        QFile file(dropped);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("meeting notes\n");
    }
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(dropped)});
    QQuickItem *list = visibleNamed(scene, "messageList");
    const QPoint over = list->mapToScene(QPointF(list->width() / 2, list->height() / 3)).toPoint();
    QDragEnterEvent enter(over, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(client.window.get(), &enter);
    QDragMoveEvent move(over, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(client.window.get(), &move);
    QDropEvent drop(QPointF(over), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(client.window.get(), &drop);
    ASSERT_TRUE(vesk::test::waitUntil([&] { return attachmentCount() == 1; }));
    const qsizetype beforeFile = messagesIn(group).size();
    // The picture's upload is over before the next send.
    QObject *composerState = composer->property("composerState").value<QObject *>();
    ASSERT_TRUE(
        vesk::test::waitUntil([&] { return !composerState->property("isSending").toBool(); }));
    field->forceActiveFocus();
    QTest::keyClick(client.window.get(), Qt::Key_Return);
    ASSERT_TRUE(vesk::test::waitUntil([&] { return messagesIn(group).size() == beforeFile + 1; }));
    EXPECT_TRUE(QJsonDocument(messagesIn(group).last()).toJson().contains("notes.txt"));

    // The server refuses a send: the text comes back into the composer as the room's draft.
    vesk::dev::ScriptedReply refused;
    refused.status = 503;
    refused.body = R"({"error": "unavailable"})";
    server->script(QStringLiteral("businesses/") + own + QStringLiteral("/zozizoro/rooms/") +
                       group + QStringLiteral("/messages"),
                   refused);
    const QString unsent = QString::fromUtf8("این پیام نمی‌رسد");
    typeText(unsent);
    ASSERT_TRUE(
        vesk::test::waitUntil([&] { return pageState->property("text").toString() == unsent; }));
    const qsizetype beforeRefused = messagesIn(group).size();
    QTest::keyClick(client.window.get(), Qt::Key_Return);
    EXPECT_TRUE(vesk::test::waitUntil(
        [&] { return pageState->property("text").toString() == unsent; }, 15s));
    EXPECT_EQ(messagesIn(group).size(), beforeRefused);
    EXPECT_TRUE(
        vesk::test::waitUntil([&] { return field->property("text").toString() == unsent; }));
    client.dismissToast();
    vesk::test::spin(400ms);
    client.screenshot(QStringLiteral("fa_chat_composer_refused"));
    // Leave it empty for the rest of the walk.
    QMetaObject::invokeMethod(pageState, "setText", Q_ARG(QString, QString()));
    second.close();

    // The header's pill names the open room; a tap opens its details.
    QQuickItem *chip = nullptr;
    ASSERT_TRUE(vesk::test::waitUntil(
        [&] { return fullyShown(chip = visibleNamed(scene, "chatRoomHeaderChip")); }));
    EXPECT_EQ(chip->property("chip").toMap().value("title").toString(),
              vesk::isolatedText(store.rooms.value(group).value("title").toString()));
    client.click(chip);
    EXPECT_TRUE(
        vesk::test::waitUntil([&] { return fullyShown(visibleNamed(scene, "roomInfoTabs")); }));
    vesk::test::spin(500ms);
    client.screenshot(QStringLiteral("fa_chat_room_details"));
    QTest::keyClick(client.window.get(), Qt::Key_Escape);
    EXPECT_TRUE(vesk::test::waitUntil([&] { return !visibleNamed(scene, "roomInfoTabs"); }));

    // A right click on a channel's row: its details and leaving; the press and the click that
    // follow each other open one menu.
    const QString channel = QString::fromLatin1(Chat::kChannelRoomId);
    QQuickItem *channelRow = nullptr;
    ASSERT_TRUE(vesk::test::waitUntil(
        [&] { return fullyShown(channelRow = visibleNamed(scene, "chatRoomRow_" + channel)); }));
    const QPoint at = channelRow->mapToScene(QPointF(40, 20)).toPoint();
    QTest::mouseClick(client.window.get(), Qt::RightButton, {}, at);
    EXPECT_TRUE(
        vesk::test::waitUntil([&] { return fullyShown(visibleNamed(scene, "roomMenu_leave")); }));
    EXPECT_NE(visibleNamed(scene, "roomMenu_roomInfo"), nullptr);
    EXPECT_EQ(visibleNamed(scene, "roomMenu_delete"), nullptr);
    const std::function<int(QQuickItem *)> countMenus = [&](QQuickItem *item) {
        int found = item->isVisible() && item->objectName() == QLatin1String("roomMenu_leave");
        for (QQuickItem *child : item->childItems())
            found += countMenus(child);
        return found;
    };
    EXPECT_EQ(countMenus(scene), 1);
    QTest::keyClick(client.window.get(), Qt::Key_Escape);
    EXPECT_TRUE(vesk::test::waitUntil([&] { return !visibleNamed(scene, "roomMenu_leave"); }));

    // Search a person: Maryam shares only a topic room, which is offered; opening it puts her
    // in focus with a direct conversation to come, which a tap creates.
    QMetaObject::invokeMethod(rows, "setSearchText", Q_ARG(QString, QStringLiteral("مریم")));
    const QString convo = QString::fromLatin1(Chat::kConvoRoomId);
    ASSERT_TRUE(vesk::test::waitUntil([&] { return ids().contains(convo); }));
    QMetaObject::invokeMethod(rows, "tapRow", Q_ARG(QString, convo));
    const QString pending = QStringLiteral("pending-direct-") + maryam;
    ASSERT_TRUE(vesk::test::waitUntil([&] { return ids().value(0) == pending; }))
        << ids().join(QLatin1Char(',')).toStdString();
    const qsizetype before = store.roomOrder.value(own).size();
    QMetaObject::invokeMethod(rows, "tapRow", Q_ARG(QString, pending));
    ASSERT_TRUE(
        vesk::test::waitUntil([&] { return store.roomOrder.value(own).size() == before + 1; }));
    const QString direct = store.roomOrder.value(own).first();
    EXPECT_EQ(store.rooms.value(direct).value("type").toString(), QStringLiteral("direct"));
    EXPECT_EQ(store.rooms.value(direct).value("dm_peer_id").toString(), maryam);
    EXPECT_TRUE(vesk::test::waitUntil([&] { return openRoom() == direct; }));
    QMetaObject::invokeMethod(rows, "leavePersonFocus");

    // A group with two colleagues through the new-chat dialog.
    QQuickItem *newChat = nullptr;
    ASSERT_TRUE(vesk::test::waitUntil(
        [&] { return fullyShown(newChat = visibleNamed(scene, "chatNewChatButton")); }));
    client.click(newChat);
    QQuickItem *submit = nullptr;
    ASSERT_TRUE(vesk::test::waitUntil(
        [&] { return fullyShown(submit = visibleNamed(scene, "newChatSubmit")); }));
    QObject *dialogState = nullptr;
    for (QQuickItem *item = submit; item && !dialogState; item = item->parentItem())
        dialogState = item->property("dialogState").value<QObject *>();
    if (!dialogState)
        for (QObject *object = submit; object && !dialogState; object = object->parent())
            dialogState = object->property("dialogState").value<QObject *>();
    ASSERT_NE(dialogState, nullptr);
    ASSERT_TRUE(
        vesk::test::waitUntil([&] { return !dialogState->property("loadingMembers").toBool(); }));
    QMetaObject::invokeMethod(dialogState, "chooseMode", Q_ARG(int, 2));
    dialogState->setProperty("title", QStringLiteral("تیم راه‌اندازی"));
    QMetaObject::invokeMethod(dialogState, "tapColleague", Q_ARG(QString, reza));
    QMetaObject::invokeMethod(dialogState, "tapColleague", Q_ARG(QString, maryam));
    vesk::test::spin(500ms);
    client.screenshot(QStringLiteral("fa_chat_new_group"));
    const qsizetype rooms = store.roomOrder.value(own).size();
    client.click(submit);
    ASSERT_TRUE(
        vesk::test::waitUntil([&] { return store.roomOrder.value(own).size() == rooms + 1; }));
    const QString created = store.roomOrder.value(own).first();
    EXPECT_EQ(store.rooms.value(created).value("type").toString(), QStringLiteral("group"));
    const auto memberIds = [&](const QString &room) {
        QStringList list;
        for (const QJsonObject &entry : store.members.value(room))
            list.append(entry.value("user").toObject().value("id").toString());
        return list;
    };
    ASSERT_TRUE(vesk::test::waitUntil([&] { return memberIds(created).size() == 3; }));
    EXPECT_TRUE(vesk::test::waitUntil([&] { return openRoom() == created; }));

    // Leave it: the success text once the server agreed, and the room leaves the list.
    ASSERT_TRUE(vesk::test::waitUntil([&] { return ids().contains(created); }));
    QMetaObject::invokeMethod(rows, "confirmRemoval", Q_ARG(QString, created));
    EXPECT_TRUE(vesk::test::waitUntil([&] { return !memberIds(created).contains(me); }));
    EXPECT_TRUE(vesk::test::waitUntil([&] {
        return client.toastMessage() == QString::fromUtf8("از گفتگو خارج شدید");
    })) << client.toastMessage().toStdString();
    EXPECT_TRUE(vesk::test::waitUntil([&] { return !ids().contains(created); }));

    // "/chat?room=<id>" opens that room: a channel where the user may not post shows the
    // read-only notice in the composer's place, and the page takes no drops there.
    for (QJsonObject &entry : store.members[channel])
        if (entry.value("user").toObject().value("id").toString() == me)
            entry.insert(QStringLiteral("can_post"), false);
    QMetaObject::invokeMethod(client.router(), "go",
                              Q_ARG(QString, QStringLiteral("/chat?room=") + channel));
    ASSERT_TRUE(vesk::test::waitUntil([&] { return openRoom() == channel; }));
    EXPECT_TRUE(vesk::test::waitUntil([&] {
        return screens->property("bottomArea").toString() == QLatin1String("readOnly") &&
               fullyShown(visibleNamed(scene, "readOnlyText"));
    }));
    EXPECT_EQ(visibleNamed(scene, "chatPageComposer"), nullptr);
    auto *dropArea =
        qobject_cast<QQuickItem *>(findNamed(scene, QStringLiteral("chatPageDropArea")));
    ASSERT_NE(dropArea, nullptr);
    EXPECT_FALSE(dropArea->isEnabled());
    client.dismissToast();
    vesk::test::spin(400ms);
    client.screenshot(QStringLiteral("fa_chat_composer_read_only"));
    client.setLanguage(QStringLiteral("en"));
    vesk::test::spin(400ms);
    client.screenshot(QStringLiteral("en_chat_composer_read_only"));
    client.setLanguage(QStringLiteral("fa"));

    // A project's room picked in the sidebar is read on the project's chat; a room of no
    // project takes the page back to "/chat".
    const QString projectRoom = QString::fromLatin1(Chat::kProjectRoomId);
    const QString website = QString::fromLatin1(vesk::dev::WorkspaceStore::kWebsiteProjectId);
    ASSERT_TRUE(vesk::test::waitUntil([&] { return ids().contains(projectRoom); }));
    QMetaObject::invokeMethod(rows, "tapRow", Q_ARG(QString, projectRoom));
    EXPECT_TRUE(client.waitForLocation(QStringLiteral("/projects/") + website + "/chat"));
    EXPECT_TRUE(vesk::test::waitUntil([&] { return openRoom() == projectRoom; }));
    QQuickItem *projectPage = nullptr;
    ASSERT_TRUE(
        vesk::test::waitUntil([&] { return (projectPage = visibleNamed(scene, "chatPage")); }));
    rows = qobject_cast<QAbstractItemModel *>(
        projectPage->property("sidebarModel").value<QObject *>());
    ASSERT_TRUE(vesk::test::waitUntil([&] { return ids().contains(group); }));
    QMetaObject::invokeMethod(rows, "tapRow", Q_ARG(QString, group));
    EXPECT_TRUE(client.waitForLocation(QStringLiteral("/chat")));
    EXPECT_TRUE(vesk::test::waitUntil([&] { return openRoom() == group; }));
}

TEST_F(AppEndToEndTest, BoardWalk)
{
    using Tasks = vesk::dev::TaskStore;
    RunningClient client(entry);
    client.signInAsDemo();
    QObject *shell = client.root()->property("shell").value<QObject *>();
    ASSERT_TRUE(vesk::test::waitUntil([&] {
        return !shell->property("isLoading").toBool() &&
               visibleNamed(client.root(), "sidebarItem_chat") != nullptr;
    }));
    client.window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(client.window.get()));
    client.dismissToast();
    QQuickItem *scene = client.window->contentItem();
    const auto go = [&](const QString &location) {
        QMetaObject::invokeMethod(client.router(), "go", Q_ARG(QString, location));
    };
    const auto shown = [&](const QString &name) {
        QQuickItem *item = nullptr;
        EXPECT_TRUE(vesk::test::waitUntil([&] {
            item = visibleNamed(scene, name);
            return fullyShown(item);
        })) << qPrintable(name);
        return item;
    };
    const auto clickNamed = [&](const QString &name) {
        if (QQuickItem *item = shown(name))
            client.click(item);
    };
    const auto stored = [&](const char *taskId, const char *key) {
        const QJsonObject *task = server->taskStore().task(QString::fromLatin1(taskId));
        return task ? task->value(QLatin1String(key)).toString() : QString();
    };
    const auto storedLists = [&] {
        QStringList titles;
        for (const QJsonObject &column :
             server->taskStore().columns.value(QString::fromLatin1(Tasks::kWebsiteBoardId)))
            titles.append(column.value(QStringLiteral("title")).toString());
        return titles;
    };
    const QString website = QString::fromLatin1(vesk::dev::WorkspaceStore::kWebsiteProjectId);
    const QString boardLocation = QStringLiteral("/projects/%1/board").arg(website);

    // "/board" without a project picks one and lands on its board.
    go(QStringLiteral("/board"));
    EXPECT_TRUE(vesk::test::waitUntil([&] {
        return client.location().startsWith(QLatin1String("/projects/")) &&
               client.location().endsWith(QLatin1String("/board"));
    }));
    go(boardLocation);
    ASSERT_TRUE(client.waitForLocation(boardLocation));
    const QString design = QStringLiteral("boardCard_") + QLatin1String(Tasks::kDesignTaskId);
    ASSERT_NE(shown(design), nullptr);
    // Past the page's slide, so that the card stands where the pointer goes.
    vesk::test::spin(800ms);

    // Drag the design card onto the doing list.
    QQuickItem *card = shown(design);
    QQuickItem *doing =
        shown(QStringLiteral("boardColumn_") + QLatin1String(Tasks::kDoingColumnId));
    const QPoint from = card->mapToScene(QPointF(card->width() / 2, 20)).toPoint();
    const QPoint to =
        doing->mapToScene(QPointF(doing->width() / 2, doing->height() - 16)).toPoint();
    QTest::mousePress(client.window.get(), Qt::LeftButton, {}, from);
    for (int step = 1; step <= 12; ++step) {
        QTest::mouseMove(client.window.get(), from + (to - from) * step / 12);
        vesk::test::spin(20ms);
    }
    EXPECT_NE(visibleNamed(scene, "liftedCard"), nullptr);
    // The drop goes to the list the drag last reached, which follows the card a turn later.
    vesk::test::spin(100ms);
    QTest::mouseRelease(client.window.get(), Qt::LeftButton, {}, to);
    EXPECT_TRUE(vesk::test::waitUntil([&] {
        return stored(Tasks::kDesignTaskId, "column_id") == QLatin1String(Tasks::kDoingColumnId);
    }));

    // Tick the pricing card done: it goes to the done list.
    const QString copy = QStringLiteral("boardCard_") + QLatin1String(Tasks::kCopyTaskId);
    client.click(qobject_cast<QQuickItem *>(findNamed(shown(copy), "cardCheck")));
    EXPECT_TRUE(vesk::test::waitUntil([&] {
        return stored(Tasks::kCopyTaskId, "status") == QLatin1String("done") &&
               stored(Tasks::kCopyTaskId, "column_id") == QLatin1String(Tasks::kDoneColumnId);
    }));

    // A new list through the add-list tile and the list dialog.
    const qsizetype lists = storedLists().size();
    QMetaObject::invokeMethod(findNamed(scene, "boardRow"), "positionViewAtEnd");
    vesk::test::spin(200ms);
    clickNamed(QStringLiteral("addListTile"));
    QQuickItem *nameField = shown(QStringLiteral("columnNameField"));
    ASSERT_NE(nameField, nullptr);
    client.type(qobject_cast<QQuickItem *>(findNamed(nameField, "editor")),
                QStringLiteral("Review"));
    vesk::test::spin(300ms);
    client.screenshot(QStringLiteral("board_list_dialog"));
    clickNamed(QStringLiteral("columnDialogSave"));
    ASSERT_TRUE(vesk::test::waitUntil([&] { return storedLists().size() == lists + 1; }));
    EXPECT_EQ(storedLists().last(), QStringLiteral("Review"));
    const QString added = server->taskStore()
                              .columns.value(QString::fromLatin1(Tasks::kWebsiteBoardId))
                              .last()
                              .value(QStringLiteral("id"))
                              .toString();
    EXPECT_TRUE(
        vesk::test::waitUntil([&] { return visibleNamed(scene, "taskColumnDialog") == nullptr; }));
    client.dismissToast();

    // Rename it through its menu (the row scrolled to its end, clear of the arrow strip).
    QMetaObject::invokeMethod(findNamed(scene, "boardRow"), "positionViewAtEnd");
    vesk::test::spin(200ms);
    QQuickItem *column = shown(QStringLiteral("boardColumn_") + added);
    ASSERT_NE(column, nullptr);
    client.click(qobject_cast<QQuickItem *>(findNamed(column, "columnMenuButton")));
    // Every list has its menu; the entries are this list's.
    const auto clickEntry = [&](const char *name) {
        QQuickItem *entry = nullptr;
        EXPECT_TRUE(vesk::test::waitUntil([&] {
            entry = qobject_cast<QQuickItem *>(findNamed(column, QLatin1String(name)));
            return fullyShown(entry);
        })) << name;
        if (entry)
            client.click(entry);
    };
    clickEntry("columnMenuSettings");
    nameField = shown(QStringLiteral("columnNameField"));
    ASSERT_NE(nameField, nullptr);
    auto *editor = qobject_cast<QQuickItem *>(findNamed(nameField, "editor"));
    editor->setProperty("text", QString());
    client.type(editor, QStringLiteral("Checked"));
    clickNamed(QStringLiteral("columnDialogSave"));
    EXPECT_TRUE(
        vesk::test::waitUntil([&] { return storedLists().last() == QLatin1String("Checked"); }));
    EXPECT_TRUE(
        vesk::test::waitUntil([&] { return visibleNamed(scene, "taskColumnDialog") == nullptr; }));
    client.dismissToast();

    // And delete it.
    client.click(qobject_cast<QQuickItem *>(findNamed(column, "columnMenuButton")));
    clickEntry("columnMenuDelete");
    clickNamed(QStringLiteral("deleteColumnConfirm"));
    EXPECT_TRUE(vesk::test::waitUntil([&] { return storedLists().size() == lists; }));
    EXPECT_TRUE(vesk::test::waitUntil(
        [&] { return visibleNamed(scene, "deleteTaskColumnDialog") == nullptr; }));
    client.dismissToast();

    // The pictures.
    QMetaObject::invokeMethod(findNamed(scene, "boardRow"), "positionViewAtBeginning");
    QString language = QStringLiteral("fa");
    for (const bool dark : {false, true}) {
        client.setDark(dark);
        for (const QString &wanted : {QStringLiteral("fa"), QStringLiteral("en")}) {
            if (wanted != language)
                client.setLanguage(wanted);
            language = wanted;
            const QString suffix = QStringLiteral("%1_%2").arg(dark ? "dark" : "light", wanted);
            vesk::test::spin(400ms);
            client.screenshot(QStringLiteral("board_wide_") + suffix);
            client.window->resize(480, 768);
            EXPECT_TRUE(vesk::test::waitUntil(
                [&] { return visibleNamed(client.root(), "mobileNavBar") != nullptr; }));
            vesk::test::spin(400ms);
            client.screenshot(QStringLiteral("board_narrow_") + suffix);
            client.window->resize(1366, 768);
            EXPECT_TRUE(vesk::test::waitUntil(
                [&] { return visibleNamed(client.root(), "appSidebar") != nullptr; }));
        }
    }
    client.setDark(false);
    client.setLanguage(QStringLiteral("fa"));
}

} // namespace

namespace {

// The user's own area from the header's user button: the profile saved with a new name and
// birth date, a new picture that every view of the user shows at once, another session ended,
// and the sign-out through the logout dialog back to the sign-in page.
TEST_F(AppEndToEndTest, ProfileDialogSessionsAndSignOut)
{
    RunningClient client(entry);
    client.signInAsDemo();
    QObject *shell = client.root()->property("shell").value<QObject *>();
    auto *screens = client.root()->property("profileScreens").value<QObject *>();
    ASSERT_NE(screens, nullptr);
    ASSERT_TRUE(vesk::test::waitUntil([&] {
        return !shell->property("isLoading").toBool() &&
               visibleNamed(client.root(), "userProfileButton") != nullptr;
    }));
    client.window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(client.window.get()));
    client.dismissToast();
    QQuickItem *scene = client.window->contentItem();
    const auto clickNamed = [&](const char *name) {
        QQuickItem *item = nullptr;
        EXPECT_TRUE(vesk::test::waitUntil([&] {
            item = visibleNamed(scene, QLatin1String(name));
            return fullyShown(item);
        })) << name;
        if (item)
            client.click(item);
    };
    const auto user = [&] { return screens->property("user").value<vesk::UserProfile>(); };

    clickNamed("userProfileButton");
    clickNamed("profileDetailsItem");
    QObject *dialog = nullptr;
    ASSERT_TRUE(vesk::test::waitUntil([&] {
        dialog = findNamed(client.window->contentItem(), QStringLiteral("userProfileDialog"));
        return dialog && dialog->property("opened").toBool();
    }));
    auto *form = dialog->property("form").value<QObject *>();
    ASSERT_NE(form, nullptr);
    form->setProperty("firstName", QStringLiteral("Sara"));
    form->setProperty("lastName", QStringLiteral("Nia"));
    form->setProperty("birthDateValue", QDate(1991, 4, 2).startOfDay());
    clickNamed("saveButton");
    ASSERT_TRUE(vesk::test::waitUntil([&] { return user().lastName == QLatin1String("Nia"); }));
    EXPECT_EQ(user().birthDate, QDate(1991, 4, 2));
    EXPECT_FALSE(form->property("hasChanges").toBool());

    // The picture as the cropper answers it; the header's avatar follows the shell's user.
    const QString oldAvatar = user().avatarUrl;
    auto *controller = dialog->property("controller").value<QObject *>();
    const QString png = QStringLiteral(
        "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAE"
        "hQGAhKmMIQAAAABJRU5ErkJggg==");
    QMetaObject::invokeMethod(controller, "startAvatarChange", Q_ARG(QString, png));
    ASSERT_TRUE(vesk::test::waitUntil([&] { return user().avatarUrl != oldAvatar; }));
    EXPECT_TRUE(user().avatarUrl.contains(QLatin1String("/media/avatars/upload-")));
    auto *headerButton = visibleNamed(scene, QStringLiteral("userProfileButton"));
    EXPECT_EQ(headerButton->property("avatarUrl").toString(), user().avatarUrl);

    // Another session ended after confirming.
    QMetaObject::invokeMethod(dialog, "selectTab", Q_ARG(QVariant, 1));
    QObject *sessions = screens->property("sessions").value<QObject *>();
    ASSERT_TRUE(vesk::test::waitUntil([&] { return sessions->property("hasLoaded").toBool(); }));
    const int others = sessions->property("others").toList().size();
    ASSERT_GT(others, 0);
    server->resetCounters();
    clickNamed("endSessionButton");
    clickNamed("confirmButton");
    ASSERT_TRUE(vesk::test::waitUntil(
        [&] { return sessions->property("others").toList().size() == others - 1; }));
    EXPECT_EQ(server->requests().last().method, "DELETE");
    QTest::keyClick(client.window.get(), Qt::Key_Escape);
    ASSERT_TRUE(vesk::test::waitUntil([&] {
        return !findNamed(client.window->contentItem(), QStringLiteral("userProfileDialog"));
    }));

    // The "/profile" page shows the user and opens the settings sheet from its logo.
    QMetaObject::invokeMethod(client.router(), "go", Q_ARG(QString, QStringLiteral("/profile")));
    ASSERT_TRUE(client.waitForLocation(QStringLiteral("/profile")));
    ASSERT_TRUE(vesk::test::waitUntil(
        [&] { return visibleNamed(client.root(), "profilePage") != nullptr; }));
    for (QQuickItem *item = visibleNamed(client.root(), "profilePage"); item;
         item = item->parentItem())
        if (!item->isVisible() || item->opacity() < 1.0)
            ADD_FAILURE() << qPrintable(item->objectName()) << " "
                          << item->metaObject()->className() << " " << item->isVisible() << " "
                          << item->opacity();
    client.screenshot(QStringLiteral("profile_page"));
    clickNamed("profile_vesk_button");
    QObject *dialogs = client.window->engine()->singletonInstance<QObject *>(
        qmlTypeId("Vesk.UiKit", 1, 0, "AppDialogs"));
    ASSERT_NE(dialogs, nullptr);
    const auto sheetOpen = [&] {
        bool open = false;
        QMetaObject::invokeMethod(dialogs, "isOpen", Q_RETURN_ARG(bool, open),
                                  Q_ARG(QString, QStringLiteral("settings_sheet")));
        return open;
    };
    EXPECT_TRUE(vesk::test::waitUntil(sheetOpen));
    QTest::keyClick(client.window.get(), Qt::Key_Escape);
    ASSERT_TRUE(vesk::test::waitUntil([&] { return !sheetOpen(); }));
    QMetaObject::invokeMethod(client.router(), "go", Q_ARG(QString, QStringLiteral("/ai")));
    ASSERT_TRUE(client.waitForLocation(QStringLiteral("/ai")));

    clickNamed("userProfileButton");
    clickNamed("logoutItem");
    clickNamed("logoutButton");
    EXPECT_TRUE(client.waitForLocation(QStringLiteral("/login")));
    EXPECT_FALSE(holdsAccessToken());
}

// The actions on a message of the chat, as a user works them: the context menu on a right
// click, reply, forward to a colleague without a room (with a note), copy the text, explain it
// with AI in a new conversation, and delete it after the confirmation.
TEST_F(AppEndToEndTest, MessageActionsWalk)
{
    using Chat = vesk::dev::ChatStore;
    const QString own = QString::fromLatin1(vesk::dev::WorkspaceStore::kOwnWorkspaceId);
    const QString me = QString::fromLatin1(vesk::dev::WorkspaceStore::kDemoUserId);
    const QString omid = QString::fromLatin1(vesk::dev::WorkspaceStore::kOmidId);
    // Omid, a colleague again, has no room with the user yet.
    QList<QJsonObject> &members = server->workspaceStore().members[own];
    const QList<QJsonObject> savedMembers = members;
    for (QJsonObject &member : members)
        if (member.value(QStringLiteral("user_id")).toString() == omid)
            member.insert(QStringLiteral("status"), QStringLiteral("active"));
    struct Restore
    {
        QList<QJsonObject> &members;
        QList<QJsonObject> saved;
        ~Restore() { members = saved; }
    } restore{members, savedMembers};

    RunningClient client(entry);
    ASSERT_NO_FATAL_FAILURE(client.signInToShell());
    client.window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(client.window.get()));
    QQuickItem *scene = client.window->contentItem();
    Chat &store = server->chatStore();

    const RunningClient::ChatPage chat = client.openChat(6);
    ASSERT_NE(chat.page, nullptr);
    QQuickItem *page = chat.page;
    QObject *screens = chat.screens;
    const QString group = QString::fromLatin1(Chat::kGroupRoomId);
    ASSERT_TRUE(RunningClient::openRoom(chat, group));

    // The user's newest text message in the group, on screen at the bottom.
    const auto newestOwnText = [&](const QString &roomId) {
        const QList<QJsonObject> &messages = store.messages[roomId];
        for (qsizetype i = messages.size() - 1; i >= 0; --i) {
            const QJsonObject &m = messages.at(i);
            if (m.value(QStringLiteral("sender")).toObject().value(QStringLiteral("id")) == me &&
                !m.value(QStringLiteral("body")).toString().trimmed().isEmpty() &&
                m.value(QStringLiteral("message_type")).toString() == QLatin1String("text"))
                return m;
        }
        return QJsonObject();
    };
    QMetaObject::invokeMethod(
        page->property("pageState").value<QObject *>(), "setText",
        Q_ARG(QString, QStringLiteral("پیش‌نویس گزارش هفته آماده است")));
    QMetaObject::invokeMethod(page->property("pageState").value<QObject *>(), "send");
    ASSERT_TRUE(vesk::test::waitUntil([&] {
        return newestOwnText(group).value(QStringLiteral("body")).toString() ==
               QStringLiteral("پیش‌نویس گزارش هفته آماده است");
    }));
    const QString messageId = newestOwnText(group).value(QStringLiteral("id")).toString();
    QQuickItem *row = nullptr;
    ASSERT_TRUE(vesk::test::waitUntil(
        [&] { return fullyShown(row = visibleNamed(scene, QStringLiteral("row_") + messageId)); }));
    vesk::test::spin(600ms);

    const auto rightClick = [&](QQuickItem *item) {
        // Past the re-open guard of the previous click.
        vesk::test::spin(300ms);
        QQuickItem *bubble = item;
        for (QQuickItem *child : item->childItems())
            if (QString::fromLatin1(child->metaObject()->className())
                    .startsWith("ChatMessageBubble"))
                bubble = child;
        const QPointF at = bubble->mapToScene(QPointF(bubble->width() / 2, bubble->height() / 2));
        QTest::mouseClick(client.window.get(), Qt::RightButton, {}, at.toPoint());
    };
    const auto openMenu = [&] {
        row = nullptr;
        vesk::test::waitUntil(
            [&] { return (row = visibleNamed(scene, QStringLiteral("row_") + messageId)); });
        EXPECT_NE(row, nullptr);
        if (!row) {
            client.screenshot(QStringLiteral("debug_no_row"));
            return false;
        }
        rightClick(row);
        return vesk::test::waitUntil(
            [&] { return fullyShown(visibleNamed(scene, "messageContextMenu")); });
    };
    const auto choose = [&](const char *action) {
        QQuickItem *entry = visibleNamed(scene, QStringLiteral("messageMenu_") + action);
        EXPECT_NE(entry, nullptr) << action;
        if (entry)
            client.click(entry);
        EXPECT_TRUE(vesk::test::waitUntil(
            [&] { return visibleNamed(scene, "messageContextMenu") == nullptr; }));
    };

    // The menu: one per click, with the entries of the user's own text message.
    ASSERT_TRUE(openMenu());
    EXPECT_EQ(countVisibleNamed(scene, QStringLiteral("messageContextMenu")), 1);
    for (const char *entry : {"reply", "forward", "copyText", "explain", "delete"})
        EXPECT_NE(visibleNamed(scene, QStringLiteral("messageMenu_") + entry), nullptr) << entry;
    vesk::test::spin(300ms);
    client.screenshot(QStringLiteral("fa_chat_message_menu"));
    client.setLanguage(QStringLiteral("en"));
    vesk::test::spin(300ms);
    client.screenshot(QStringLiteral("en_chat_message_menu"));
    client.setLanguage(QStringLiteral("fa"));

    // The thread, laid out again in each language, still ends at the user's message.
    client.press(Qt::Key_Escape);
    EXPECT_TRUE(vesk::test::waitUntil(
        [&] { return fullyShown(visibleNamed(scene, QStringLiteral("row_") + messageId)); }));
    ASSERT_TRUE(openMenu());
    // Reply: the preview over the composer names the message.
    choose("reply");
    EXPECT_TRUE(vesk::test::waitUntil(
        [&] { return screens->property("replyTargetId").toString() == messageId; }));
    QMetaObject::invokeMethod(screens, "cancelPreview");

    // Copy text.
    ASSERT_TRUE(openMenu());
    choose("copyText");
    EXPECT_TRUE(vesk::test::waitUntil([&] {
        return QGuiApplication::clipboard()->text() ==
               QStringLiteral("پیش‌نویس گزارش هفته آماده است");
    }));
    client.dismissToast();

    // Forward to Omid with a note: his direct room is made, the user lands in it.
    ASSERT_TRUE(openMenu());
    choose("forward");
    // The dialog is a popup: its parts are looked for in the window.
    QQuickItem *dialog = nullptr;
    ASSERT_TRUE(vesk::test::waitUntil(
        [&] { return fullyShown(dialog = visibleNamed(scene, "forwardPreview")); }));
    QObject *forward = findNamed(scene, QStringLiteral("forwardMessageDialog"));
    ASSERT_NE(forward, nullptr);
    QObject *forwardState = forward->property("dialogState").value<QObject *>();
    ASSERT_NE(forwardState, nullptr);
    // Omid is found by his name ("Omid Tehrani").
    auto *search = qobject_cast<QQuickItem *>(
        findNamed(findNamed(scene, QStringLiteral("forwardSearch")), QStringLiteral("editor")));
    ASSERT_NE(search, nullptr);
    client.type(search, QStringLiteral("omid"));
    QQuickItem *person = nullptr;
    ASSERT_TRUE(vesk::test::waitUntil([&] {
        return fullyShown(person =
                              visibleNamed(scene, QStringLiteral("forwardTarget_member_") + omid));
    }));
    client.click(person);
    auto *note = qobject_cast<QQuickItem *>(
        findNamed(findNamed(scene, QStringLiteral("forwardNote")), QStringLiteral("editor")));
    ASSERT_NE(note, nullptr);
    client.type(note, QStringLiteral("hi"));
    EXPECT_TRUE(vesk::test::waitUntil(
        [&] { return forwardState->property("note").toString() == QStringLiteral("hi"); }));
    EXPECT_EQ(forwardState->property("selectedKey").toString(), QStringLiteral("member_") + omid);
    vesk::test::spin(400ms);
    client.screenshot(QStringLiteral("fa_chat_forward_dialog"));
    client.setLanguage(QStringLiteral("en"));
    vesk::test::spin(400ms);
    client.screenshot(QStringLiteral("en_chat_forward_dialog"));
    client.setLanguage(QStringLiteral("fa"));
    vesk::test::spin(300ms);
    client.click(visibleNamed(scene, "forwardSubmit"));
    ASSERT_TRUE(
        vesk::test::waitUntil([&] { return visibleNamed(scene, "forwardPreview") == nullptr; }));
    QString omidRoom;
    ASSERT_TRUE(vesk::test::waitUntil([&] {
        for (auto it = store.rooms.cbegin(); it != store.rooms.cend(); ++it)
            if (it->value(QStringLiteral("dm_peer_id")).toString() == omid)
                omidRoom = it.key();
        return !omidRoom.isEmpty() && !store.messages.value(omidRoom).isEmpty();
    }));
    const QJsonObject forwarded = store.messages.value(omidRoom).last();
    EXPECT_EQ(forwarded.value(QStringLiteral("body")).toString(),
              QStringLiteral("پیش‌نویس گزارش هفته آماده است\n\nhi"));
    EXPECT_EQ(forwarded.value(QStringLiteral("forward_of_id")).toString(), messageId);
    EXPECT_TRUE(vesk::test::waitUntil(
        [&] { return screens->property("openRoomId").toString() == omidRoom; }));

    // Back in the group: explain the message with AI in a new conversation, whose answer
    // streams in on the AI page.
    ASSERT_TRUE(RunningClient::openRoom(chat, group));
    ASSERT_TRUE(vesk::test::waitUntil(
        [&] { return fullyShown(visibleNamed(scene, QStringLiteral("row_") + messageId)); }));
    vesk::test::spin(600ms);
    ASSERT_TRUE(openMenu());
    choose("explain");
    EXPECT_TRUE(client.waitForLocation(QStringLiteral("/ai/conversation/new")) ||
                client.location().startsWith(QStringLiteral("/ai/conversation/")))
        << client.location().toStdString();
    // The stand-in keeps what was asked and the answer it streamed back once it has ended.
    vesk::dev::AiStore &aiStore = server->aiStore();
    const auto answered = [&] {
        for (auto it = aiStore.messages.cbegin(); it != aiStore.messages.cend(); ++it) {
            const QList<QJsonObject> &history = it.value();
            for (qsizetype i = 0; i + 1 < history.size(); ++i)
                if (history.at(i)
                        .value(QStringLiteral("content"))
                        .toString()
                        .endsWith(QStringLiteral(
                            "\n\nپیش‌نویس گزارش هفته آماده است")) &&
                    history.at(i + 1).value(QStringLiteral("role")).toString() ==
                        QLatin1String("assistant") &&
                    !history.at(i + 1).value(QStringLiteral("content")).toString().isEmpty())
                    return true;
        }
        return false;
    };
    EXPECT_TRUE(vesk::test::waitUntil(answered, 20s));
    vesk::test::spin(500ms);

    // Delete, confirmed: the message leaves the room once the server agreed.
    QMetaObject::invokeMethod(client.router(), "go",
                              Q_ARG(QString, QStringLiteral("/chat?room=") + group));
    ASSERT_TRUE(vesk::test::waitUntil([&] { return (page = visibleNamed(scene, "chatPage")); }));
    screens = page->property("screens").value<QObject *>();
    ASSERT_TRUE(vesk::test::waitUntil([&] {
        return screens->property("openRoomId").toString() == group &&
               fullyShown(visibleNamed(scene, QStringLiteral("row_") + messageId));
    }));
    vesk::test::spin(600ms);
    ASSERT_TRUE(openMenu());
    choose("delete");
    QQuickItem *confirm = nullptr;
    ASSERT_TRUE(vesk::test::waitUntil(
        [&] { return fullyShown(confirm = visibleNamed(scene, "confirmButton")); }));
    client.click(confirm);
    EXPECT_TRUE(vesk::test::waitUntil([&] {
        return client.toastMessage() == qtTrId("chat.message_deleted") ||
               !client.toastMessage().isEmpty();
    }));
    EXPECT_TRUE(vesk::test::waitUntil(
        [&] { return visibleNamed(scene, QStringLiteral("row_") + messageId) == nullptr; }));
    bool stillThere = false;
    for (const QJsonObject &m : store.messages.value(group))
        stillThere = stillThere || (m.value(QStringLiteral("id")).toString() == messageId &&
                                    !m.contains(QStringLiteral("deleted_for_all_at")));
    EXPECT_FALSE(stillThere);
}

} // namespace
