/*
 * Works out whether and in which direction a page or tab change slides. Both kinds turn the old
 * and new side into integer positions, compare them and return the offsets where the old content
 * goes and the new content comes from. Offsets are shares of the view's width, and a default
 * SlideMotion is returned when nothing should move.
 */
#include "page_transitions.h"

#include "route_table.h"

#include <QHash>

#include <algorithm>

#include <cmath>

namespace vesk {

bool PageTransitions::isCompactWidth(qreal width)
{
    // NaN compares false, so an unknown width keeps the wide layout.
    return width < kCompactWidthLimit;
}

int PageTransitions::modulePositionOf(const QString &location)
{
    static const QHash<QString, int> positions = {
        {QStringLiteral("ai"), 0},    {QStringLiteral("chat"), 1},     {QStringLiteral("tasks"), 2},
        {QStringLiteral("board"), 3}, {QStringLiteral("calendar"), 4}, {QStringLiteral("mail"), 5},
        {QStringLiteral("cloud"), 6}, {QStringLiteral("projects"), 7},
    };
    const QStringList segments =
        RouteTable::pathOf(location).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (segments.isEmpty())
        return 0;
    // The third segment decides inside a project: /projects/7/tasks gives 2, while /projects/7 has
    // only two segments and gives 7.
    const QString &module = segments.size() >= 3 && segments.first() == QLatin1String("projects")
                                ? segments.at(2)
                                : segments.first();
    return positions.value(module, 0);
}

SlideMotion PageTransitions::moduleSlide(const QString &oldLocation, const QString &newLocation)
{
    SlideMotion result;
    if (oldLocation == newLocation)
        return result;
    const int from = modulePositionOf(oldLocation);
    const int to = modulePositionOf(newLocation);
    // Unlisted modules share place 0 with "ai", so going from /ai to /profile does not slide.
    if (from == to)
        return result;
    result.slide = true;
    result.forward = to > from;
    // From /chat (1) to /mail (5) is forward: the old page goes to x = 1 and the new one comes
    // from -1.
    result.outgoingTo = QPointF(result.forward ? 1 : -1, 0);
    result.incomingFrom = QPointF(result.forward ? -1 : 1, 0);
    return result;
}

int PageTransitions::tabPosition(const QVariant &key, const QVariantList &keys)
{
    if (!keys.isEmpty())
        return std::max(0, int(keys.indexOf(key)));
    // QML hands whole numbers over as doubles.
    bool isNumber = false;
    const double number = key.toDouble(&isNumber);
    const bool numeric = key.typeId() == QMetaType::Int || key.typeId() == QMetaType::Double ||
                         key.typeId() == QMetaType::LongLong;
    // Infinity equals its own truncation, so it has to be ruled out before the cast to int.
    if (numeric && isNumber && std::isfinite(number) && number == std::trunc(number))
        return int(number);
    return 0;
}

SlideMotion PageTransitions::tabSlide(const QVariant &oldKey, const QVariant &newKey,
                                      const QVariantList &keys, bool rightToLeft)
{
    SlideMotion result;
    if (oldKey == newKey)
        return result;
    result.slide = true;
    // Equal places count as forward, as with two text keys and no key list, which both give 0.
    result.forward = tabPosition(newKey, keys) >= tabPosition(oldKey, keys);
    // Forward pushes the old tab towards the start side: left in left-to-right text.
    const qreal to = result.forward != rightToLeft ? -kTabSlideShare : kTabSlideShare;
    // Forward in left-to-right text sends the old tab to -0.3 and brings the new one from 0.3;
    // right-to-left text swaps the signs.
    result.outgoingTo = QPointF(to, 0);
    result.incomingFrom = QPointF(-to, 0);
    return result;
}

} // namespace vesk
