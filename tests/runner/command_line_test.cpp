#include "runner/command_line.h"

#include <gtest/gtest.h>

using namespace vesk::runner;

namespace {

TEST(Utf8FromUtf16, ConvertsOrGivesEmpty)
{
    EXPECT_EQ(Utf8FromUtf16(nullptr), "");
    EXPECT_EQ(Utf8FromUtf16(u""), "");
    EXPECT_EQ(Utf8FromUtf16(u"--hidden"), "--hidden");
    EXPECT_EQ(Utf8FromUtf16(u"سلام"), "سلام");
    EXPECT_EQ(Utf8FromUtf16(u"😀"), "😀");
    const char16_t unpairedHigh[] = {u'a', 0xD83D, u'b', 0};
    EXPECT_EQ(Utf8FromUtf16(unpairedHigh), "");
    const char16_t loneLow[] = {0xDE00, 0};
    EXPECT_EQ(Utf8FromUtf16(loneLow), "");
    // Longer arguments are converted up to 32767 units.
    const std::u16string longArgument(40000, u'x');
    EXPECT_EQ(Utf8FromUtf16(longArgument.c_str()).size(), 32767u);
}

struct SplitCase
{
    const char *name;
    std::u16string line;
    std::vector<std::string> arguments;
};

class CommandLineTest : public ::testing::TestWithParam<SplitCase>
{};

TEST_P(CommandLineTest, SplitsAsTheSystemDoes)
{
    EXPECT_EQ(argumentsFromCommandLine(GetParam().line), GetParam().arguments);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineTest,
    ::testing::Values(
        SplitCase{"no_arguments", u"vesk.exe", {}},
        SplitCase{"quoted_program_with_blank",
                  uR"("C:\Program Files\Vesk\vesk.exe" --background)",
                  {"--background"}},
        SplitCase{"two_arguments",
                  uR"(vesk.exe "--mode=quick_prompt" "--hidden")",
                  {"--mode=quick_prompt", "--hidden"}},
        SplitCase{"persian_text", u"vesk.exe سلام", {"سلام"}},
        SplitCase{"quoted_blank", uR"(vesk.exe "a b" c)", {"a b", "c"}},
        SplitCase{"escaped_quote", uR"(vesk.exe a\"b)", {"a\"b"}},
        SplitCase{"even_backslashes_before_quote", uR"(vesk.exe "a\\" b)", {"a\\", "b"}},
        SplitCase{"backslashes_not_before_quote", uR"(vesk.exe C:\dir\ x)", {"C:\\dir\\", "x"}},
        SplitCase{"doubled_quote_inside_quotes", uR"(vesk.exe "a""b")", {"a\"b"}},
        // The doubled quote also ends the quoted part, as CommandLineToArgvW has it.
        SplitCase{"doubled_quote_ends_quoted_part", uR"(vesk.exe "a""b c" d)", {"a\"b", "c d"}},
        SplitCase{"tripled_quotes_outside_quotes", uR"(vesk.exe """a b""")", {"\"a", "b\""}},
        SplitCase{"json_argument",
                  uR"(vesk.exe multi_window 1 "{\"businessId\":\"quick_prompt\"}")",
                  {"multi_window", "1", "{\"businessId\":\"quick_prompt\"}"}},
        SplitCase{"empty_quoted_argument", uR"(vesk.exe "" x)", {"", "x"}},
        SplitCase{"tabs_and_repeated_blanks", u"vesk.exe \t a   b ", {"a", "b"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CommandLine, ArgvSkipsTheProgramAndKeepsOrder)
{
    const char *argv[] = {"/opt/vesk/vesk", "--mode=quick_prompt", "--hidden", "سلام"};
    EXPECT_EQ(argumentsFromArgv(4, argv),
              (std::vector<std::string>{"--mode=quick_prompt", "--hidden", "سلام"}));
    const char *bare[] = {"vesk"};
    EXPECT_TRUE(argumentsFromArgv(1, bare).empty());
}

} // namespace
