// The quick prompt's extra-window form over the in-process window channel: what its handler
// answers, what it sends and prints when no other window handles the channel, and how long it
// stays up on losing the focus compared with the worker.

#include "ai/quick_prompt/quick_prompt_sub_window.h"
#include "core/logging/app_logger.h"

#include "fake_prompt_window.h"
#include "support/run_task.h"
#include "support/temp_home.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace vesk;
using namespace std::chrono_literals;
using plugins::WindowChannel;

namespace {

// The lines printed to the debug output while it lives.
class DebugOutput
{
public:
    DebugOutput()
    {
        current_ = this;
        previous_ = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &, const QString &message) {
                if (type == QtDebugMsg && current_)
                    current_->lines << message;
            });
    }
    ~DebugOutput()
    {
        qInstallMessageHandler(previous_);
        current_ = nullptr;
    }
    QStringList lines;

private:
    static inline DebugOutput *current_ = nullptr;
    QtMessageHandler previous_ = nullptr;
};

class SubWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { LogFacility::instance().setPrinting(false); }
    void TearDown() override
    {
        WindowChannel::removeHandler(QuickPromptSubWindow::channelName(), &otherWindow);
        LogFacility::instance().setPrinting(true);
    }

    QuickPromptStandalone::Hooks hooks()
    {
        QuickPromptStandalone::Hooks hooks;
        hooks.now = [this] { return clock; };
        hooks.applyTheme = [this](const QString &mode) { theme = mode; };
        hooks.switchLanguage = [this](const QString &code) { language = code; };
        hooks.currentLanguage = [this] { return language; };
        return hooks;
    }
    std::unique_ptr<QuickPromptSubWindow> make()
    {
        return std::make_unique<QuickPromptSubWindow>(window, &ownWindow, hooks(),
                                                      AppLogger::create());
    }
    // Another window of the process on the channel, as a main side would be.
    void listenOnTheChannel()
    {
        WindowChannel::setHandler(QuickPromptSubWindow::channelName(), &otherWindow,
                                  [this](const QString &method, const QVariant &argument) {
                                      heard << method;
                                      arguments << argument;
                                      return WindowChannel::Result{true};
                                  });
    }
    WindowChannel::Result call(const QString &method, const QVariant &argument = {})
    {
        return WindowChannel::invoke(QuickPromptSubWindow::channelName(), &otherWindow, method,
                                     argument);
    }

    test::TempHome home;
    test::FakePromptWindow window;
    QObject ownWindow;
    QObject otherWindow;
    QDateTime clock = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    QString theme;
    QString language = "fa";
    QStringList heard;
    QVariantList arguments;
};

struct ChannelCase
{
    const char *name;
    QString method;
    QVariant argument;
    bool withDisplay;
    bool shownFirst;
    bool ok;
    QVariant value;
    bool visibleAfter;
    bool onHideSent;
    QString languageAfter;
};

class ChannelCallTest : public SubWindowTest, public ::testing::WithParamInterface<ChannelCase>
{};

