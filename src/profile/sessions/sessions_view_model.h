#pragma once

#include "core/auth/device_session.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace vesk {

class AuthRepository;
class TranslationService;

struct SessionsState
{
    QList<DeviceSession> sessions{};
    bool isLoading = false;
    bool hasLoaded = false;
    std::optional<QString> errorMessage{};

    // clearError wins over a message given in the same call.
    SessionsState copyWith(std::optional<QList<DeviceSession>> sessions = std::nullopt,
                           std::optional<bool> isLoading = std::nullopt,
                           std::optional<bool> hasLoaded = std::nullopt,
                           std::optional<QString> errorMessage = std::nullopt,
                           bool clearError = false) const;
};

// The devices signed in to the account, for the window's sessions tab: loaded once and kept,
// reloaded on demand; one session or all the others ended on the server. A removal that runs
// marks its rows busy, and a second request for the same rows is not sent.
class SessionsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by ProfileScreens")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool hasLoaded READ hasLoaded NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    // The error view stands in for the list: a failed load with nothing to show, whether or
    // not an earlier load succeeded (a list that came back empty, then a failure).
    Q_PROPERTY(bool showsError READ showsError NOTIFY changed)
    // What the tab draws: "title", "detail" (the subtitle and address line), "icon"; the other
    // rows add "id", "lastActive" (the whole second line) and "busy".
    Q_PROPERTY(QVariantMap current READ current NOTIFY changed)
    Q_PROPERTY(QVariantList others READ others NOTIFY changed)
    Q_PROPERTY(bool isEndingOthers READ isEndingOthers NOTIFY changed)

public:
    SessionsViewModel(AuthRepository &repository, const TranslationService &translations,
                      QObject *parent = nullptr);

    const SessionsState &state() const { return state_; }
    bool isLoading() const { return state_.isLoading; }
    bool hasLoaded() const { return state_.hasLoaded; }
    QString errorMessage() const { return state_.errorMessage.value_or(QString()); }
    bool hasError() const { return state_.errorMessage.has_value(); }
    bool showsError() const { return hasError() && state_.sessions.isEmpty(); }
    QVariantMap current() const;
    QVariantList others() const;
    bool isEndingOthers() const { return endingOthers_; }
    bool isRemoving(const QString &sessionId) const { return removing_.contains(sessionId); }

    // The clock the "last active" texts read; local time.
    void setClock(std::function<QDateTime()> now) { now_ = std::move(now); }

    // Does nothing once loaded unless forced; a failure becomes errorMessage, never thrown.
    QCoro::Task<> loadSessions(bool force = false);
    // The user signed out: the list of the account's devices is forgotten.
    void endSession();
    // Ends one session; a failure reaches the caller and the list stays as it was. Nothing is
    // sent while that session's removal already runs.
    QCoro::Task<> terminateSession(QString sessionId);
    // Ends, one after the other, every session the tab lists as other, never the one it shows
    // as this device's; stops at the first failure, which reaches the caller.
    QCoro::Task<> terminateOtherSessions();

    // For the tab: the same operations, reporting through signals.
    Q_INVOKABLE void load(bool force = false);
    Q_INVOKABLE void terminate(const QString &sessionId);
    Q_INVOKABLE void terminateOthers();

Q_SIGNALS:
    void changed();
    void sessionTerminated();
    void otherSessionsTerminated();
    void terminateFailed(const QString &message);

private:
    void setState(SessionsState state);
    QString failureText(std::exception_ptr error) const;

    AuthRepository &repository_;
    const TranslationService &translations_;
    std::function<QDateTime()> now_ = [] { return QDateTime::currentDateTime(); };
    SessionsState state_;
    QSet<QString> removing_;
    bool endingOthers_ = false;
};

} // namespace vesk
