/*
 * Turns an amount, typed or picked as a chip, into a wallet charge, opens its payment page and
 * passes the charge's id on for verification. The text field holds the amount: a chip only
 * rewrites that text, and the field's change signal updates amount_, which decides the chip shown
 * as selected. Sending is a coroutine that can outlive the dialog, so a guarded pointer and open_
 * are checked once the server has answered.
 */
#include "wallet_top_up_form.h"

#include "core/i18n/translation_service.h"
#include "payment_address.h"
#include "toman_amount.h"
#include "ui_kit/theme/app_colors.h"
#include "workspaces/data/shell_repository.h"

#include <QPointer>
#include <QVariantMap>

namespace vesk {

WalletTopUpForm::WalletTopUpForm(WorkspaceScreenServices services, QString workspaceId,
                                 std::function<bool()> parentShown, QObject *parent)
    : QObject(parent), services_(std::move(services)), workspaceId_(std::move(workspaceId)),
      parentShown_(std::move(parentShown)), amountText_(new AppTextController(this))
{
    // Set before the connection below, so no changed() goes out during construction; amount_
    // already starts at the same kStartAmount, which selects the 250000 chip.
    amountText_->setText(TomanAmount::grouped(kStartAmount));
    connect(amountText_, &AppTextController::textChanged, this, [this] {
        amount_ = TomanAmount::parse(amountText_->text());
        Q_EMIT changed();
    });
}

QList<qint64> WalletTopUpForm::presetAmounts()
{
    return {100000, 250000, 500000, 1000000, 2000000, 5000000};
}

QVariantList WalletTopUpForm::presets() const
{
    QVariantList list;
    const QString language = services_.translations.language();
    for (qint64 amount : presetAmounts())
        list.append(QVariantMap{
            {QStringLiteral("amount"), double(amount)},
            {QStringLiteral("label"), services_.text("workspace.wallet_tab.toman_amount",
                                                     {TomanAmount::shown(amount, language)})},
            {QStringLiteral("selected"), amount == amount_}});
    return list;
}

void WalletTopUpForm::choosePreset(double amount)
{
    amountText_->setText(TomanAmount::grouped(qint64(amount)));
}

void WalletTopUpForm::submit()
{
    send();
}

void WalletTopUpForm::close()
{
    open_ = false;
}

QCoro::Task<> WalletTopUpForm::send()
{
    QPointer<WalletTopUpForm> self(this);
    // The field's text decides, not the chip that was last tapped.
    const qint64 amount = TomanAmount::parse(amountText_->text());
    if (amount < kMinimumAmount) {
        services_.toastKey("workspace.wallet_tab.min_amount_warning", ColorRole::Warning);
        co_return;
    }
    // The flag stays set after a success, so a second tap before the dialog goes away can't create
    // a second charge; a failure clears it.
    if (submitting_)
        co_return;
    submitting_ = true;
    Q_EMIT changed();
    try {
        const WalletCharge charge =
            co_await services_.repository.createWalletCharge(workspaceId_, amount);
        // self is tested first because open_ is a member and can't be read once the form is
        // destroyed.
        if (!self || !open_)
            co_return;
        const QUrl address(charge.paymentUrl, QUrl::StrictMode);
        if (!PaymentAddress::isOpenable(address)) {
            services_.toastKey("workspace.wallet_tab.payment_address_refused", ColorRole::Error);
        } else if (services_.openUrl) {
            services_.openUrl(address);
        }
        // Asked before closeRequested(), because a slot may destroy the form and parentShown_ with
        // it; self is tested again afterwards for the same reason. Without a callback the parent
        // counts as shown.
        const bool parentShown = !parentShown_ || parentShown_();
        Q_EMIT closeRequested();
        if (self && parentShown)
            Q_EMIT verifyRequested(charge.id);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self || !open_)
            co_return;
        submitting_ = false;
        Q_EMIT changed();
        QString message = services_.failureText(error, "errors.server_connection_error");
        // failureText takes out one prefix only; this drops the ones still left in the text.
        message.remove(QStringLiteral("Exception: "));
        services_.toast(services_.text("workspace.wallet_tab.create_charge_error", {message}),
                        ColorRole::Error);
    }
}

} // namespace vesk
