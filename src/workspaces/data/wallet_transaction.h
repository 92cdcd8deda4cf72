#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace vesk {

// One row of a workspace wallet's history. Amounts are whole toman.
struct WalletTransaction
{
    QString id;
    qint64 amount = 0;
    // "charge", "purchase", "ai_overage" or anything else the server adds.
    QString kind = QStringLiteral("charge");
    QString direction = QStringLiteral("credit");
    QString description;
    qint64 balanceAfter = 0;
    QString factorId;
    std::optional<QDateTime> createdAt;

    // Never fails: every field takes any kind.
    static WalletTransaction fromJson(const QJsonObject &json);
    bool isCredit() const { return direction.toLower() == QLatin1String("credit"); }

    friend bool operator==(const WalletTransaction &, const WalletTransaction &) = default;
};

} // namespace vesk
