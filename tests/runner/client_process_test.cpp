// The real program at rest and at its end: started with its own home folder, it must use no
// processor while nothing happens (signed out on the sign-in page, and signed in on "/ai"),
// and it must end with exit code 0 on Ctrl+Q, and so on a close the way a window manager sends
// it where no tray hosts its icon. Closing and keys go through a
// private Xvfb display, so that they take the path of a real desktop.

#include "core/auth/auth_repository.h"
#include "core/auth/auth_view_model.h"
#include "core/i18n/translation_service.h"
#include "core/logging/app_logger.h"
#include "core/network/api_client.h"
#include "core/network/connectivity_service.h"
#include "core/network/release_gate.h"
#include "core/storage/json_file.h"
#include "core/storage/keychain_protected_store.h"
#include "core/storage/local_cache_service.h"
#include "core/storage/secure_storage_service.h"
#include "devserver/ai_store.h"
#include "devserver/dev_server.h"

#include "support/loopback.h"
#include "support/program.h"
#include "support/qml_warning_gate.h"
#include "support/run_task.h"
#include "support/temp_home.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <signal.h>
#include <unistd.h>

using namespace std::chrono_literals;
using vesk::test::closedPort;

namespace {

// At rest the client may use at most this share of one processor. It is at rest once a short
// stretch passes within that share (start-up work that runs on after the window shows is not
// what is measured); then a longer stretch is measured.
constexpr double kIdleBudget = 0.02;
constexpr auto kQuietStretch = 500ms;
constexpr auto kSettleLimit = 10s;
constexpr auto kMeasured = 5s;

// Processor time (user and system, all its threads) the process itself has used so far, in
// seconds: what runs beside it cannot add to it.
double processorSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // Fields after the command name, which may itself hold blanks: state is the first.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

// A display of its own, with no window manager.
class PrivateDisplay
{
public:
    bool start()
    {
        server_.start(QStringLiteral("Xvfb"),
                      {"-displayfd", "1", "-screen", "0", "1600x900x24", "-nolisten", "tcp"});
        if (!server_.waitForStarted(5000))
            return false;
        QElapsedTimer timer;
        timer.start();
        while (!server_.canReadLine() && timer.elapsed() < 10000)
            server_.waitForReadyRead(100);
        const QByteArray number = server_.readLine().trimmed();
        if (number.isEmpty())
            return false;
        name_ = QStringLiteral(":") + QString::fromLatin1(number);
        connection_ = xcb_connect(name_.toLatin1().constData(), nullptr);
        return connection_ && !xcb_connection_has_error(connection_);
    }
    ~PrivateDisplay()
    {
        if (connection_)
            xcb_disconnect(connection_);
        server_.kill();
        server_.waitForFinished(5000);
    }

    QString name() const { return name_; }

