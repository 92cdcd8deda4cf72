/*
 * Holds the device list behind the sessions tab, turns it into QML rows, and runs loads and
 * removals as coroutines against the repository. Views learn of new data through changed(), which
 * follows each update of the state, the busy set or the end-all flag. The coroutines hand removal
 * failures to their caller, while the invokable wrappers turn the outcome into signals. Each
 * coroutine holds a QPointer to the model and tests it after a wait before touching members,
 * because the model can be destroyed while a request is pending.
 */
#include "profile/sessions/sessions_view_model.h"

#include "core/auth/auth_repository.h"
#include "core/i18n/translation_service.h"
#include "core/locale/bidi_text.h"
#include "core/network/error_mapping.h"
#include "profile/sessions/session_display.h"

#include <QCoro/QCoroCore>
#include <QPointer>

namespace vesk {

SessionsState SessionsState::copyWith(std::optional<QList<DeviceSession>> newSessions,
                                      std::optional<bool> newIsLoading,
                                      std::optional<bool> newHasLoaded,
                                      std::optional<QString> newErrorMessage, bool clearError) const
{
    SessionsState next = *this;
    if (newSessions)
        next.sessions = *newSessions;
    if (newIsLoading)
        next.isLoading = *newIsLoading;
    if (newHasLoaded)
        next.hasLoaded = *newHasLoaded;
    if (newErrorMessage)
        next.errorMessage = newErrorMessage;
    // An absent newErrorMessage means keep the old one, so dropping a message needs this separate
    // flag.
    if (clearError)
        next.errorMessage.reset();
    return next;
}

SessionsViewModel::SessionsViewModel(AuthRepository &repository,
                                     const TranslationService &translations, QObject *parent)
    : QObject(parent), repository_(repository), translations_(translations)
{}

void SessionsViewModel::endSession()
{
    // The busy marks go first, because setState emits changed() and views then read the rows and
    // isEndingOthers again.
    removing_.clear();
    endingOthers_ = false;
    setState(SessionsState{});
}

void SessionsViewModel::setState(SessionsState state)
{
    state_ = std::move(state);
    Q_EMIT changed();
}

QString SessionsViewModel::failureText(std::exception_ptr error) const
{
    return mapErrorToMessage(error, translations_);
}

QVariantMap SessionsViewModel::current() const
{
    // With no sessions loaded, splitSessions supplies a placeholder, so the map is filled even
    // before the first load.
    const DeviceSession session = splitSessions(state_.sessions, translations_).current;
    return {{QStringLiteral("title"), isolatedText(sessionTitle(session, translations_))},
            {QStringLiteral("detail"), sessionDetailLine(session, translations_)},
            {QStringLiteral("icon"), sessionDeviceIcon(session)}};
}

QVariantList SessionsViewModel::others() const
{
    QVariantList rows;
    // Read once, so that all rows measure their age against the same moment.
    const QDateTime now = now_();
    // The loop binds to a member of the returned temporary, which keeps the whole split alive
    // until the loop ends.
    for (const DeviceSession &session : splitSessions(state_.sessions, translations_).others) {
        const QString detail = sessionDetailLine(session, translations_);
        const QString lastSeen = lastActiveText(session, now, translations_);
        const QString key = QStringLiteral("user_profile.sessions_tab.last_active");
        const QString active = translations_.translate(key, {lastSeen});
        // An empty detail line drops the bullet too: detail "A" and active "B" give "A • B", an
        // empty detail gives just "B". While endingOthers_ is set every row is busy, whichever
        // session is being removed at that moment.
        rows.append(QVariantMap{
            {QStringLiteral("id"), session.id},
            {QStringLiteral("title"), isolatedText(sessionTitle(session, translations_))},
            {QStringLiteral("subtitle"), isolatedText(sessionSubtitle(session, translations_))},
            {QStringLiteral("ipAddress"), isolatedText(session.ipAddress)},
            {QStringLiteral("detail"), detail},
            {QStringLiteral("lastActive"),
             detail.isEmpty() ? active : detail + QStringLiteral(" • ") + active},
            {QStringLiteral("icon"), sessionDeviceIcon(session)},
            {QStringLiteral("busy"), endingOthers_ || removing_.contains(session.id)}});
    }
    return rows;
}

QCoro::Task<> SessionsViewModel::loadSessions(bool force)
{
    if (state_.hasLoaded && !force)
        co_return;
    // The old sessions stay in the state during a reload, so the tab can keep drawing them while
    // isLoading is true.
    setState(state_.copyWith({}, true, {}, {}, true));
    QPointer<SessionsViewModel> self(this);
    QList<DeviceSession> sessions;
    std::exception_ptr failure;
    try {
        sessions = co_await repository_.getDevices();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        // hasLoaded keeps its value here. After a failed first load it is still false, so the next
        // unforced call tries again; after a failed reload the earlier list stays and showsError
        // is false unless that list is empty.
        setState(state_.copyWith({}, false, {}, failureText(failure)));
        co_return;
    }
    setState(state_.copyWith(sessions, false, true, {}, true));
}

QCoro::Task<> SessionsViewModel::terminateSession(QString sessionId)
{
    if (removing_.contains(sessionId))
        co_return;
    removing_.insert(sessionId);
    Q_EMIT changed();
    QPointer<SessionsViewModel> self(this);
    // The exception is stored rather than left to escape, so the busy mark is removed and
    // changed() emitted before the caller sees the failure.
    std::exception_ptr failure;
    try {
        co_await repository_.removeDevice(sessionId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        removing_.remove(sessionId);
        if (!failure) {
            // Filters the list as it stands after the wait, not a copy from before it, so a reload
            // that finished meanwhile is kept.
            QList<DeviceSession> kept;
            for (const DeviceSession &session : state_.sessions)
                if (session.id != sessionId)
                    kept.append(session);
            state_.sessions = kept;
        }
        Q_EMIT changed();
    }
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> SessionsViewModel::terminateOtherSessions()
{
    if (endingOthers_)
        co_return;
    // The targets are fixed before the first wait. The copy lives in the coroutine, so changes to
    // state_.sessions during the loop don't disturb it.
    const QList<DeviceSession> others = splitSessions(state_.sessions, translations_).others;
    endingOthers_ = true;
    Q_EMIT changed();
    QPointer<SessionsViewModel> self(this);
    QSet<QString> removed;
    std::exception_ptr failure;
    for (const DeviceSession &session : others) {
        try {
            co_await repository_.removeDevice(session.id);
        } catch (...) {
            failure = std::current_exception();
        }
        // Once the model is gone the loop must stop, since the next round would read repository_
        // through it.
        if (failure || !self)
            break;
        removed.insert(session.id);
    }
    if (self) {
        endingOthers_ = false;
        if (!failure) {
            QList<DeviceSession> kept;
            for (const DeviceSession &session : state_.sessions)
                if (!removed.contains(session.id))
                    kept.append(session);
            state_.sessions = kept;
        }
        Q_EMIT changed();
    }
    if (failure)
        std::rethrow_exception(failure);
}

void SessionsViewModel::load(bool force)
{
    QCoro::connect(loadSessions(force), this, [] {});
}

void SessionsViewModel::terminate(const QString &sessionId)
{
    // Tested here as well as in terminateSession: that one returns normally for a duplicate, and
    // the wrapper below would then emit sessionTerminated() while the first request is still
    // running.
    if (removing_.contains(sessionId))
        return;
    // The lambda captures nothing and takes its values as parameters, which are copied into the
    // coroutine. Captures would live in the lambda object, which is gone once terminate() returns.
    auto run = [](QPointer<SessionsViewModel> self, QString id) -> QCoro::Task<> {
        try {
            co_await self->terminateSession(id);
        } catch (...) {
            if (self)
                Q_EMIT self->terminateFailed(self->failureText(std::current_exception()));
            co_return;
        }
        if (self)
            Q_EMIT self->sessionTerminated();
    };
    QCoro::connect(run(QPointer<SessionsViewModel>(this), sessionId), this, [] {});
}

void SessionsViewModel::terminateOthers()
{
    // A second call stops here for the same reason as in terminate(): otherwise it would report
    // success before the running removal has ended.
    if (endingOthers_)
        return;
    auto run = [](QPointer<SessionsViewModel> self) -> QCoro::Task<> {
        try {
            co_await self->terminateOtherSessions();
        } catch (...) {
            if (self)
                Q_EMIT self->terminateFailed(self->failureText(std::current_exception()));
            co_return;
        }
        if (self)
            Q_EMIT self->otherSessionsTerminated();
    };
    QCoro::connect(run(QPointer<SessionsViewModel>(this)), this, [] {});
}

} // namespace vesk