TEST_P(ChannelCallTest, answersAsTheOtherWindowsExpect)
{
    const ChannelCase &c = GetParam();
    auto prompt = make();
    prompt->start();
    listenOnTheChannel();
    if (c.shownFirst) {
        ASSERT_TRUE(call("show").ok());
        prompt->setPromptText("draft");
    }
    heard.clear();
    window.area = c.withDisplay ? std::optional(QRect(0, 0, 1600, 900)) : std::nullopt;

    const WindowChannel::Result result = call(c.method, c.argument);
    EXPECT_EQ(result.ok(), c.ok) << c.name << " " << result.error.toStdString();
    EXPECT_EQ(result.value, c.value) << c.name;
    EXPECT_EQ(window.visible, c.visibleAfter) << c.name;
    EXPECT_EQ(prompt->windowShown(), c.visibleAfter) << c.name;
    EXPECT_EQ(heard.contains("onHide"), c.onHideSent) << c.name;
    EXPECT_EQ(language, c.languageAfter) << c.name;
    if (c.shownFirst) {
        EXPECT_EQ(prompt->promptText(), "draft") << c.name;
    }
    if (c.method == "show" && c.ok) {
        EXPECT_EQ(window.shownAt, QRect(460, 900 - 440 - 24, 680, 440));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Methods, ChannelCallTest,
    ::testing::Values(
        ChannelCase{"sync_data", "syncData",
                    QJsonObject{{"languageCode", "en"}, {"themeMode", "light"}}, true, false, true,
                    true, false, false, "en"},
        ChannelCase{"sync_data_as_a_map", "syncData", QVariantMap{{"languageCode", "ar"}}, true,
                    false, true, true, false, false, "ar"},
        ChannelCase{"sync_data_not_an_object", "syncData", QStringLiteral("en"), true, false, true,
                    true, false, false, "fa"},
        ChannelCase{"show", "show", {}, true, false, true, true, true, false, "fa"},
        // No fallback to the middle of some screen: the caller hears of the failure.
        ChannelCase{
            "show_without_a_display", "show", {}, false, false, false, {}, false, false, "fa"},
        ChannelCase{"hide_keeps_the_input", "hide", {}, true, true, true, true, false, true, "fa"},
        ChannelCase{"any_other_method", "focus", {}, true, false, true, {}, false, false, "fa"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SubWindowTest, withNoOtherWindowOnTheChannelEveryCallIsPrintedAsSuppressed)
{
    DebugOutput output;
    auto prompt = make();
    prompt->start();
    prompt->windowReady();
    // Its own handler is on the channel, yet its calls never reach it.
    EXPECT_TRUE(WindowChannel::hasHandler(QuickPromptSubWindow::channelName(), &ownWindow));
    const QString ready = "[QuickPromptSubWindow] Channel invokeMethod \"ready\" suppressed: no "
                          "handler on vesk_quick_prompt_channel";
    EXPECT_EQ(output.lines, QStringList({ready, ready}));

    // It keeps working: shown by a call, it takes a prompt, clears it and hides.
    ASSERT_TRUE(prompt->handleChannelCall("show", {}).ok());
    prompt->setPromptText("  plan the week  ");
    EXPECT_TRUE(test::runTask(prompt->handleSubmit()));
    EXPECT_EQ(output.lines.last(), "[QuickPromptSubWindow] Channel invokeMethod \"submit\" "
                                   "suppressed: no handler on vesk_quick_prompt_channel");
    EXPECT_FALSE(window.visible);
    EXPECT_EQ(prompt->promptText(), "");

    prompt.reset();
    EXPECT_FALSE(WindowChannel::hasHandler(QuickPromptSubWindow::channelName(), &ownWindow));
}

TEST_F(SubWindowTest, aSubmitTellsTheOtherWindowWhatWasSentAndSendsNoOnHide)
{
    auto prompt = make();
    listenOnTheChannel();
    prompt->start();
    prompt->windowReady();
    EXPECT_EQ(heard, QStringList({"ready", "ready"}));

    prompt->applyMetadata(
        {{"projects", QJsonArray{QJsonObject{{"id", "p1"}, {"title", "Atlas"}}}}});
    ASSERT_TRUE(call("show").ok());
    prompt->setPromptText("  summarise  ");
    prompt->tagProject({{"id", "p1"}});
    AiPromptAttachment notes;
    notes.id = "file_1";
    notes.name = "notes.txt";
    prompt->addAttachment(QVariant::fromValue(notes));
    heard.clear();
    EXPECT_TRUE(test::runTask(prompt->handleSubmit()));
    ASSERT_EQ(heard, QStringList({"submit"}));
    const QJsonObject sent = arguments.last().toJsonObject();
    EXPECT_EQ(sent.value("prompt").toString(), "summarise");
    EXPECT_EQ(sent.value("projectId").toString(), "p1");
    EXPECT_EQ(sent.value("modelId").toString(), prompt->selectedModel().id);
    EXPECT_EQ(sent.value("attachments").toArray().at(0).toObject().value("id").toString(),
              "file_1");
    EXPECT_TRUE(prompt->attachments().isEmpty());

    // Without a project the member is null, not absent.
    ASSERT_TRUE(call("show").ok());
    prompt->setPromptText("again");
    EXPECT_TRUE(test::runTask(prompt->handleSubmit()));
    EXPECT_TRUE(arguments.last().toJsonObject().value("projectId").isNull());

    // Escape clears and tells the other window.
    ASSERT_TRUE(call("show").ok());
    prompt->setPromptText("dropped");
    heard.clear();
    prompt->escape();
    EXPECT_EQ(heard, QStringList({"onHide"}));
    EXPECT_EQ(prompt->promptText(), "");
}

struct BlurThresholdCase
{
    const char *name;
    bool subWindow;
    int shownForMs;
    bool hides;
};

class BlurThresholdTest : public SubWindowTest,
                          public ::testing::WithParamInterface<BlurThresholdCase>
{};

// An empty prompt that loses the focus hides once it has been up long enough: 2 s for the
// worker, whose window the hotkey brings up over another program, 0.7 s for the extra window.
TEST_P(BlurThresholdTest, anEmptyPromptHidesOnLosingTheFocusAfterItsForm)
{
    const BlurThresholdCase &c = GetParam();
    std::unique_ptr<QuickPromptStandalone> prompt;
    if (c.subWindow) {
        auto sub = make();
        ASSERT_TRUE(sub->handleChannelCall("show", {}).ok());
        prompt = std::move(sub);
    } else {
        prompt = std::make_unique<QuickPromptStandalone>(
            window, hooks(), QuickPromptStandalone::Options{}, AppLogger::create());
        prompt->positionAndShow();
    }
    clock = clock.addMSecs(c.shownForMs);
    prompt->windowActiveChanged(false);
    EXPECT_EQ(!window.visible, c.hides) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, BlurThresholdTest,
    ::testing::Values(BlurThresholdCase{"worker_after_1s", false, 1000, false},
                      BlurThresholdCase{"worker_after_3s", false, 3000, true},
                      BlurThresholdCase{"sub_window_after_half_a_second", true, 500, false},
                      BlurThresholdCase{"sub_window_at_0_7s", true, 700, false},
                      BlurThresholdCase{"sub_window_after_1s", true, 1000, true}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
