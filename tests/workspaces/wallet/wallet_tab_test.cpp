// The wallet tab and its dialogs against the stand-in: the balance, history and accounting
// panel kept for the dialog, a balance that cannot be read, loads that overtake each other, the
// top-up's amount checks and payment page, and the three answers of the payment check, with the
// stand-in's payment page completing the charge.

#include "../screens_fixture.h"

#include "core/locale/bidi_text.h"
#include "support/bidi_contained.h"
#include "workspaces/management/workspace_management_controller.h"
#include "workspaces/wallet/toman_amount.h"
#include "workspaces/workspace_card_item.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>

using namespace vesk;
using namespace vesk::test;

namespace {

using Tab = WorkspaceManagementController::Tab;

class WalletTest : public ScreensTest
{
protected:
    // The texts compared below are the Persian ones, with their arguments filled in.
    void SetUp() override
    {
        ScreensTest::SetUp();
        translations.initialize(QStringLiteral("fa"));
        ASSERT_TRUE(translations.hasKey(QStringLiteral("workspace.wallet_tab.toman_amount")));
    }

    WorkspaceScreenServices billing()
    {
        WorkspaceScreenServices s = services();
        s.billingTabsAvailable = true;
        s.openUrl = [this](const QUrl &address) {
            opened.append(address.toString());
            return true;
        };
        return s;
    }

    std::unique_ptr<WorkspaceManagementController> openWallet()
    {
        shell.setCurrent(serverWorkspace(own()));
        auto dialog = std::make_unique<WorkspaceManagementController>(billing(), Tab::Wallet);
        EXPECT_TRUE(waitFor([&] { return !dialog->wallet()->loading(); }));
        return dialog;
    }

    QString toman(qint64 amount) const
    {
        return translations.translate(QStringLiteral("workspace.wallet_tab.toman_amount"),
                                      {TomanAmount::shown(amount, translations.language())});
    }

    QString balancePath() const
    {
        return QStringLiteral("businesses/%1/ledgora/wallet/balance/").arg(own());
    }

    // Completes the charge on the stand-in's payment page, as the user would in the browser.
    void payOnPage(const QString &address, const char *result)
    {
        QNetworkAccessManager network;
        QNetworkReply *reply = network.get(
            QNetworkRequest(QUrl(address + QStringLiteral("?result=") + QLatin1String(result))));
        ASSERT_TRUE(waitFor([&] { return reply->isFinished(); }));
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        reply->deleteLater();
    }

    QStringList opened;
    QObject owner;
};

TEST_F(WalletTest, TheTabShowsTheWalletAndKeepsItWhileTheDialogIsOpen)
{
    auto dialog = openWallet();
    WorkspaceWalletController &wallet = *dialog->wallet();
    EXPECT_EQ(dialog->currentTab(), Tab::Wallet);
    EXPECT_TRUE(wallet.balanceKnown());
    EXPECT_EQ(wallet.balanceText(), toman(1250000));
    EXPECT_TRUE(wallet.showsSyncPanel());
    ASSERT_EQ(wallet.rows().size(), 3);
    const auto first = wallet.rows().first().value<WalletTransactionRow>();
    EXPECT_EQ(first.tone, ColorRole::Primary);
    EXPECT_EQ(first.amountText, "- " + toman(299000));
    EXPECT_TRUE(toasts.isEmpty());

    // Back on the tab the kept data shows at once; the refresh asks again.
    dialog->changeTab(Tab::Members);
    dialog->changeTab(Tab::Wallet);
    EXPECT_EQ(server->callCount(balancePath()), 1);
    wallet.refresh();
    EXPECT_TRUE(wallet.refreshing());
    ASSERT_TRUE(waitFor([&] { return !wallet.refreshing(); }));
    EXPECT_EQ(server->callCount(balancePath()), 2);
    // A plan change makes the kept data stale: the next visit loads.
    EXPECT_TRUE(wallet.isLoaded());
    wallet.markStale();
    EXPECT_FALSE(wallet.isLoaded());
    dialog->changeTab(Tab::Members);
    dialog->changeTab(Tab::Wallet);
    ASSERT_TRUE(waitFor([&] { return !wallet.loading(); }));
    EXPECT_TRUE(wallet.isLoaded());
}

TEST_F(WalletTest, HistoryRowsShowKindSignAmountsDateAndInvoice)
{
    const QDateTime now = QDateTime::currentDateTime();
    const auto row = [&](const char *json) {
        return WorkspaceWalletController::rowFor(
            WalletTransaction::fromJson(QJsonDocument::fromJson(json).object()), billing(), now);
    };
    const WalletTransactionRow debit = row(
        R"({"id": "a", "kind": "ai_overage", "direction": "debit", "amount": 50000,
            "balance_after": 250000, "description": "AI", "factor_id": "F-9"})");
    EXPECT_EQ(debit.tone, ColorRole::Info);
    EXPECT_FALSE(debit.isCredit);
    EXPECT_EQ(debit.amountText, "- " + toman(50000));
    EXPECT_EQ(debit.balanceAfterText,
              translations.translate("workspace.wallet_tab.balance_after_prefix", {toman(250000)}));
    EXPECT_EQ(debit.invoiceText,
              translations.translate("workspace.wallet_tab.ledgora_invoice_prefix",
                                     {isolatedText(QStringLiteral("F-9"))}));
    EXPECT_EQ(debit.dateText, translations.translate("workspace.wallet_tab.unknown_date"));

