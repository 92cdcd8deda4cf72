#pragma once

#include <QString>

namespace vesk {

// Text from outside (another member, the server) shown inside the program's own words. Its
// direction controls could otherwise reorder what is around it, or make "gpj.exe" read
// "exe.jpg" after a right-to-left override.
//
// The embeddings and overrides U+202A–U+202E, and isolates U+2066–U+2069 without their partner,
// are shown as visible codes ("[U+202E]") instead of being applied; the whole is then put in a
// first-strong isolate (U+2068 … U+2069). The isolate is preceded by the mark of the text's own
// first direction (U+200F or U+200E), because the layout skips isolated content when it looks
// for a paragraph's direction: without it a Persian text shown alone would be aligned as if
// it were English. Text without anything to show (empty, only blanks) is returned unchanged.
QString isolatedText(const QString &text);

// The direction controls shown visibly, as in isolatedText, without the isolate; for places
// that isolate themselves or edit the text.
QString visibleBidiControls(const QString &text);

// Every bidirectional control (the marks U+061C, U+200E, U+200F as well) taken out: for file
// names, whose extension must read as it is stored.
QString withoutBidiControls(const QString &text);

} // namespace vesk
