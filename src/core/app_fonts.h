#pragma once

#include <QString>

namespace vesk::AppFonts {

// Registers the fonts that ship in "data/fonts" with the font database. Returns how many
// font files were registered.
int loadBundled();

// The family that stands for a family named by the design: the design's Persian face maps
// to Vazirmatn and its Latin face to Inter, the two faces bundled here.
QString familyFor(const QString &designFamily);

} // namespace vesk::AppFonts
