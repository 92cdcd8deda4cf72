#pragma once

#include <QJsonObject>

namespace vesk {

// A workspace wallet's balance in whole toman.
struct WalletBalance
{
    qint64 balance = 0;

    // Reads the map under "balance" when that is a map. Throws JsonTypeError when "currency"
    // or the workspace id is not text.
    static WalletBalance fromJson(const QJsonObject &json);

    friend bool operator==(const WalletBalance &, const WalletBalance &) = default;
};

} // namespace vesk
