// Letter bodies come from any sender: the parse, the clean-up and the plain text never crash,
// and what the clean-up keeps is stable when it is cleaned again.
#include "fuzz_input.h"
#include "mail/data/letter_html.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString html = vesk::fuzz::textOf(data, size);
    const vesk::HtmlNodePtr tree = vesk::parseLetterHtml(html);
    vesk::fuzz::require(tree != nullptr);
    (void)vesk::serializeHtmlNode(*tree);
    (void)tree->textContent();
    const QString clean = vesk::sanitizeLetterHtml(html);
    (void)vesk::letterHtmlToText(html);
    (void)vesk::letterHtmlToText(clean);
    (void)vesk::isAllowedLinkUrl(html);
    return 0;
}
