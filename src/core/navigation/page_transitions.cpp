#include "page_transitions.h"

#include "route_table.h"

#include <QHash>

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
    const QString &module = segments.size() >= 3 && segments.first() == QLatin1String("projects")
                                ? segments.at(2)
                                : segments.first();
    return positions.value(module, 0);
}

PageTransitions::ModuleSlide PageTransitions::moduleSlide(const QString &oldLocation,
                                                          const QString &newLocation)
{
    ModuleSlide result;
    if (oldLocation == newLocation)
        return result;
    const int from = modulePositionOf(oldLocation);
    const int to = modulePositionOf(newLocation);
    if (from == to)
        return result;
    result.slide = true;
    result.forward = to > from;
    result.outgoingTo = QPointF(result.forward ? 1 : -1, 0);
    result.incomingFrom = QPointF(result.forward ? -1 : 1, 0);
    return result;
}

QVariantMap PageTransitions::moduleSlideBetween(const QString &oldLocation,
                                                const QString &newLocation)
{
    const ModuleSlide slide = moduleSlide(oldLocation, newLocation);
    return {{QStringLiteral("slide"), slide.slide},
            {QStringLiteral("forward"), slide.forward},
            {QStringLiteral("outgoingTo"), slide.outgoingTo},
            {QStringLiteral("incomingFrom"), slide.incomingFrom}};
}

} // namespace vesk
