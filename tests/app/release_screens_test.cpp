// The real client (the code image the runner loads) against the stand-in backend and the
// stand-in release service: what each answer of the release check puts on the screen, with
// screenshots of the release screens and of the sign-in page over the ambient video's first
// frame, in Persian and English, light and dark.

#include "core/logging/app_logger.h"
#include "core/storage/keychain_protected_store.h"
#include "core/storage/local_state_file.h"
#include "core/storage/secure_storage_service.h"
#include "devserver/dev_server.h"
#include "devserver/release_service.h"
#include "runner/plugin_registration.h"
#include "support/quick_items.h"
#include "support/run_task.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QKeyEvent>
#include <QLibrary>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSet>
#include <QVideoFrame>
#include <QVideoSink>

#include <memory>

using namespace std::chrono_literals;
using vesk::dev::DevReleaseService;

namespace {

using AppEntry = int (*)(QQuickView *, int, const char *const *);

using vesk::test::findNamed;

// A named item that is on screen: visible up its chain and fully faded in.
QQuickItem *shown(QQuickView &window, const QString &name)
{
    // Dialogs live in the window's overlay, outside the root view.
    auto *item = qobject_cast<QQuickItem *>(findNamed(window.contentItem(), name));
    return vesk::test::fullyShown(item) ? item : nullptr;
}

class ReleaseScreensTest : public ::testing::Test
{
protected:
    // One backend and release service per process: the client keeps the addresses it first read.
    static void SetUpTestSuite()
    {
        server = new vesk::dev::DevServer;
        releases = new DevReleaseService;
        ASSERT_NE(server->listenLocal(), 0);
        ASSERT_NE(releases->listenLocal(), 0);
        qputenv("VESK_BACKEND_URL", server->baseAddress().toUtf8());
        qputenv("VESK_RELEASE_URL", releases->baseAddress().toUtf8());
    }
    static void TearDownTestSuite()
    {
        delete releases;
        delete server;
    }

    void SetUp() override
    {
        vesk::SecureStorageService storage(std::make_shared<vesk::KeychainProtectedStore>(),
                                           vesk::AppLogger::create());
        vesk::test::runTask(storage.clearAll());
        library.setFileName(QDir(QStringLiteral("data")).absoluteFilePath(QStringLiteral("app")));
        entry = reinterpret_cast<AppEntry>(library.resolve("vesk_app_main"));
        ASSERT_NE(entry, nullptr) << qPrintable(library.errorString());
    }

    void TearDown() override { vesk::test::spin(300ms); }

    void start()
    {
        window = std::make_unique<QQuickView>();
        window->setTitle(QStringLiteral("Vesk"));
        window->setGeometry(10, 10, 1366, 768);
        vesk::runner::RegisterPlugins(window.get());
        ASSERT_EQ(entry(window.get(), 0, nullptr), 0);
    }

    bool waitShown(const QString &name)
    {
        return vesk::test::waitUntil([&] { return shown(*window, name) != nullptr; }, 15s);
    }

    void setLanguage(const QString &language)
    {
        const int id = qmlTypeId("Vesk.Core", 1, 0, "I18n");
        QObject *i18n = window->engine()->singletonInstance<QObject *>(id);
        ASSERT_NE(i18n, nullptr);
        QMetaObject::invokeMethod(i18n, "setLocale", Q_ARG(QString, language));
        vesk::test::spin(300ms);
    }

    void setDark(bool dark)
    {
        const int id = qmlTypeId("Vesk.UiKit", 1, 0, "AppColors");
        QObject *colors = window->engine()->singletonInstance<QObject *>(id);
        ASSERT_NE(colors, nullptr);
        QMetaObject::invokeMethod(colors, "setDark", Q_ARG(bool, dark), Q_ARG(bool, false));
        vesk::test::spin(300ms);
    }

    // The page in Persian, then in English, light and then dark (<language>_<name>_dark.png).
    void screenshots(const QString &name)
    {
        QDir().mkpath(QStringLiteral(VESK_SCREENSHOT_DIR));
        for (const bool dark : {false, true}) {
            setDark(dark);
            for (const QString &language : {QStringLiteral("fa"), QStringLiteral("en")}) {
                setLanguage(language);
                const QImage image = window->grabWindow();
                ASSERT_FALSE(image.isNull());
                const QString file =
                    QStringLiteral(VESK_SCREENSHOT_DIR "/%1_%2%3.png")
                        .arg(language, name, dark ? QStringLiteral("_dark") : QString());
                ASSERT_TRUE(image.save(file));
            }
        }
        setDark(false);
    }

    QString text(const QString &name)
    {
        QQuickItem *item = shown(*window, name);
        return item ? item->property("text").toString() : QString();
    }