    // The shown top-level window with this title, or none.
    xcb_window_t findWindow(const QByteArray &title)
    {
        const xcb_window_t root = screen()->root;
        xcb_query_tree_reply_t *tree =
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root), nullptr);
        if (!tree)
            return XCB_NONE;
        xcb_window_t found = XCB_NONE;
        const xcb_window_t *children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
            xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
                connection_, xcb_get_window_attributes(connection_, children[i]), nullptr);
            const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            free(attributes);
            if (viewable && property(children[i], XCB_ATOM_WM_NAME) == title)
                found = children[i];
        }
        free(tree);
        return found;
    }

    // What a window manager sends for its close button and Alt+F4.
    void sendDeleteWindow(xcb_window_t window)
    {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = atom("WM_PROTOCOLS");
        event.data.data32[0] = atom("WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection_, false, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char *>(&event));
        xcb_flush(connection_);
    }

    // Ctrl and the key that types "q", pressed and released in the focused window.
    void sendCtrlQ(xcb_window_t window)
    {
        xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        const xcb_keycode_t code = keycodeOf(0x71 /* XK_q */);
        for (const uint8_t type : {XCB_KEY_PRESS, XCB_KEY_RELEASE}) {
            xcb_key_press_event_t event{};
            event.response_type = type;
            event.detail = code;
            event.time = XCB_CURRENT_TIME;
            event.root = screen()->root;
            event.event = window;
            event.child = XCB_NONE;
            event.event_x = event.event_y = event.root_x = event.root_y = 20;
            event.state = XCB_MOD_MASK_CONTROL;
            event.same_screen = 1;
            xcb_send_event(connection_, true, window,
                           type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS
                                                 : XCB_EVENT_MASK_KEY_RELEASE,
                           reinterpret_cast<const char *>(&event));
        }
        xcb_flush(connection_);
    }

private:
    xcb_screen_t *screen() { return xcb_setup_roots_iterator(xcb_get_setup(connection_)).data; }

    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, false, uint16_t(strlen(name)), name),
            nullptr);
        const xcb_atom_t result = reply ? reply->atom : XCB_NONE;
        free(reply);
        return result;
    }

    QByteArray property(xcb_window_t window, xcb_atom_t name)
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, false, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
            nullptr);
        QByteArray value;
        if (reply)
            value = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
        free(reply);
        return value;
    }

    xcb_keycode_t keycodeOf(xcb_keysym_t keysym)
    {
        const xcb_setup_t *setup = xcb_get_setup(connection_);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t *mapping = xcb_get_keyboard_mapping_reply(
            connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, uint8_t(count)),
            nullptr);
        xcb_keycode_t code = 0;
        if (mapping) {
            const xcb_keysym_t *symbols = xcb_get_keyboard_mapping_keysyms(mapping);
            for (int i = 0; i < count * mapping->keysyms_per_keycode && !code; ++i) {
                if (symbols[i] == keysym)
                    code = xcb_keycode_t(setup->min_keycode + i / mapping->keysyms_per_keycode);
            }
        }
        free(mapping);
        return code;
    }

    QProcess server_;
    QString name_;
    xcb_connection_t *connection_ = nullptr;
};

class ClientProcessTest : public ::testing::Test
{
protected:
    // No session of an earlier test may sign these starts in.
    void SetUp() override
    {
        vesk::SecureStorageService cleaner(std::make_shared<vesk::KeychainProtectedStore>(),
                                           vesk::AppLogger::create());
        vesk::test::runTask(cleaner.clearAll());
        // The clean-up's local state is written behind; the client reads it from the disk.
        ASSERT_TRUE(vesk::JsonFile::flushBehind(QDeadlineTimer(10000)));
    }

    void TearDown() override
    {
        client.killAll();
        // The program's QML warned of nothing the allow-list does not name.
        log += client.readAllStandardError();
        EXPECT_EQ(vesk::test::unexpectedQmlWarningsIn(QString::fromUtf8(log)), QStringList());
    }

    // Starts the program in this test's home; an empty display means offscreen.
    void start(const QString &backend, const QString &display = {})
    {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
        env.insert("VESK_BACKEND_URL", backend);
        env.remove("VESK_TEST_MODE");
        if (display.isEmpty()) {
            env.insert("QT_QPA_PLATFORM", "offscreen");
        } else {
            env.insert("QT_QPA_PLATFORM", "xcb");
            env.insert("DISPLAY", display);
        }
        client.setProcessEnvironment(env);
        client.start(vesk::test::programPath(), {});
        ASSERT_TRUE(client.waitForStarted(5000));
    }

    // Serves this process's events (the stand-in backend lives here) until the client's log
    // holds the text.
    bool waitForLog(const QByteArray &text, std::chrono::milliseconds limit = 20s)
    {
        return vesk::test::waitUntil(
                   [&] {
                       log += client.readAllStandardError();
                       return log.contains(text) || client.state() == QProcess::NotRunning;
                   },
                   limit) &&
               log.contains(text);
    }

