/*
 * Loads the balance, history and accounting connection of the dialog's current workspace and turns
 * them into the texts and rows the wallet tab shows. show() and refresh() both go through
 * loadWallet(), which fetches the three in turn and stores them together once the last has
 * arrived. The getters compute from that stored state on each read, and a single changed() signal
 * announces updates to it. Each load takes a number from generation_ and checks it after every
 * wait; forgetWorkspace() raises the same number to cut off a load under way.
 */
#include "workspace_wallet_controller.h"

#include "core/i18n/translation_service.h"
#include "core/locale/bidi_text.h"
#include "core/locale/date_formatting.h"
#include "core/locale/persian_digits.h"
#include "core/logging/app_logger.h"
#include "toman_amount.h"
#include "ui_kit/theme/app_colors.h"
#include "workspaces/data/shell_repository.h"
#include "workspaces/management/workspace_management_controller.h"
#include "workspaces/workspace_screen_services.h"
#include "workspaces/workspace_shell_access.h"

#include <QPointer>

namespace vesk {

namespace {

// The failure's text with every "Exception: " taken out, as the load error shows it.
QString failureMessage(std::exception_ptr error, const WorkspaceScreenServices &services)
{
    // failureText() strips only a leading "Exception: ", so wrapped failures can keep inner ones:
    // "Load failed: Exception: timeout" becomes "Load failed: timeout" here.
    QString text = services.failureText(error, "errors.server_connection_error");
    text.remove(QStringLiteral("Exception: "));
    return text.trimmed();
}

} // namespace

WorkspaceWalletController::WorkspaceWalletController(WorkspaceManagementController &dialog)
    : QObject(&dialog), dialog_(dialog)
{
    // showsOffline() depends on the shell's connection state as well as on loaded data, so the
    // shell's signal is passed on as this object's own.
    connect(&dialog.services().shell, &WorkspaceShellAccess::changed, this,
            &WorkspaceWalletController::changed);
}

bool WorkspaceWalletController::showsOffline() const
{
    // Kept rows win over the offline state: with even one transaction held, losing the connection
    // leaves the history on screen.
    return history_.isEmpty() && dialog_.services().shell.isOffline();
}

QString WorkspaceWalletController::balanceText() const
{
    const WorkspaceScreenServices &services = dialog_.services();
    // The stored failure shows only while no balance is held; after a failed refresh the earlier
    // balance stays.
    if (!balance_)
        return services.text("workspace.wallet_tab.load_error", {lastFailure_});
    return services.text("workspace.wallet_tab.toman_amount",
                         {TomanAmount::shown(balance_->balance, services.translations.language())});
}

QVariantList WorkspaceWalletController::rows() const
{
    QVariantList list;
    // Taken once, so that all rows of one list are dated against the same day even if midnight
    // passes while it is built.
    const QDateTime now = QDateTime::currentDateTime();
    for (const WalletTransaction &transaction : history_)
        list.append(QVariant::fromValue(rowFor(transaction, dialog_.services(), now)));
    return list;
}

WalletTransactionRow WorkspaceWalletController::rowFor(const WalletTransaction &transaction,
                                                       const WorkspaceScreenServices &services,
                                                       const QDateTime &now)
{
    const QString language = services.translations.language();
    WalletTransactionRow row;
    row.id = transaction.id;
    // Lower-cased first, so "Purchase" and "purchase" get the same icon and tone; an unknown kind
    // falls through to the neutral look.
    const QString kind = transaction.kind.toLower();
    if (kind == QLatin1String("charge")) {
        row.icon = QStringLiteral("assets/icons/common/wallet_bold.svg");
        row.tone = ColorRole::Success;
    } else if (kind == QLatin1String("purchase")) {
        row.icon = QStringLiteral("assets/icons/common/ticket_star_bold.svg");
        row.tone = ColorRole::Primary;
    } else if (kind == QLatin1String("ai_overage")) {
        row.icon = QStringLiteral("assets/icons/common/ticket_star_bold.svg");
        row.tone = ColorRole::Info;
    } else {
        row.icon = QStringLiteral("assets/icons/common/setting_outline.svg");
        row.tone = ColorRole::Neutral;
    }
    // The direction comes from the transaction, not from the kind matched above, and decides both
    // the default title and the sign of the amount.
    row.isCredit = transaction.isCredit();
    row.title = isolatedText(transaction.description);
    if (row.title.isEmpty())
        row.title = services.text(row.isCredit ? "workspace.wallet_tab.tx_credit_default"
                                               : "workspace.wallet_tab.tx_debit_default");
    if (transaction.createdAt) {
        const QDateTime local = transaction.createdAt->toLocalTime();
        AppDateFormat format;
        format.language = language;
        row.dateText = formatAppDate(local, format, now.toLocalTime().date()) +
                       QStringLiteral(" • ") + formatAppTime(local, language);
    } else {
        row.dateText = services.text("workspace.wallet_tab.unknown_date");
    }
    if (!transaction.factorId.isEmpty())
        row.invoiceText = services.text("workspace.wallet_tab.ledgora_invoice_prefix",
                                        {isolatedText(transaction.factorId)});
    row.amountText = (row.isCredit ? QStringLiteral("+ ") : QStringLiteral("- ")) +
                     services.text("workspace.wallet_tab.toman_amount",
                                   {TomanAmount::shown(transaction.amount, language)});
    row.balanceAfterText =
        services.text("workspace.wallet_tab.balance_after_prefix",
                      {services.text("workspace.wallet_tab.toman_amount",
                                     {TomanAmount::shown(transaction.balanceAfter, language)})});
    return row;
}

bool WorkspaceWalletController::isLoaded() const
{
    // Without the empty check, a dialog whose workspace id is empty would match the initial empty
    // loadedFor_ and count as loaded.
    return !stale_ && !loadedFor_.isEmpty() && loadedFor_ == dialog_.shownWorkspace().id;
}

void WorkspaceWalletController::show()
{
    if (isLoaded()) {
        if (loading_) {
            // A load dropped on the way returns without resetting its flag, which would leave the
            // skeleton over data that is current.
            loading_ = false;
            Q_EMIT changed();
        }
        return;
    }
    // The task can be discarded: a QCoro task starts running at once, and loadWallet() handles its
    // own failures.
    loadWallet(false);
}

void WorkspaceWalletController::refresh()
{
    loadWallet(true);
}

void WorkspaceWalletController::markStale()
{
    stale_ = true;
}

void WorkspaceWalletController::forgetWorkspace()
{
    // Makes a waiting load fail its next check. That load will no longer reset the flags, so they
    // are set here.
    ++generation_;
    balance_.reset();
    history_.clear();
    connection_.reset();
    loadedFor_.clear();
    lastFailure_.clear();
    stale_ = false;
    loading_ = true;
    refreshing_ = false;
    Q_EMIT changed();
}

QCoro::Task<> WorkspaceWalletController::loadWallet(bool force)
{
    // The controller may be destroyed during a wait. current() tests this pointer first, before it
    // touches dialog_ or any member, and has to run after every co_await.
    QPointer<WorkspaceWalletController> self(this);
    // If load 1 is waiting when a refresh becomes load 2, load 1 resumes, finds 1 against 2 and
    // returns without storing anything.
    const quint64 generation = ++generation_;
    const WorkspaceScreenServices &services = dialog_.services();
    const QString workspaceId = dialog_.shownWorkspace().id;
    // Still shown, for the same workspace, and no newer load has started since this one.
    const auto current = [&] {
        return self && dialog_.isOpen() && generation == generation_ &&
               dialog_.shownWorkspace().id == workspaceId;
    };
    if (force)
        refreshing_ = true;
    else
        loading_ = true;
    Q_EMIT changed();
    try {
        const WalletBalance balance =
            co_await services.repository.getWalletBalance(workspaceId, force);
        if (!current())
            co_return;
        const QList<WalletTransaction> history =
            co_await services.repository.getWalletHistory(workspaceId, force);
        if (!current())
            co_return;
        const std::optional<LedgoraConnection> connection =
            co_await services.repository.getLedgoraConnection(workspaceId, force);
        if (!current())
            co_return;
        // Stored only after all three answers, so a failure in the history request cannot leave a
        // new balance beside old rows.
        balance_ = balance;
        history_ = history;
        connection_ = connection;
        loadedFor_ = workspaceId;
        stale_ = false;
        lastFailure_.clear();
        // Both flags are cleared whichever kind of load this was, since an overtaken load of the
        // other kind leaves its own set.
        loading_ = refreshing_ = false;
        Q_EMIT changed();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!current())
            co_return;
        // loadedFor_ and stale_ stay as they were, so after a failed first load the next show()
        // tries again.
        lastFailure_ = failureMessage(error, services);
        loading_ = refreshing_ = false;
        Q_EMIT changed();
        services.toast(services.text("workspace.wallet_tab.load_error", {lastFailure_}),
                       ColorRole::Error);
    }
}

} // namespace vesk