    static inline vesk::dev::DevServer *server = nullptr;
    static inline DevReleaseService *releases = nullptr;
    vesk::test::TempHome home;
    QLibrary library;
    AppEntry entry = nullptr;
    std::unique_ptr<QQuickView> window;
};

TEST_F(ReleaseScreensTest, SignInPageOverTheAmbientVideo)
{
    releases->setMode(DevReleaseService::Mode::allowed);
    start();
    ASSERT_TRUE(waitShown(QStringLiteral("phoneField")));
    ASSERT_NE(shown(*window, QStringLiteral("ambientVideoBackground")), nullptr);
    // The media backend that scripts/setup installs plays the clip; until the user's first
    // input it holds its first frame (the still stands in until the player has drawn one).
    EXPECT_NE(shown(*window, QStringLiteral("ambientVideo")), nullptr);
    EXPECT_EQ(shown(*window, QStringLiteral("backdropStill")), nullptr);
    EXPECT_EQ(releases->checkCount(), 1);
    screenshots(QStringLiteral("sign_in_ambient_video"));
}

// The player and its view are made at the first input; the clip's first frame then replaces
// the still.
TEST_F(ReleaseScreensTest, TheFirstInputStartsTheAmbientVideo)
{
    releases->setMode(DevReleaseService::Mode::allowed);
    start();
    ASSERT_TRUE(waitShown(QStringLiteral("phoneField")));
    QSet<QObject *> seen;
    QObject *place = findNamed(window->contentItem(), QStringLiteral("ambientVideo"), seen);
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->property("item").value<QObject *>(), nullptr) << "no video view yet";
    EXPECT_NE(shown(*window, QStringLiteral("ambientFirstFrame")), nullptr);

    QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &press);
    EXPECT_TRUE(vesk::test::waitUntil(
        [&] { return place->property("item").value<QObject *>() != nullptr; }, 5s));
    EXPECT_TRUE(vesk::test::waitUntil(
        [&] { return shown(*window, QStringLiteral("ambientFirstFrame")) == nullptr; }, 10s))
        << "the clip's first frame replaces the still";
    EXPECT_NE(shown(*window, QStringLiteral("ambientVideo")), nullptr);
    QObject *view = place->property("item").value<QObject *>();
    ASSERT_NE(view, nullptr);
    auto *sink = view->property("videoSink").value<QVideoSink *>();
    ASSERT_NE(sink, nullptr);
    EXPECT_TRUE(sink->videoFrame().isValid()) << "the view is fed the clip's frames";
}

// A session flag whose token is gone: the start follows the flag, and once protected storage
// has answered the session ends locally and the sign-in page shows, with no backend needed to
// refuse a call first (this process's client talks to a closed port).
TEST_F(ReleaseScreensTest, ASessionFlagWithoutATokenEndsAfterTheFirstFrame)
{
    releases->setMode(DevReleaseService::Mode::allowed);
    qputenv("VESK_BACKEND_URL", "http://127.0.0.1:9");
    vesk::writeLocalState(QStringLiteral("vesk_has_authenticated_session"), true,
                          *vesk::AppLogger::create());
    start();
    ASSERT_TRUE(waitShown(QStringLiteral("phoneField")));
}

TEST_F(ReleaseScreensTest, AnAvailableUpdateOpensItsDialogOnce)
{
    releases->setMode(DevReleaseService::Mode::updateAvailable);
    start();
    // The dialog's panel, in the window's overlay.
    ASSERT_TRUE(waitShown(QStringLiteral("releasePanel")));
    ASSERT_TRUE(waitShown(QStringLiteral("phoneField"))) << "the program runs behind it";
    EXPECT_NE(shown(*window, QStringLiteral("changelog")), nullptr);
    screenshots(QStringLiteral("release_update_available"));
}

TEST_F(ReleaseScreensTest, AForcedUpdateReplacesEveryPage)
{
    releases->setMode(DevReleaseService::Mode::forcedUpdate);
    start();
    ASSERT_TRUE(waitShown(QStringLiteral("forcedUpdatePage")));
    EXPECT_EQ(shown(*window, QStringLiteral("phoneField")), nullptr);
    EXPECT_EQ(shown(*window, QStringLiteral("cancelButton")), nullptr);
    EXPECT_EQ(server->callCount(QStringLiteral("auth/profile/")), 0);
    // A build that runs no installers says where its updates come from, in full.
    QQuickItem *note = shown(*window, QStringLiteral("packageManagerNote"));
    ASSERT_NE(note, nullptr);
    for (const QString &language : {QStringLiteral("fa"), QStringLiteral("en")}) {
        setLanguage(language);
        EXPECT_FALSE(note->property("truncated").toBool()) << qPrintable(language);
    }
    screenshots(QStringLiteral("release_forced_update"));
}

TEST_F(ReleaseScreensTest, MaintenanceReplacesEveryPage)
{
    releases->setMode(DevReleaseService::Mode::maintenance);
    start();
    ASSERT_TRUE(waitShown(QStringLiteral("maintenanceView")));
    EXPECT_EQ(text(QStringLiteral("maintenanceMessage")),
              QString::fromLatin1(DevReleaseService::kMaintenanceMessage));
    EXPECT_EQ(shown(*window, QStringLiteral("phoneField")), nullptr);
    screenshots(QStringLiteral("release_maintenance"));
}

} // namespace