    // The share of one processor the client used while at rest. This process's events are
    // served meanwhile (the stand-in backend lives here).
    // The client's processor share over kMeasured once it has come to rest: two quiet stretches
    // in a row first (start-up work such as the media pipeline comes in bursts, and a loaded
    // machine stretches them). A second measurement is taken when the first is over budget, so
    // that a burst late in start-up cannot fail a client at rest; a busy client fails both.
    double idleShare()
    {
        const auto share = [](double used, std::chrono::milliseconds stretch) {
            return used / std::chrono::duration<double>(stretch).count();
        };
        double last = processorSeconds(client.processId());
        int quiet = 0;
        QElapsedTimer settling;
        settling.start();
        while (quiet < 2 && settling.elapsed() < kSettleLimit.count()) {
            vesk::test::spin(kQuietStretch);
            const double now = processorSeconds(client.processId());
            quiet = share(now - last, kQuietStretch) <= kIdleBudget ? quiet + 1 : 0;
            last = now;
        }
        double measured = 1;
        for (int attempt = 0; attempt < 2 && measured >= kIdleBudget; ++attempt) {
            const double before = processorSeconds(client.processId());
            vesk::test::spin(kMeasured);
            const double after = processorSeconds(client.processId());
            EXPECT_GE(before, 0);
            measured = share(after - before, kMeasured);
        }
        return measured;
    }

    // Waits for the end of the client and gives its exit code (-1: still running or crashed).
    int exitCode(std::chrono::milliseconds limit = 10s)
    {
        vesk::test::waitUntil([&] { return client.state() == QProcess::NotRunning; }, limit);
        log += client.readAllStandardError();
        if (client.state() != QProcess::NotRunning || client.exitStatus() != QProcess::NormalExit)
            return -1;
        return client.exitCode();
    }

    std::string logText() const { return log.right(4000).toStdString(); }

    vesk::test::TempHome home;
    vesk::test::ProcessGroup client;
    QByteArray log;
};

TEST_F(ClientProcessTest, SignedOutAtRestUsesNoProcessor)
{
    start(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
    ASSERT_TRUE(waitForLog("Window revealed and focused.")) << logText();
    EXPECT_LT(idleShare(), kIdleBudget) << logText();
}

// Xvfb hosts no tray: a hidden window could not be reached again, so closing the main window
// ends the process the way Ctrl+Q does, with 0 and after the writes still under way are
// finished (the flush warns of any it had to leave behind).
TEST_F(ClientProcessTest, ClosingTheWindowWithoutATrayEndsTheProcessWithItsWritesFlushed)
{
    PrivateDisplay display;
    ASSERT_TRUE(display.start());
    start(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()), display.name());
    ASSERT_TRUE(waitForLog("Window revealed and focused.")) << logText();
    xcb_window_t window = XCB_NONE;
    ASSERT_TRUE(vesk::test::waitUntil([&] { return (window = display.findWindow("Vesk")); }));
    // On a real display too, the client rests.
    EXPECT_LT(idleShare(), kIdleBudget) << logText();

    display.sendDeleteWindow(window);
    EXPECT_EQ(exitCode(), 0) << logText();
    EXPECT_FALSE(log.contains("Pending writes")) << logText();
}

TEST_F(ClientProcessTest, CtrlQEndsTheProcessWithZero)
{
    PrivateDisplay display;
    ASSERT_TRUE(display.start());
    start(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()), display.name());
    ASSERT_TRUE(waitForLog("Window revealed and focused.")) << logText();
    xcb_window_t window = XCB_NONE;
    ASSERT_TRUE(vesk::test::waitUntil([&] { return (window = display.findWindow("Vesk")); }));
    vesk::test::spin(300ms);
    display.sendCtrlQ(window);
    EXPECT_EQ(exitCode(), 0) << logText();
}

