// AI answers are written by a model and arrive in pieces: every stage of the answer's layout and
// its copy text takes any text, and any prefix of it (an answer still streaming).
#include "ai/data/ai_markdown.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = vesk::fuzz::textOf(data, size);
    (void)vesk::parseMarkdownBlocks(text);
    (void)vesk::layoutMarkdownAnswer(text);
    (void)vesk::layoutMarkdownAnswer(text.left(text.size() / 2));
    (void)vesk::markdownToPlainText(text);
    (void)vesk::stripInlineMarkdown(text);
    const vesk::InlineMarkdownResult inlineRuns = vesk::parseInlineMarkdown(text);
    const QString spelled = inlineRuns.plainText();
    for (const auto &[start, end] : inlineRuns.codeRanges)
        vesk::fuzz::require(0 <= start && start <= end && end <= spelled.size());
    (void)vesk::directionalPlainSegments(text);
    return 0;
}
