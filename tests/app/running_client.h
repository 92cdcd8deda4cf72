#pragma once

// The real client (the code image the runner loads) started in this process in a main window
// of its own, as the runner does it, with what a test needs to use it as a person would:
// clicks and keys through the window, the page it is on, its toasts, language and theme, and
// pictures of the window. `ClientTest` is the fixture around it: one stand-in backend per
// suite on a loopback port and a fresh home folder per test.

#include "core/logging/app_logger.h"
#include "core/storage/app_settings_file.h"
#include "core/storage/keychain_protected_store.h"
#include "core/storage/secure_storage_service.h"
#include "devserver/dev_server.h"
#include "runner/plugin_registration.h"
#include "support/quick_items.h"
#include "support/run_task.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QJsonObject>
#include <QLibrary>
#include <QMimeData>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QUrl>

#include <chrono>
#include <memory>
#include <vector>

namespace vesk::test {

using AppEntry = int (*)(QQuickView *, int, const char *const *);

class RunningClient
{
public:
    // The arguments are those after the program name, as the runner hands them over.
    explicit RunningClient(AppEntry entry, std::vector<const char *> arguments = {},
                           QSize size = QSize(1366, 768))
    {
        window = std::make_unique<QQuickView>();
        window->setTitle(QStringLiteral("Vesk"));
        window->setGeometry(QRect(QPoint(10, 10), size));
        vesk::runner::RegisterPlugins(window.get());
        EXPECT_EQ(entry(window.get(), int(arguments.size()), arguments.data()), 0);
    }

    // As the program does before it quits: protected-storage writes still on their way (a
    // sign-in's tokens, a sign-out's removals) finish before the window's services go, so that
    // none of them resumes into a service that is gone. The code image keeps its session store
    // to itself, so the test gives the event loop the time those writes take.
    ~RunningClient() { spin(std::chrono::milliseconds(300)); }

    QObject *root() const { return window->rootObject(); }
    // The window's whole scene: the root view and the overlay that dialogs and menus open in.
    QQuickItem *scene() const { return window->contentItem(); }
    QObject *router() const
    {
        return root() ? root()->property("router").value<QObject *>() : nullptr;
    }
    QString location() const
    {
        return router() ? router()->property("location").toString() : QString();
    }
    bool waitForLocation(const QString &expected)
    {
        return waitUntil([&] { return location() == expected; }, std::chrono::seconds(15));
    }
    void go(const QString &place)
    {
        QMetaObject::invokeMethod(router(), "go", Q_ARG(QString, place));
    }
    QObject *auth() const { return root() ? root()->property("auth").value<QObject *>() : nullptr; }
    QObject *shell() const
    {
        return root() ? root()->property("shell").value<QObject *>() : nullptr;
    }

    // An item of that name that is on screen (visible up its chain and faded in), waited for.
    QQuickItem *waitShown(const QString &name,
                          std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        QQuickItem *item = nullptr;
        waitUntil([&] { return fullyShown(item = visibleNamed(scene(), name)); }, limit);
        return fullyShown(item) ? item : nullptr;
    }

    QString toastMessage() const
    {
        // In the window's overlay, with the dialogs.
        QObject *host = findNamed(scene(), QStringLiteral("toastHost"));
        QObject *toast = host ? host->property("current").value<QObject *>() : nullptr;
        return toast ? toast->property("message").toString() : QString();
    }

    // Takes the shown toast away, so that it does not reach into a picture.
    void dismissToast()
    {
        const int id = qmlTypeId("Vesk.UiKit", 1, 0, "AppToasts");
        QObject *toasts = window->engine()->singletonInstance<QObject *>(id);
        ASSERT_NE(toasts, nullptr);
        QMetaObject::invokeMethod(toasts, "dismiss",
                                  Q_ARG(int, toasts->property("currentId").toInt()));
        ASSERT_TRUE(waitUntil([&] { return toastMessage().isEmpty(); }));
        spin(std::chrono::milliseconds(400));
    }

    void setLanguage(const QString &language)
    {
        const int id = qmlTypeId("Vesk.Core", 1, 0, "I18n");
        QObject *i18n = window->engine()->singletonInstance<QObject *>(id);
        ASSERT_NE(i18n, nullptr);
        // The texts change at once; positioners lay the page out again before the next frame
        // (none comes when the language was already that one or the window is not on screen).
        int frames = 0;
        QObject context;
        QObject::connect(window.get(), &QQuickWindow::frameSwapped, &context, [&] { ++frames; });
        QMetaObject::invokeMethod(i18n, "setLocale", Q_ARG(QString, language));
        waitUntil([&] { return frames > 0; }, std::chrono::seconds(1));
        spin(std::chrono::milliseconds(300));
    }