// Signed in as the demo user against the stand-in backend in this process: the "/ai" page at
// rest, then Ctrl+Q.
TEST_F(ClientProcessTest, SignedInAtRestUsesNoProcessorAndCtrlQEndsIt)
{
    vesk::dev::DevServer server;
    const quint16 port = server.listenLocal();
    ASSERT_NE(port, 0);
    const QString backend = QStringLiteral("http://127.0.0.1:%1").arg(port);
    // The shared HTTP client reads the address once; this is the only test that uses it.
    qputenv("VESK_BACKEND_URL", backend.toUtf8());
    // The session the client will find, made with services of the test's own.
    const auto logger = vesk::AppLogger::create();
    vesk::TranslationService translations;
    vesk::ReleaseGate gate;
    gate.approve();
    vesk::ConnectivityService connectivity(QUrl(backend), logger);
    vesk::ApiClient client(vesk::apiBaseUrlFor(backend), gate, connectivity, translations, logger);
    vesk::SecureStorageService storage(std::make_shared<vesk::KeychainProtectedStore>(), logger);
    vesk::LocalCacheService cache(logger, &storage);
    {
        vesk::DioAuthRepository repository(client, storage, cache, connectivity, translations);
        vesk::AuthViewModel auth(repository, storage, *logger, false);
        auth.enterPhone(QString::fromLatin1(vesk::dev::DevServer::kDemoPhone));
        ASSERT_TRUE(vesk::test::runTask(auth.requestOtp()));
        ASSERT_TRUE(vesk::test::runTask(
            auth.verifyOtp(QString::fromLatin1(vesk::dev::DevServer::kDemoCode))));
    }

    PrivateDisplay display;
    ASSERT_TRUE(display.start());
    start(backend, display.name());
    ASSERT_TRUE(waitForLog("Route pushed: /ai")) << logText();
    ASSERT_TRUE(waitForLog("Window revealed and focused.")) << logText();
    EXPECT_LT(idleShare(), kIdleBudget) << logText();

    xcb_window_t window = display.findWindow("Vesk");
    ASSERT_NE(window, XCB_NONE);
    display.sendCtrlQ(window);
    EXPECT_EQ(exitCode(), 0) << logText();

    // The Secret Service outlives this test: leave no session behind for the next start.
    vesk::test::runTask(storage.clearAll());
}

