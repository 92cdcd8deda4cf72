#pragma once

#include <QString>
#include <Qt>

namespace vesk {

// The direction a piece of user text reads in, by counting its right-to-left letters
// (Arabic, Persian, Hebrew, Syriac, Thaana) against its Latin, Greek and Cyrillic ones. A text
// whose first letter is right to left reads right to left; a text without letters gets the
// fallback.
Qt::LayoutDirection detectTextDirection(const QString &text,
                                        Qt::LayoutDirection fallback = Qt::LeftToRight);

} // namespace vesk
