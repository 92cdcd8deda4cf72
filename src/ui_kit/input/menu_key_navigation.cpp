/*
 * Matches a value against a list of options and does the index arithmetic for moving between rows.
 * It holds no state, and -1 stands for "no row" throughout, so the result of one call can go
 * straight into the next.
 */
#include "menu_key_navigation.h"

#include <QJSValue>
#include <QVariantMap>

namespace vesk {

namespace {

// A QJSValue wrapper never compares equal to the plain value inside it, so both sides of a
// comparison pass through here first.
QVariant unwrapped(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toVariant();
    return value;
}

} // namespace

int MenuKeyNavigation::selectedIndex(const QVariantList &options, const QVariant &value) const
{
    const QVariant wanted = unwrapped(value);
    if (!wanted.isValid() || wanted.isNull())
        return -1;
    for (int i = 0; i < options.size(); ++i) {
        const QVariant option = unwrapped(options.at(i));
        const QVariant candidate = unwrapped(option.toMap().value(QStringLiteral("value")));
        if (candidate.isValid() && !candidate.isNull() && candidate == wanted)
            return i;
    }
    return -1;
}

int MenuKeyNavigation::startIndex(int selected, int count) const
{
    if (count <= 0)
        return -1;
    return selected >= 0 && selected < count ? selected : 0;
}

int MenuKeyNavigation::moved(int current, int count, int delta) const
{
    if (count <= 0)
        return -1;
    if (current < 0 || current >= count)
        return delta < 0 ? count - 1 : 0;
    // C++ % keeps the sign of the left side, hence the second count: from row 0 of 5 with delta
    // -1, -1 % 5 is -1, and (-1 + 5) % 5 gives 4.
    return ((current + delta) % count + count) % count;
}

} // namespace vesk