// Types keys on the private display through xdotool, which the X server delivers as a
// keyboard would: to the program that grabbed the combination, else to the focused window.
void xdotool(const QString &display, const QStringList &arguments)
{
    QProcess tool;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    tool.setProcessEnvironment(env);
    tool.start("xdotool", arguments);
    ASSERT_TRUE(tool.waitForFinished(10000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
}

// The finished conversation the client cached whose text holds `text`, as its file's text.
QByteArray cachedConversationWith(const QString &home, const QByteArray &text)
{
    QDirIterator files(home + "/.vesk/cache", {"conversation_*.json"}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray content = file.readAll();
            if (content.contains(text))
                return content;
        }
    }
    return {};
}

// The quick prompt as a user meets it: signed in, the system-wide hotkey (Ctrl+Shift+Space
// typed by xdotool into the X server, which hands it to the main instance's grab) shows the
// worker's window; a prompt typed there with a pasted file goes to the main window, which
// opens the conversation and streams the answer. A second press shows the same worker. With
// the main instance killed while a submit is under way, the prompt stays in the worker.
// Whether the process has a GL driver loaded (the one the X platform opens as it connects, or
// one a GL context brought).
bool holdsGlDriver(qint64 pid)
{
    const QByteArray mapped = vesk::test::mappedFiles(pid);
    return mapped.contains("_dri.so") || mapped.contains("libGLX_mesa") ||
           mapped.contains("libLLVM");
}

// Whether the process has Qt's shader compiler loaded: the graphical effects bring it (its
// static tables alone are some 7 MB of resident memory), and a window drawn by the software
// renderer draws none of them.
bool holdsShaderCompiler(qint64 pid)
{
    return vesk::test::mappedFiles(pid).contains("libQt6ShaderTools");
}

// A start whose local state says nobody is signed in and no token is left behind (as the
// clean-up before each test leaves it) never reaches protected storage: neither the keychain
// module nor the keyring library is loaded, at start or after. Nothing plays without an input
// either, so neither does the media module or Qt Multimedia load.
TEST_F(ClientProcessTest, AStartKnownSignedOutLoadsNoKeyringOrMediaLibrary)
{
    QFile stateFile(home.filePath(QStringLiteral(".vesk/local_state.json")));
    ASSERT_TRUE(stateFile.open(QIODevice::ReadOnly));
    const QJsonObject state = QJsonDocument::fromJson(stateFile.readAll()).object();
    ASSERT_EQ(state.value("vesk_has_authenticated_session"), QJsonValue(false));
    ASSERT_EQ(state.value("vesk_tokens_removed"), QJsonValue(true));

    start(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
    ASSERT_TRUE(waitForLog("Window revealed and focused.")) << logText();
    // The running client's own mapped files: the plug-ins are among them, the keyring stack not.
    const auto expectNoneLoaded = [this] {
        ASSERT_EQ(client.state(), QProcess::Running) << logText();
        const QByteArray mapped = vesk::test::mappedFiles(client.processId());
        ASSERT_TRUE(mapped.contains("libvesk_plugins"));
        for (const char *library :
             {"vesk_keychain", "qt6keychain", "libsecret", "vesk_media_backend", "Multimedia"})
            EXPECT_FALSE(mapped.contains(library)) << library;
    };
    expectNoneLoaded();
    // What runs after the first frame (the session check among it) does not bring them either.
    vesk::test::spin(2s);
    expectNoneLoaded();
}

TEST_F(ClientProcessTest, QuickPromptCarriesAPromptWithAFileIntoTheMainWindow)
{
    if (QStandardPaths::findExecutable("xdotool").isEmpty())
        GTEST_SKIP() << "xdotool is needed";
    vesk::dev::DevServer server;
    const quint16 port = server.listenLocal();
    ASSERT_NE(port, 0);
    const QString backend = QStringLiteral("http://127.0.0.1:%1").arg(port);
    qputenv("VESK_BACKEND_URL", backend.toUtf8());
    const auto logger = vesk::AppLogger::create();
    vesk::TranslationService translations;
    vesk::ReleaseGate gate;
    gate.approve();
    vesk::ConnectivityService connectivity(QUrl(backend), logger);
    vesk::ApiClient api(vesk::apiBaseUrlFor(backend), gate, connectivity, translations, logger);
    vesk::SecureStorageService storage(std::make_shared<vesk::KeychainProtectedStore>(), logger);
    vesk::LocalCacheService cache(logger, &storage);
    {
        vesk::DioAuthRepository repository(api, storage, cache, connectivity, translations);
        vesk::AuthViewModel auth(repository, storage, *logger, false);
        auth.enterPhone(QString::fromLatin1(vesk::dev::DevServer::kDemoPhone));
        ASSERT_TRUE(vesk::test::runTask(auth.requestOtp()));
        ASSERT_TRUE(vesk::test::runTask(
            auth.verifyOtp(QString::fromLatin1(vesk::dev::DevServer::kDemoCode))));
    }

    PrivateDisplay display;
    ASSERT_TRUE(display.start());
    start(backend, display.name());
    ASSERT_TRUE(waitForLog("Route pushed: /ai")) << logText();
    ASSERT_TRUE(waitForLog("Window revealed and focused.")) << logText();
    // The worker is started hidden at once and serves its port.
    ASSERT_TRUE(waitForLog("IPC worker listening on port 58732")) << logText();
    const qsizetype pidAt = log.indexOf("Quick Prompt worker (pid: ");
    ASSERT_GE(pidAt, 0) << logText();
    const qint64 workerPid = log.mid(pidAt + 26, log.indexOf(')', pidAt) - pidAt - 26).toLongLong();
    ASSERT_GT(workerPid, 0);
    // The hidden worker keeps no GL driver: its window is drawn by the software renderer,
    // which needs no shader compiler either.
    EXPECT_FALSE(holdsGlDriver(workerPid));
    EXPECT_FALSE(holdsShaderCompiler(workerPid));

    // A file on the clipboard, to paste as an attachment.
    const QString notes = home.path() + "/meeting-notes.txt";
    {
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Agenda: the quick prompt.\n");
    }
    QProcess clipboard;
    auto clipboardEnv = QProcessEnvironment::systemEnvironment();
    clipboardEnv.insert("QT_QPA_PLATFORM", "xcb");
    clipboardEnv.insert("DISPLAY", display.name());
    clipboard.setProcessEnvironment(clipboardEnv);
    clipboard.start(QDir(QCoreApplication::applicationDirPath()).filePath("clipboard_holder"),
                    {notes});
    ASSERT_TRUE(vesk::test::waitUntil(
        [&] { return clipboard.readAllStandardOutput().contains("holding"); }));

    xdotool(display.name(), {"key", "ctrl+shift+space"});
    xcb_window_t prompt = XCB_NONE;
    ASSERT_TRUE(vesk::test::waitUntil([&] {
        log += client.readAllStandardError();
        return (prompt = display.findWindow("Vesk Quick Prompt"));
    })) << logText();
    const QString promptId = QString::number(prompt);
    EXPECT_FALSE(holdsGlDriver(workerPid));
    EXPECT_FALSE(holdsShaderCompiler(workerPid));
    xdotool(display.name(), {"windowfocus", "--sync", promptId});
    vesk::test::spin(300ms);
    const QByteArray text = "Summarise the attached notes";
    xdotool(display.name(), {"type", "--delay", "20", QString::fromLatin1(text)});
    xdotool(display.name(), {"key", "ctrl+v"});
    vesk::test::spin(500ms);
    xdotool(display.name(), {"key", "Return"});

    // The main window opens the new conversation and the answer streams into it.
    ASSERT_TRUE(waitForLog("Route pushed: /ai/conversation/new")) << logText();
    QByteArray conversation;
    ASSERT_TRUE(vesk::test::waitUntil(
        [&] {
            log += client.readAllStandardError();
            conversation = cachedConversationWith(home.path(), text);
            return conversation.contains("\"assistant\"") &&
                   conversation.contains(
                       vesk::dev::AiStore::answerTo(QString::fromLatin1(text)).left(12).toUtf8());
        },
        20s))
        << conversation.toStdString() << logText();
    EXPECT_TRUE(conversation.contains("meeting-notes.txt"));
    EXPECT_FALSE(display.findWindow("Vesk Quick Prompt"));

    // A second press shows the same worker: no other is started.
    xdotool(display.name(), {"key", "ctrl+shift+space"});
    ASSERT_TRUE(vesk::test::waitUntil([&] { return display.findWindow("Vesk Quick Prompt"); }))
        << logText();
    log += client.readAllStandardError();
    EXPECT_FALSE(log.contains("launching standalone process fallback")) << logText();
    EXPECT_EQ(log.count("pre-warmed standalone Quick Prompt worker"), 1);
    EXPECT_EQ(::kill(pid_t(workerPid), 0), 0);

    // The main instance stops mid-submit and is killed: the worker's window comes back with the
    // prompt, and the worker's watchdog then ends it, freeing its port for the next start.
    xdotool(display.name(), {"windowfocus", "--sync", promptId});
    xdotool(display.name(), {"type", "--delay", "20", "Keep this prompt"});
    vesk::test::spin(300ms);
    ::kill(pid_t(client.processId()), SIGSTOP);
    xdotool(display.name(), {"key", "Return"});
    vesk::test::spin(800ms);
    ::kill(pid_t(client.processId()), SIGKILL);
    client.waitForFinished(5000);
    ASSERT_TRUE(
        vesk::test::waitUntil([&] { return display.findWindow("Vesk Quick Prompt"); }, 10s));
    // Within the watchdog's period and its connect time-out (10 s + 2 s), with some slack.
    // A worker that ended may wait as a zombie for whoever adopted it.
    const auto ended = [workerPid] {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(workerPid));
        return !stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z ");
    };
    EXPECT_TRUE(vesk::test::waitUntil(ended, 16s));
    EXPECT_FALSE(display.findWindow("Vesk Quick Prompt"));
    QTcpServer workerPort;
    EXPECT_TRUE(workerPort.listen(QHostAddress::LocalHost, 58732)) << "the worker's port is free";

    ::kill(pid_t(workerPid), SIGKILL);
    clipboard.kill();
    clipboard.waitForFinished(5000);
    vesk::test::runTask(storage.clearAll());
}

} // namespace
