#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace vesk {

// One row of the wallet's history with everything the row shows already decided: the icon
// and its colour role by kind, the title, the date line, the invoice, the signed amount and the
// balance after it.
struct WalletTransactionRow
{
    Q_GADGET
    QML_VALUE_TYPE(walletTransactionRow)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(int tone MEMBER tone)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString dateText MEMBER dateText)
    Q_PROPERTY(QString invoiceText MEMBER invoiceText)
    Q_PROPERTY(QString amountText MEMBER amountText)
    Q_PROPERTY(bool isCredit MEMBER isCredit)
    Q_PROPERTY(QString balanceAfterText MEMBER balanceAfterText)

public:
    QString id;
    QString icon;
    // A ColorRole::Role: success for top-ups, primary for purchases, info for AI overage,
    // neutral for anything else.
    int tone = 0;
    QString title;
    QString dateText;
    // Empty without an invoice.
    QString invoiceText;
    // "+ 50,000 toman" or "- 50,000 toman", in the language's words and digits.
    QString amountText;
    bool isCredit = true;
    QString balanceAfterText;
};

} // namespace vesk
