#pragma once

#include <QString>

namespace vesk {

// Text from outside (another member, the server) shown inside the program's own words. Its
// direction controls could otherwise reorder what is around it, or make "gpj.exe" read
// "exe.jpg" after a right-to-left override.
//
// The embeddings and overrides U+202A–U+202E, and isolates U+2066–U+2069 without their partner,
// are shown as visible codes ("[U+202E]") instead of being applied; the whole is then put in a
// first-strong isolate (U+2068 … U+2069), which takes its direction from its own first letter
// and is a neutral to what is around it. The layout skips isolated content when it looks for a
// paragraph's direction, so views align such text by their own rule (AppText by the window's
// direction, a chat bubble by detectTextDirection), never by the text's first letter. Text
// without anything to show (empty, only blanks) is returned unchanged.
QString isolatedText(const QString &text);

// The direction controls shown visibly, as in isolatedText, without the isolate; for places
// that isolate themselves or edit the text.
QString visibleBidiControls(const QString &text);

// Every bidirectional control (the marks U+061C, U+200E, U+200F as well) taken out: for file
// names, whose extension must read as it is stored.
QString withoutBidiControls(const QString &text);

} // namespace vesk