    const WalletTransactionRow credit =
        row(R"({"id": "b", "amount": 1000, "created_at": "2024-05-01T09:30:00Z"})");
    EXPECT_EQ(credit.tone, ColorRole::Success);
    EXPECT_EQ(credit.title, translations.translate("workspace.wallet_tab.tx_credit_default"));
    EXPECT_TRUE(credit.amountText.startsWith("+ "));
    EXPECT_TRUE(credit.invoiceText.isEmpty());
    EXPECT_TRUE(credit.dateText.contains(QStringLiteral(" • "))) << credit.dateText.toStdString();

    const WalletTransactionRow refund =
        row(R"({"id": "c", "kind": "refund", "direction": "debit"})");
    EXPECT_EQ(refund.tone, ColorRole::Neutral);
    EXPECT_EQ(refund.icon, "assets/icons/common/setting_outline.svg");
    EXPECT_EQ(refund.title, translations.translate("workspace.wallet_tab.tx_debit_default"));
}

TEST_F(WalletTest, ABalanceThatCannotBeReadShowsTheLoadErrorNeverZero)
{
    failNext(balancePath(), 500, R"({"error": "Exception: ledger down"})");
    auto dialog = openWallet();
    WorkspaceWalletController &wallet = *dialog->wallet();
    const QString error =
        translations.translate("workspace.wallet_tab.load_error", {QStringLiteral("ledger down")});
    EXPECT_FALSE(wallet.balanceKnown());
    EXPECT_EQ(wallet.balanceText(), error);
    EXPECT_FALSE(wallet.balanceText().contains(TomanAmount::shown(0, translations.language())));
    EXPECT_EQ(toasts, QStringList({QString::number(ColorRole::Error) + QLatin1Char(' ') + error}));
    // The next load that succeeds replaces the error.
    wallet.refresh();
    ASSERT_TRUE(waitFor([&] { return wallet.balanceKnown(); }));
    EXPECT_EQ(wallet.balanceText(), toman(1250000));
}

TEST_F(WalletTest, AnEmptyHistoryOfflineShowsTheOfflineStateWhoseRetryReloads)
{
    const QString history = QStringLiteral("businesses/%1/ledgora/wallet/history/").arg(own());
    server->script(history, {200, R"({"history": []})", 0, false, "application/json", 2});
    shell.setOffline(true);
    auto dialog = openWallet();
    WorkspaceWalletController &wallet = *dialog->wallet();
    EXPECT_TRUE(wallet.rows().isEmpty());
    EXPECT_TRUE(wallet.showsOffline());
    // Back online the empty texts stand in; history rows never give way to the offline state.
    shell.setOffline(false);
    EXPECT_FALSE(wallet.showsOffline());
    shell.setOffline(true);
    wallet.refresh();
    ASSERT_TRUE(waitFor([&] { return !wallet.refreshing(); }));
    EXPECT_EQ(server->callCount(history), 2);
    wallet.refresh();
    ASSERT_TRUE(waitFor([&] { return !wallet.refreshing() && !wallet.rows().isEmpty(); }));
    EXPECT_FALSE(wallet.showsOffline());
}

TEST_F(WalletTest, AnOlderAnswerNeverOverwritesANewerOne)
{
    // The first load's balance arrives late and says 1; the refresh started after it answers
    // first with the real balance.
    server->script(balancePath(), {200, R"({"balance": 1})", 400});
    shell.setCurrent(serverWorkspace(own()));
    WorkspaceManagementController dialog(billing(), Tab::Wallet);
    dialog.wallet()->refresh();
    ASSERT_TRUE(waitFor([&] { return dialog.wallet()->balanceKnown(); }));
    ASSERT_TRUE(waitFor([&] { return server->callCount(balancePath()) == 2; }));
    // Well past the late answer.
    QTest::qWait(1200);
    EXPECT_EQ(dialog.wallet()->balanceText(), toman(1250000));
    EXPECT_FALSE(dialog.wallet()->loading());
    EXPECT_FALSE(dialog.wallet()->refreshing());
}

