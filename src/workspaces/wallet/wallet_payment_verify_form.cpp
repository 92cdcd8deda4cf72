/*
 * Asks the repository whether a wallet charge was paid and reports the outcome as a toast.
 * verify() starts check(), a coroutine that suspends during the request; verifying_ keeps a second
 * request from starting meanwhile, and open_ decides whether the answer still counts. A paid
 * charge asks for the form to be closed and runs onCharged_, while another outcome on an open form
 * allows a new try.
 */
#include "wallet_payment_verify_form.h"

#include "ui_kit/theme/app_colors.h"
#include "workspaces/data/shell_repository.h"

#include <QPointer>

namespace vesk {

WalletPaymentVerifyForm::WalletPaymentVerifyForm(WorkspaceScreenServices services, QString chargeId,
                                                 QString workspaceId,
                                                 std::function<void()> onCharged, QObject *parent)
    : QObject(parent), services_(std::move(services)), chargeId_(std::move(chargeId)),
      workspaceId_(std::move(workspaceId)), onCharged_(std::move(onCharged))
{}

void WalletPaymentVerifyForm::verify()
{
    check();
}

void WalletPaymentVerifyForm::close()
{
    // Does not cancel a running request; its answer is ignored on return.
    open_ = false;
}

QCoro::Task<> WalletPaymentVerifyForm::check()
{
    // The form can be destroyed during the await, so members are touched after it only once this
    // pointer has been checked.
    QPointer<WalletPaymentVerifyForm> self(this);
    if (verifying_)
        co_return;
    verifying_ = true;
    Q_EMIT changed();
    try {
        const WalletCharge charge =
            co_await services_.repository.verifyWalletCharge(chargeId_, workspaceId_);
        if (!self || !open_)
            co_return;
        if (charge.isPaid()) {
            // Copied into the coroutine because handling closeRequested() may destroy the form,
            // and onCharged_ with it.
            const std::function<void()> charged = onCharged_;
            services_.toastKey("workspace.wallet_tab.payment_success", ColorRole::Success);
            verifying_ = false;
            Q_EMIT closeRequested();
            if (charged)
                charged();
            co_return;
        }
        if (charge.isFailed())
            services_.toastKey("workspace.wallet_tab.payment_failed", ColorRole::Error);
        else
            services_.toastKey("workspace.wallet_tab.payment_not_finalized", ColorRole::Warning);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self || !open_)
            co_return;
        services_.toast(services_.failureText(error, "errors.server_connection_error"),
                        ColorRole::Error);
    }
    if (self && open_) {
        verifying_ = false;
        Q_EMIT changed();
    }
}

} // namespace vesk
