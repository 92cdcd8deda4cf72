/*
 * Checks how command-line arguments choose the kind of process to start and what is passed on to
 * it. A table covers the mode and the window's argument text, including which argument wins when
 * several compete. Separate tests cover the worker's options, the window direction read back from
 * that text, and the background switch.
 */
#include "core/app/process_mode.h"

#include <gtest/gtest.h>

using namespace vesk;

namespace {

struct ModeCase
{
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores and needs each name to be unique.
    const char *name;
    QStringList arguments;
    ProcessMode mode;
    // Left empty where the mode carries no text for a window.
    QString windowArgument;
};

class ProcessModeTest : public ::testing::TestWithParam<ModeCase>
{};

TEST_P(ProcessModeTest, ChoosesTheModeTheCommandLineNames)
{
    const ModeCase &c = GetParam();
    const ProcessStart start = selectProcessMode(c.arguments);
    EXPECT_EQ(start.mode, c.mode);
    EXPECT_EQ(start.windowArgument, c.windowArgument);
}

// The exact text, spacing included, that a new window is expected to receive.
const QString kSecondaryRtl = QStringLiteral(R"({"businessId":"secondary_window","isRTL":true})");
const QString kSecondaryLtr = QStringLiteral(R"({"businessId":"secondary_window","isRTL":false})");

// The worker mode wins wherever it stands and matches by prefix, so "--mode=quick_prompt_x"
// counts. Only the exact "--rtl=true" gives right-to-left. After a leading "multi_window" the
// third argument is handed on unchanged, and it is matched as text: a space after the colon is
// enough to make it a secondary window instead of a quick prompt.
INSTANTIATE_TEST_SUITE_P(
    Table, ProcessModeTest,
    ::testing::Values(
        ModeCase{"no_arguments", {}, ProcessMode::Primary, {}},
        ModeCase{"background", {"--background"}, ProcessMode::Primary, {}},
        ModeCase{"worker_wins_over_new_window",
                 {"--mode=new_window", "--mode=quick_prompt"},
                 ProcessMode::QuickPromptWorker,
                 {}},
        ModeCase{"worker_by_prefix", {"--mode=quick_prompt_x"}, ProcessMode::QuickPromptWorker, {}},
        ModeCase{"new_window_rtl",
                 {"--mode=new_window", "--rtl=true"},
                 ProcessMode::SecondaryWindow,
                 kSecondaryRtl},
        ModeCase{"new_window_no_rtl",
                 {"--mode=new_window"},
                 ProcessMode::SecondaryWindow,
                 kSecondaryLtr},
        ModeCase{"new_window_rtl_capitals",
                 {"--mode=new_window", "--rtl=TRUE"},
                 ProcessMode::SecondaryWindow,
                 kSecondaryLtr},
        ModeCase{"new_window_rtl_false",
                 {"--mode=new_window", "--rtl=false"},
                 ProcessMode::SecondaryWindow,
                 kSecondaryLtr},
        ModeCase{"multi_window_quick_prompt",
                 {"multi_window", "3", R"({"businessId":"quick_prompt","isRTL":true})"},
                 ProcessMode::QuickPromptSubWindow,
                 R"({"businessId":"quick_prompt","isRTL":true})"},
        ModeCase{"multi_window_spaced_is_not_quick_prompt",
                 {"multi_window", "3", R"({"businessId": "quick_prompt"})"},
                 ProcessMode::SecondaryWindow,
                 R"({"businessId": "quick_prompt"})"},
        ModeCase{
            "multi_window_two_arguments", {"multi_window", "3"}, ProcessMode::SecondaryWindow, {}},
        ModeCase{"multi_window_not_first", {"x", "multi_window"}, ProcessMode::Primary, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ProcessMode, WorkerReadsHiddenThemeAndTheLastLanguage)
{
    // With "--lang" given twice, the later value, "ar", is kept.
    const ProcessStart start = selectProcessMode(
        {"--mode=quick_prompt", "--hidden", "--theme=dark", "--lang=en", "--lang=ar"});
    EXPECT_TRUE(start.hidden);
    EXPECT_EQ(start.theme, QStringLiteral("dark"));
    EXPECT_EQ(start.language, QStringLiteral("ar"));

    // Switches are case-sensitive, so "--HIDDEN" has no effect. Theme and language stay without a
    // value, which lets a caller tell "not given" from a given one.
    const ProcessStart bare = selectProcessMode({"--mode=quick_prompt", "--HIDDEN"});
    EXPECT_FALSE(bare.hidden);
    EXPECT_FALSE(bare.theme.has_value());
    EXPECT_FALSE(bare.language.has_value());
}

TEST(ProcessMode, SecondaryWindowDirectionComesFromTheArgumentText)
{
    EXPECT_TRUE(secondaryWindowIsRtl(kSecondaryRtl));
    EXPECT_FALSE(secondaryWindowIsRtl(kSecondaryLtr));
    // Only two arguments: the text is empty and the window stays right-to-left.
    EXPECT_TRUE(secondaryWindowIsRtl(QString()));
}

TEST(ProcessMode, BackgroundIsAWholeArgument)
{
    EXPECT_TRUE(startsInBackground({"--background"}));
    // Unlike the worker mode, this switch is not matched by prefix.
    EXPECT_FALSE(startsInBackground({"--background=1"}));
}

} // namespace
