#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>

namespace vesk {

// One tier card of the plans tab (base, pro, enterprise) as the tab decided it.
struct PlanTierCard
{
    Q_GADGET
    QML_VALUE_TYPE(planTierCard)
    Q_PROPERTY(int tier MEMBER tier)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString description MEMBER description)
    Q_PROPERTY(QString price MEMBER price)
    Q_PROPERTY(QStringList features MEMBER features)
    Q_PROPERTY(QString buttonLabel MEMBER buttonLabel)
    Q_PROPERTY(bool buttonEnabled MEMBER buttonEnabled)
    Q_PROPERTY(bool highlighted MEMBER highlighted)
    Q_PROPERTY(bool isCurrent MEMBER isCurrent)
    Q_PROPERTY(QString badge MEMBER badge)

public:
    // A WorkspacePlansController::Tier.
    int tier = 0;
    QString title;
    QString description;
    QString price;
    QStringList features;
    QString buttonLabel;
    bool buttonEnabled = true;
    // The pro card: its badge, a thicker primary border and, while it is not the current
    // plan, the primary button.
    bool highlighted = false;
    bool isCurrent = false;
    QString badge;
};

} // namespace vesk
