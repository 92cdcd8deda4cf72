#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace vesk {

// One plan of the subscription catalogue.
struct BillingPlan
{
    QString id;
    QString code = QStringLiteral("free");
    QString name;
    QString description;
    double monthlyPrice = 0;
    QString currency = QStringLiteral("IRT");
    qint64 monthlyTokenLimit = 0;
    qint64 dailyTokenGrant = 0;
    qint64 maxUsers = 1;
    qint64 maxProjects = 2;
    qint64 maxFileStorageMb = 256;
    bool multiUserEnabled = false;
    QStringList features;
    QString planType = QStringLiteral("standard");

    // Throws JsonTypeError when a text or boolean key holds another kind.
    static BillingPlan fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    // The tier an entry stands for. Every entry reads with the plan type "standard" unless it
    // says otherwise, so the pro tier is the "pro" code, or a standard entry that is neither
    // free nor enterprise: a free plan must never be offered as the paid one.
    bool isFree() const;
    bool isEnterprise() const;
    bool isPro() const;

    friend bool operator==(const BillingPlan &, const BillingPlan &) = default;
};

} // namespace vesk
