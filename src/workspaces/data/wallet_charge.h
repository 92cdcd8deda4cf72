#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace vesk {

// One top-up of a wallet, paid on the payment page at paymentUrl.
struct WalletCharge
{
    QString id;
    QString status = QStringLiteral("pending");
    QString paymentUrl;
    std::optional<QDateTime> createdAt;

    // Reads the map under "charge" when there is one. Throws JsonTypeError when a key holds
    // the wrong kind of value.
    static WalletCharge fromJson(const QJsonObject &json);

    bool isPaid() const { return status.toLower() == QLatin1String("paid"); }
    bool isFailed() const
    {
        const QString lowered = status.toLower();
        return lowered == QLatin1String("failed") || lowered == QLatin1String("cancelled");
    }

    friend bool operator==(const WalletCharge &, const WalletCharge &) = default;
};

} // namespace vesk
