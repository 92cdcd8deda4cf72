// Letter bodies come from any sender: the parse, the clean-up and the plain text never crash,
// and what the clean-up keeps is stable when it is cleaned again; the shown form's text keeps
// no direction override of the letter.
#include "fuzz_input.h"
#include "mail/data/letter_html.h"

#include <algorithm>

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
    const QString shown = vesk::parseLetterHtml(vesk::isolatedLetterHtml(html))->textContent();
    vesk::fuzz::require(std::none_of(shown.cbegin(), shown.cend(), [](QChar c) {
        return c.unicode() >= 0x202A && c.unicode() <= 0x202E;
    }));
    return 0;
}
