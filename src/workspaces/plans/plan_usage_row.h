#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace vesk {

// One usage row of the current-plan card: its label, "used / limit", the bar's fill and the
// optional percent badge, and whether the row warns.
struct PlanUsageRow
{
    Q_GADGET
    QML_VALUE_TYPE(planUsageRow)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString valueText MEMBER valueText)
    Q_PROPERTY(double fraction MEMBER fraction)
    Q_PROPERTY(QString badgeText MEMBER badgeText)
    Q_PROPERTY(bool warning MEMBER warning)

public:
    QString label;
    QString valueText;
    double fraction = 0;
    // Empty: no badge.
    QString badgeText;
    bool warning = false;
};

} // namespace vesk