// The shell moves to another workspace while the wallet tab is open: the wallet kept for the
// one before goes at once, its load still under way is dropped, and the new one's loads.
TEST_F(WalletTest, AnotherWorkspaceNeverShowsTheWalletOfTheOneBefore)
{
    auto dialog = openWallet();
    WorkspaceWalletController &wallet = *dialog->wallet();
    ASSERT_TRUE(wallet.balanceKnown());
    server->script(balancePath(), {200, R"({"balance": 1})", 400});
    wallet.refresh();

    shell.setCurrent(serverWorkspace(memberOf()));
    EXPECT_FALSE(wallet.balanceKnown());
    EXPECT_TRUE(wallet.rows().isEmpty());
    EXPECT_FALSE(wallet.isLoaded());
    ASSERT_TRUE(waitFor([&] { return !wallet.loading() && !wallet.refreshing(); }));
    EXPECT_TRUE(sent().contains(
        QStringLiteral("GET businesses/%1/ledgora/wallet/balance/").arg(memberOf())));
    const QString shown = wallet.balanceText();
    // Well past the late answer of the workspace before.
    QTest::qWait(700);
    EXPECT_EQ(wallet.balanceText(), shown);
    EXPECT_NE(wallet.balanceText(), toman(1));
}

TEST_F(WalletTest, TopUpSendsOnlyAValidAmountAndOpensOnlyASafePaymentPage)
{
    auto dialog = openWallet();
    WalletTopUpForm *form = dialog->newTopUp(own(), false, &owner);
    EXPECT_EQ(form->amountText()->text(), "250,000");
    const QString chargePath = QStringLiteral("businesses/%1/ledgora/wallet/charge/").arg(own());

    // Too little, nothing, or an overflowing number: a warning and no request.
    for (const char16_t *typed : {u"999", u"", u"abc", u"99999999999999999999999"}) {
        toasts.clear();
        form->amountText()->setText(QString::fromUtf16(typed));
        runTask(form->send());
        EXPECT_EQ(toasts, QStringList({toast(ColorRole::Warning,
                                             "workspace.wallet_tab.min_amount_warning")}));
    }
    EXPECT_EQ(server->callCount(chargePath), 0);

    // A chip writes its grouped amount into the field and is the one selected.
    form->choosePreset(1000000);
    EXPECT_EQ(form->amountText()->text(), "1,000,000");
    int selected = 0;
    for (const QVariant &preset : form->presets())
        selected += preset.toMap().value("selected").toBool();
    EXPECT_EQ(selected, 1);

    // Persian digits are an amount; the page opens and the verify dialog is asked for.
    QSignalSpy closed(form, &WalletTopUpForm::closeRequested);
    QSignalSpy verify(dialog.get(), &WorkspaceManagementController::paymentVerifyRequested);
    toasts.clear();
    form->amountText()->setText(QStringLiteral("۱۲۳۴"));
    runTask(form->send());
    EXPECT_EQ(lastBody().value("amount").toInteger(), 1234);
    ASSERT_EQ(verify.size(), 1);
    const QString chargeId = verify.first().at(0).toString();
    EXPECT_EQ(opened, QStringList({server->baseAddress() + "/pay/" + chargeId + "/"}));
    EXPECT_EQ(closed.size(), 1);
    EXPECT_TRUE(toasts.isEmpty());

    // An address that is not https (nor loopback http) is refused with the error toast.
    for (const char *address : {"http://pay.example/c9", "file:///tmp/pay.html", ""}) {
        opened.clear();
        toasts.clear();
        server->script(chargePath,
                       {201, QStringLiteral(R"({"charge": {"id": "c9", "payment_url": "%1"}})")
                                 .arg(QLatin1String(address))
                                 .toUtf8()});
        WalletTopUpForm *other = dialog->newTopUp(own(), false, &owner);
        runTask(other->send());
        EXPECT_TRUE(opened.isEmpty()) << address;
        EXPECT_EQ(toasts, QStringList({toast(ColorRole::Error,
                                             "workspace.wallet_tab.payment_address_refused")}));
    }

    // A charge the server refuses keeps the dialog open with its message.
    toasts.clear();
    failNext(chargePath, 400, R"({"error": "Exception: درگاه در دسترس نیست"})");
    WalletTopUpForm *refused = dialog->newTopUp(own(), false, &owner);
    runTask(refused->send());
    EXPECT_FALSE(refused->submitting());
    EXPECT_EQ(toasts,
              QStringList({QString::number(ColorRole::Error) + QLatin1Char(' ') +
                           translations.translate("workspace.wallet_tab.create_charge_error",
                                                  {QStringLiteral("درگاه در دسترس نیست")})}));
}

