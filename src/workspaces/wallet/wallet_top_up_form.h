#pragma once

#include "ui_kit/input/app_text_controller.h"
#include "workspaces/workspace_screen_services.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>

#include <functional>

namespace vesk {

// The top-up dialog: an amount from the preset chips or the field (whose text is what counts),
// the charge it creates, the payment page it opens and the verify dialog it asks for.
class WalletTopUpForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the management dialog")
    Q_PROPERTY(vesk::AppTextController *amountText READ amountText CONSTANT)
    // {"amount", "label", "selected"} for each preset, in two rows of three.
    Q_PROPERTY(QVariantList presets READ presets NOTIFY changed)
    Q_PROPERTY(bool submitting READ submitting NOTIFY changed)

public:
    static constexpr qint64 kMinimumAmount = 1000;
    static constexpr qint64 kStartAmount = 250000;

    // parentShown: whether the view that opened the dialog is still there to open the verify
    // dialog from.
    WalletTopUpForm(WorkspaceScreenServices services, QString workspaceId,
                    std::function<bool()> parentShown, QObject *parent = nullptr);

    AppTextController *amountText() const { return amountText_; }
    QVariantList presets() const;
    bool submitting() const { return submitting_; }
    qint64 amount() const { return amount_; }
    static QList<qint64> presetAmounts();

    Q_INVOKABLE void choosePreset(double amount);
    Q_INVOKABLE void submit();
    // The dialog has closed: a late answer opens and shows nothing.
    Q_INVOKABLE void close();

    QCoro::Task<> send();

Q_SIGNALS:
    void changed();
    void closeRequested();
    // The charge exists and its page was handed to the browser: open the verify dialog.
    void verifyRequested(const QString &chargeId);

private:
    WorkspaceScreenServices services_;
    QString workspaceId_;
    std::function<bool()> parentShown_;
    AppTextController *amountText_;
    qint64 amount_ = kStartAmount;
    bool submitting_ = false;
    bool open_ = true;
};

} // namespace vesk
