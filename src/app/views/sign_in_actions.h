#pragma once

#include "core/app_router.h"
#include "core/auth_view_model.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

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
    // The flow's step as a number (0 phone, 1 code, 2 profile), for the page's step switch.
    Q_PROPERTY(int step READ step NOTIFY stepChanged)

public:
    explicit SignInActions(QObject *parent = nullptr);

    QObject *auth() const;
    void setAuth(QObject *auth);
    AppRouter *router() const { return router_; }
    void setRouter(AppRouter *router);
    int step() const;

    Q_INVOKABLE void enterPhone(const QString &text);
    Q_INVOKABLE void enterOtpCode(const QString &text);
    // Sends the phone when it is valid and nothing runs; false when it was not sent.
    Q_INVOKABLE bool submitPhone(const QString &text);
    // Checks the code when nothing runs; `verified` follows a code that signed the user in.
    Q_INVOKABLE bool submitCode(const QString &text);
    Q_INVOKABLE void resend();
    Q_INVOKABLE void editPhone();
    Q_INVOKABLE void signOut();
    // The end of the flow: the history holds only "/ai" and the router goes there.
    Q_INVOKABLE void openAi();

Q_SIGNALS:
    void authChanged();
    void routerChanged();
    void stepChanged();
    void verified();

private:
    QPointer<AuthViewModel> auth_;
    QPointer<AppRouter> router_;
    QMetaObject::Connection stateConnection_;
    int step_ = 0;
};

} // namespace vesk