TEST_F(WalletTest, ThePaymentCheckAnswersPendingCancelledAndPaid)
{
    auto dialog = openWallet();
    QSignalSpy verify(dialog.get(), &WorkspaceManagementController::paymentVerifyRequested);
    const auto charge = [&]() {
        WalletTopUpForm *form = dialog->newTopUp(own(), false, &owner);
        form->amountText()->setText(QStringLiteral("500,000"));
        runTask(form->send());
        return verify.takeLast().at(0).toString();
    };

    struct Case
    {
        const char *result;
        int tone;
        const char *key;
        bool closes;
    } cases[] = {
        {"pending", ColorRole::Warning, "workspace.wallet_tab.payment_not_finalized", false},
        {"cancelled", ColorRole::Error, "workspace.wallet_tab.payment_failed", false},
        {"failed", ColorRole::Error, "workspace.wallet_tab.payment_failed", false},
        {"paid", ColorRole::Success, "workspace.wallet_tab.payment_success", true},
    };
    for (const Case &c : cases) {
        const QString id = charge();
        payOnPage(opened.last(), c.result);
        WalletPaymentVerifyForm *form = dialog->newPaymentVerify(id, own(), false, &owner);
        QSignalSpy closed(form, &WalletPaymentVerifyForm::closeRequested);
        toasts.clear();
        runTask(form->check());
        EXPECT_EQ(toasts, QStringList({toast(c.tone, c.key)})) << c.result;
        EXPECT_EQ(closed.size(), c.closes ? 1 : 0) << c.result;
        EXPECT_FALSE(form->verifying());
    }
    // The paid top-up reloads the wallet tab.
    ASSERT_TRUE(waitFor([&] { return dialog->wallet()->balanceText() == toman(1750000); }));

    // An unknown charge: the lookup's failure, and the dialog stays.
    WalletPaymentVerifyForm *unknown = dialog->newPaymentVerify("nope", own(), false, &owner);
    QSignalSpy closed(unknown, &WalletPaymentVerifyForm::closeRequested);
    toasts.clear();
    runTask(unknown->check());
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_TRUE(toasts[0].startsWith(QString::number(ColorRole::Error)));
    EXPECT_EQ(closed.size(), 0);
}

TEST_F(WalletTest, AnswersAfterTheDialogClosedChangeNothing)
{
    server->script(balancePath(), {200, R"({"balance": 5})", 200});
    shell.setCurrent(serverWorkspace(own()));
    auto dialog = std::make_unique<WorkspaceManagementController>(billing(), Tab::Wallet);
    dialog->close();
    QTest::qWait(400);
    EXPECT_TRUE(dialog->wallet()->loading());
    EXPECT_TRUE(toasts.isEmpty());
    dialog.reset();
    QTest::qWait(50);
}

// The server's words on a history row and a workspace card (a description, an invoice number,
// a workspace's name and plan) come isolated, so that an override in one cannot reorder the
// row's or the card's own words around it.
TEST_F(WalletTest, ServerTextsOnRowsAndCardsAreIsolated)
{
    const QString hostile = hostileBidiText();
    WalletTransaction transaction;
    transaction.description = hostile;
    transaction.factorId = hostile;
    const WalletTransactionRow row =
        WorkspaceWalletController::rowFor(transaction, billing(), QDateTime::currentDateTime());
    WorkspaceModel workspace = serverWorkspace(own());
    workspace.name = hostile;
    workspace.plan = hostile;
    const WorkspaceCardItem card = WorkspaceCardItem::of(workspace);

    const struct
    {
        const char *where;
        QString shown;
        bool whole; // the text is the isolate itself, not a sentence around it
    } cases[] = {
        {"history row title", row.title, true},
        {"invoice line", row.invoiceText, false},
        {"card name", card.name, true},
        {"card plan", card.planText, true},
    };
    for (const auto &c : cases) {
        EXPECT_TRUE(bidiContained(c.shown)) << c.where;
        EXPECT_TRUE(c.shown.contains(QStringLiteral("[U+202E]gpj.exe"))) << c.where;
        if (c.whole) {
            EXPECT_TRUE(firstStrongIsolated(c.shown)) << c.where;
        }
    }
    EXPECT_EQ(row.invoiceText, translations.translate("workspace.wallet_tab.ledgora_invoice_prefix",
                                                      {isolatedText(hostile)}));
}

} // namespace
