#pragma once

#include <QString>

namespace vesk::AppFonts {

// Registers the fonts that ship in "data/fonts" with the font database. Returns how many
// font files were registered.
int loadBundled();

// The family that stands for a family named by the design: the design's Persian face maps
// to Vazirmatn and its Latin face to Inter, the two faces bundled here.
QString familyFor(const QString &designFamily);

// The bundled face of a language's text: Inter for English, Vazirmatn otherwise.
QString defaultFamilyFor(const QString &language);

// Makes the language's face the application font, the one every text that names no family
// takes, and lets each bundled face lend its glyphs to the other before any system font can
// (Persian words inside English text, Latin ones inside Persian). Call after loadBundled and
// again on every language change.
void applyDefaultFont(const QString &language);

} // namespace vesk::AppFonts
