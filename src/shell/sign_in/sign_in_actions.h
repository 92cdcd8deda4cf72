#pragma once

#include "core/auth/auth_view_model.h"
#include "core/navigation/app_router.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QVariantList>
#include <QVariantMap>

namespace vesk {

// What the sign-in forms ask of the flow. The forms only forward the user's actions; this
// object normalises what they typed, refuses a second request while one runs, and reports a
// finished sign-in only while the form that started it is still shown (it lives in that form).
class SignInActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *auth READ auth WRITE setAuth NOTIFY authChanged)
    Q_PROPERTY(vesk::AppRouter *router READ router WRITE setRouter NOTIFY routerChanged)
    // The flow's step, by which the page picks the step's form.
    Q_PROPERTY(vesk::AuthFlowStep::AuthFlowStepModel step READ step NOTIFY stepChanged)
    // A valid phone while nothing runs: the phone step's button and Enter send it.
    Q_PROPERTY(bool canSubmitPhone READ canSubmitPhone NOTIFY flowChanged)

public:
    explicit SignInActions(QObject *parent = nullptr);

    QObject *auth() const;
    void setAuth(QObject *auth);
    AppRouter *router() const { return router_; }
    void setRouter(AppRouter *router);
    AuthFlowStepModel step() const;
    bool canSubmitPhone() const;

    Q_INVOKABLE void enterPhone(const QString &text);
    Q_INVOKABLE void enterOtpCode(const QString &text);
    // The code field's edits. Each gives {code, cell}: the code the six cells show and the
    // cell the next keystroke goes into. A code that became full is checked unless it is the
    // one checked last (a keystroke that changes nothing must not ask the server again).
    // `edited` and `cursor` are the hidden input's text and cursor after a keystroke or paste.
    Q_INVOKABLE QVariantMap editCode(const QString &code, const QString &edited, int cursor);
    Q_INVOKABLE QVariantMap eraseCode(const QString &code);

    // Typing into a cell keeps the cells before it, puts the typed digits there and drops
    // the cells after it; a cell past the typed ones counts as the first empty one.
    static QString typeIntoCode(const QString &code, int cell, const QString &typed);
    // The code after the hidden input changed: what was inserted before the cursor is typed
    // into the cell where the insertion began; any other change is taken as it stands.
    static QString codeAfterEdit(const QString &code, const QString &edited, int cursor);
    // The first empty cell, or the first cell of a full code, so that a failed code is
    // retyped from the start without being cleared by hand.
    Q_INVOKABLE static int typingCell(const QString &code);
    // The cell a tap on cell `cell` types into: never past the first empty one.
    Q_INVOKABLE static int tappedCell(const QString &code, int cell);
    // The cell under `x` in a row of cells `cellSize` wide, `spacing` apart, measured from
    // the row's start: a tap in a gap goes to the nearer cell, and one before the first or
    // after the last to that cell.
    Q_INVOKABLE static int cellAt(double x, double cellSize, double spacing);
    // What each of the six cells shows: {digit, focused}, the digit in the language's digits;
    // the typing cell shows the cursor while the code field has the focus.
    Q_INVOKABLE static QVariantList codeCells(const QString &code, int typingCell, bool hasFocus,
                                              const QString &language);
    // The toast text of a new error of the flow: empty when there is none, or when it is the
    // one shown last (a state change that keeps the error must not repeat the toast).
    // Translation keys come back translated.
    QString takeErrorToast(const QString &error);
    // Sends the phone when it is valid and nothing runs; false when it was not sent (an
    // invalid phone is then not entered either, so the flow's error stays).
    Q_INVOKABLE bool submitPhone(const QString &text);
    // Checks the code when nothing runs; `verified` follows a code that signed the user in.
    Q_INVOKABLE bool submitCode(const QString &text);
    // Sends the three trimmed profile values when all are filled and nothing runs; false when
    // nothing was sent. `profileCompleted` follows a saved profile.
    Q_INVOKABLE bool submitProfile(const QString &firstName, const QString &lastName,
                                   const QString &userName);
    Q_INVOKABLE void resend();
    Q_INVOKABLE void editPhone();
    Q_INVOKABLE void signOut();
    // The end of the flow: the history holds only "/ai" and the router goes there.
    Q_INVOKABLE void openAi();

Q_SIGNALS:
    void authChanged();
    void routerChanged();
    void stepChanged();
    void flowChanged();
    // A new error of the flow, as the toast shows it.
    void errorToast(const QString &text);
    void verified();
    void profileCompleted();

private:
    // The sixth digit typed: checks the code unless it is the one checked last.
    bool submitCompletedCode(const QString &code);
    QPointer<AuthViewModel> auth_;
    QPointer<AppRouter> router_;
    QVariantMap takeCode(const QString &code);

    QMetaObject::Connection stateConnection_;
    AuthFlowStepModel step_ = AuthFlowStepModel::phone;
    // The flow's error last seen, so that each error is shown once.
    QString lastError_;
    // The full code sent last; cleared once the code changes, a new code is asked for or the
    // phone is edited.
    QString lastSubmitted_;
};

} // namespace vesk
