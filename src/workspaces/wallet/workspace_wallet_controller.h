#pragma once

#include "workspaces/data/ledgora_connection.h"
#include "workspaces/data/wallet_balance.h"
#include "workspaces/data/wallet_transaction.h"
#include "workspaces/wallet/wallet_transaction_row.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>

#include <optional>

namespace vesk {

class WorkspaceManagementController;
struct WorkspaceScreenServices;

// The wallet tab of the management dialog: the balance, the accounting-service panel and the
// history of the dialog's workspace. It lives as long as the dialog, so what it loaded shows at
// once when the tab comes back; the dialog marks it stale after a plan change.
//
// Loads are numbered: an answer of a load that a newer one overtook is dropped, so a slow first
// load never overwrites a refresh that finished before it.
class WorkspaceWalletController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the management dialog")
    // The skeleton shows until the first load ends.
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    // The balance in toman, or the load error when no balance could be read: an unknown
    // balance is never shown as 0.
    Q_PROPERTY(QString balanceText READ balanceText NOTIFY changed)
    Q_PROPERTY(bool balanceKnown READ balanceKnown NOTIFY changed)
    Q_PROPERTY(bool showsSyncPanel READ showsSyncPanel NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    // No history to show while the app is offline: the offline state with its retry stands in
    // for the empty texts.
    Q_PROPERTY(bool showsOffline READ showsOffline NOTIFY changed)

public:
    explicit WorkspaceWalletController(WorkspaceManagementController &dialog);

    bool loading() const { return loading_; }
    bool refreshing() const { return refreshing_; }
    QString balanceText() const;
    bool balanceKnown() const { return balance_.has_value(); }
    bool showsSyncPanel() const { return connection_ && connection_->isConnected; }
    QVariantList rows() const;
    bool showsOffline() const;
    // Data of the dialog's current workspace that no plan change has made stale.
    bool isLoaded() const;
    std::optional<WalletBalance> balance() const { return balance_; }
    const QList<WalletTransaction> &history() const { return history_; }

    // The tab is shown: the kept data when it is current, else a load.
    Q_INVOKABLE void show();
    // The refresh button, the pull gesture, the offline state's retry, and a verified top-up.
    Q_INVOKABLE void refresh();
    QCoro::Task<> loadWallet(bool force);
    // After a plan change the kept data may be wrong; the tab loads again when next shown.
    void markStale();
    // The dialog shows another workspace: the data kept goes, a load under way is dropped, and
    // the skeleton shows until the tab loads again.
    void forgetWorkspace();

    static WalletTransactionRow rowFor(const WalletTransaction &transaction,
                                       const WorkspaceScreenServices &services,
                                       const QDateTime &now);

Q_SIGNALS:
    void changed();

private:
    WorkspaceManagementController &dialog_;
    std::optional<WalletBalance> balance_;
    QList<WalletTransaction> history_;
    std::optional<LedgoraConnection> connection_;
    // The workspace the data belongs to; empty until a load succeeded.
    QString loadedFor_;
    QString lastFailure_;
    bool loading_ = true;
    bool refreshing_ = false;
    bool stale_ = false;
    quint64 generation_ = 0;
};

} // namespace vesk
