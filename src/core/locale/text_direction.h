#pragma once

#include <QString>
#include <QStringView>
#include <Qt>

namespace vesk {

// The direction a piece of user text reads in, by counting its right-to-left letters
// (Arabic, Persian, Hebrew, Syriac, Thaana) against its Latin, Greek and Cyrillic ones. A text
// whose first letter is right to left reads right to left; a text without letters gets the
// fallback.
Qt::LayoutDirection detectTextDirection(const QString &text,
                                        Qt::LayoutDirection fallback = Qt::LeftToRight);

// The same count kept for a text that only grows (an answer as it streams): each part is read
// once, so the direction of megabytes costs nothing more per added word. A surrogate pair cut
// between two parts is counted when its second half comes.
class TextDirectionTally
{
public:
    void add(QStringView text);
    Qt::LayoutDirection direction(Qt::LayoutDirection fallback = Qt::LeftToRight) const;

private:
    qint64 rtl_ = 0;
    qint64 ltr_ = 0;
    bool firstIsRtl_ = false;
    char16_t pendingHigh_ = 0;
};

} // namespace vesk
