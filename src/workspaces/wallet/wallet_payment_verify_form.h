#pragma once

#include "workspaces/workspace_screen_services.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QString>

#include <functional>

namespace vesk {

// The dialog that waits while the user pays in the browser and asks the server, on request,
// whether the charge went through: paid closes it, anything else keeps it open.
class WalletPaymentVerifyForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the management dialog")
    Q_PROPERTY(bool verifying READ verifying NOTIFY changed)

public:
    // onCharged runs once the server says the charge is paid.
    WalletPaymentVerifyForm(WorkspaceScreenServices services, QString chargeId, QString workspaceId,
                            std::function<void()> onCharged, QObject *parent = nullptr);

    bool verifying() const { return verifying_; }

    Q_INVOKABLE void verify();
    Q_INVOKABLE void close();
    QCoro::Task<> check();

Q_SIGNALS:
    void changed();
    void closeRequested();

private:
    WorkspaceScreenServices services_;
    QString chargeId_;
    QString workspaceId_;
    std::function<void()> onCharged_;
    bool verifying_ = false;
    bool open_ = true;
};

} // namespace vesk