    // Switches the theme through the settings file, as the settings sheet does, and waits for
    // the fade to end.
    void setDark(bool dark)
    {
        // The surface colour of each theme.
        const QColor target = dark ? QColor(0x1C, 0x1B, 0x21) : QColor(0xEF, 0xEF, 0xF3);
        vesk::updateAppSettingsFile(
            [dark](QJsonObject &file) { file.insert("themeMode", dark ? "dark" : "light"); },
            *vesk::AppLogger::create());
        ASSERT_TRUE(waitUntil([&] { return root()->property("color").value<QColor>() == target; }));
        spin(std::chrono::milliseconds(300));
    }

    // A picture of the window, as <screenshotFolder>/<name>.png.
    void screenshot(const QString &name)
    {
        ASSERT_FALSE(screenshotFolder.isEmpty());
        QDir().mkpath(screenshotFolder);
        const QImage image = window->grabWindow();
        ASSERT_FALSE(image.isNull());
        ASSERT_TRUE(
            image.save(screenshotFolder + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    // The picture in both languages, light and dark: <language>_<light|dark>_<name>.png; the
    // window is left light and in Persian.
    void picturesInBothThemes(const QString &name)
    {
        for (const bool dark : {false, true}) {
            setDark(dark);
            for (const char *language : {"fa", "en"}) {
                setLanguage(QString::fromLatin1(language));
                screenshot(QStringLiteral("%1_%2_%3").arg(language, dark ? "dark" : "light", name));
            }
        }
        setDark(false);
        setLanguage(QStringLiteral("fa"));
    }

    // Whether the item stands wholly inside the window.
    ::testing::AssertionResult insideWindow(QQuickItem *item) const
    {
        if (!item)
            return ::testing::AssertionFailure() << "not shown";
        const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        const QSize size = window->size();
        if (box.left() >= -0.5 && box.top() >= -0.5 && box.right() <= size.width() + 0.5 &&
            box.bottom() <= size.height() + 0.5)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << item->objectName().toStdString() << " at " << box.x() << "," << box.y() << " "
               << box.width() << "x" << box.height();
    }

    void click(QQuickItem *item, Qt::MouseButton button = Qt::LeftButton)
    {
        ASSERT_NE(item, nullptr);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window.get(), button, {}, centre.toPoint());
    }
    // Clicks the named item once it is on screen.
    void clickNamed(const QString &name)
    {
        QQuickItem *item = waitShown(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        click(item);
    }

    void type(QQuickItem *item, const QString &text)
    {
        ASSERT_NE(item, nullptr);
        item->forceActiveFocus();
        typeIntoFocus(text);
    }

    // Keys to whatever has the keyboard focus.
    void typeIntoFocus(const QString &text)
    {
        for (const QChar c : text) {
            const auto key =
                c.isDigit() && c.unicode() < 128 ? Qt::Key(c.unicode()) : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Press, window.get(), key, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, window.get(), key, QString(c), Qt::NoModifier);
        }
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(window.get(), key, modifiers);
    }

    // The chat page as its route opens it: the page, its sidebar's rows (at least `rows` of
    // them listed) and the screens behind it; all null when it did not come.
    struct ChatPage
    {
        QQuickItem *page = nullptr;
        QAbstractItemModel *rows = nullptr;
        QObject *screens = nullptr;
    };
    ChatPage openChat(int rows = 1)
    {
        go(QStringLiteral("/chat"));
        ChatPage chat;
        if (!waitUntil([&] { return (chat.page = visibleNamed(scene(), "chatPage")); }))
            return {};
        chat.rows = qobject_cast<QAbstractItemModel *>(
            chat.page->property("sidebarModel").value<QObject *>());
        chat.screens = chat.page->property("screens").value<QObject *>();
        if (!chat.rows || !chat.screens ||
            !waitUntil([&] { return chat.rows->rowCount() >= rows; }))
            return {};
        return chat;
    }
    // The room opened through its sidebar row, as a tap opens it; whether it opened.
    static bool openRoom(const ChatPage &chat, const QString &roomId)
    {
        QMetaObject::invokeMethod(chat.rows, "tapRow", Q_ARG(QString, roomId));
        return waitUntil([&] { return chat.screens->property("openRoomId").toString() == roomId; });
    }

    // The window at that size, waited for until the page has taken it. The client places its
    // window itself as it starts and signs in, so a walk's own size is set after that.
    void resizeTo(QSize size)
    {
        window->resize(size);
        ASSERT_TRUE(waitUntil([&] {
            return window->size() == size && root() &&
                   root()->property("width").toInt() == size.width();
        }));
    }

    QQuickItem *focusedItem() const { return window->activeFocusItem(); }

    // Files dragged from the desktop and dropped on the item.
    void dropFiles(QQuickItem *item, const QStringList &paths)
    {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls.append(QUrl::fromLocalFile(path));
        mime.setUrls(urls);
        const QPoint over =
            item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QDragEnterEvent enter(over, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window.get(), &enter);
        QDragMoveEvent move(over, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window.get(), &move);
        QDropEvent drop(QPointF(over), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(window.get(), &drop);
    }

    // Phone and code typed into the sign-in screens, up to the code's answer.
    void enterPhoneAndCode(const QString &phone)
    {
        ASSERT_TRUE(waitForLocation(QStringLiteral("/login")));
        ASSERT_TRUE(waitUntil([&] { return fullyShown(visibleNamed(root(), "phoneField")); }));
        auto *phoneEditor =
            qobject_cast<QQuickItem *>(findNamed(findNamed(root(), "phoneField"), "editor"));
        ASSERT_NE(phoneEditor, nullptr);
        phoneEditor->setProperty("text", QString());
        type(phoneEditor, phone);
        click(visibleNamed(root(), "getOtpButton"));
        ASSERT_TRUE(waitUntil([&] { return visibleNamed(root(), "codeInput") != nullptr; }));
        type(visibleNamed(root(), "codeInput"),
             QString::fromLatin1(vesk::dev::DevServer::kDemoCode));
    }

    // Signs in with the demo account through the sign-in screens.
    void signInAsDemo()
    {
        enterPhoneAndCode(QString::fromLatin1(vesk::dev::DevServer::kDemoPhone).mid(1));
        ASSERT_TRUE(waitForLocation(QStringLiteral("/ai")));
    }

    // Signs in with the demo account, waits until the shell has loaded and shows its chat
    // entry, and takes the welcome toast away. With a size the window is then set to it: the
    // client places its window itself as it starts and signs in.
    void signInToShell(QSize size = QSize())
    {
        signInAsDemo();
        ASSERT_TRUE(waitUntil([&] {
            return shell() && !shell()->property("isLoading").toBool() &&
                   visibleNamed(root(), "sidebarItem_chat") != nullptr;
        }));
        dismissToast();
        if (size.isValid()) {
            ASSERT_NO_FATAL_FAILURE(resizeTo(size));
        }
    }

    // The AI start page once it is on screen, with its conversation list and the prompt's
    // text field; all null when it did not come.
    struct AiStartPage
    {
        QQuickItem *page = nullptr;
        QObject *history = nullptr;
        QQuickItem *field = nullptr;
    };
    AiStartPage aiStartPage()
    {
        AiStartPage start;
        if (!waitUntil([&] {
                return fullyShown(start.page = visibleNamed(scene(), "projectAiChatPage"));
            }))
            return {};
        start.history = start.page->property("history").value<QObject *>();
        auto *input = start.page->property("promptInput").value<QQuickItem *>();
        start.field = input ? input->property("field").value<QQuickItem *>() : nullptr;
        if (!start.history || !start.field)
            return {};
        return start;
    }

    // A number the backend has not seen, through code to the profile step.
    void reachProfileStep(const QString &phone)
    {
        enterPhoneAndCode(phone);
        ASSERT_TRUE(waitUntil([&] { return fullyShown(visibleNamed(root(), "userNameField")); }));
    }

    std::unique_ptr<QQuickView> window;
#ifdef VESK_SCREENSHOT_DIR
    QString screenshotFolder = QStringLiteral(VESK_SCREENSHOT_DIR);
#else
    QString screenshotFolder;
#endif
};

// One stand-in backend for the whole suite (the client's HTTP client is process-wide and keeps
// the backend address it first read), the code image's entry, a fresh home folder per test, and
// no session left in protected storage by an earlier test.
class ClientTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        server = new vesk::dev::DevServer;
        const quint16 port = server->listenLocal();
        ASSERT_NE(port, 0);
        qputenv("VESK_BACKEND_URL", QStringLiteral("http://127.0.0.1:%1").arg(port).toUtf8());
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    void SetUp() override
    {
        library.setFileName(QDir(QStringLiteral("data")).absoluteFilePath(QStringLiteral("app")));
        entry = reinterpret_cast<AppEntry>(library.resolve("vesk_app_main"));
        ASSERT_NE(entry, nullptr) << qPrintable(library.errorString());
    }

    // Protected storage is shared by every start in this keyring, whatever its home folder: a
    // session a test leaves behind (a failed step, a sign-out still in flight) would sign the
    // next start in.
    void TearDown() override { signOutEverywhere(); }

    static void signOutEverywhere()
    {
        vesk::SecureStorageService storage(std::make_shared<vesk::KeychainProtectedStore>(),
                                           vesk::AppLogger::create());
        runTask(storage.clearAll());
    }

    static inline vesk::dev::DevServer *server = nullptr;
    TempHome home;
    QLibrary library;
    AppEntry entry = nullptr;
};

} // namespace vesk::test
