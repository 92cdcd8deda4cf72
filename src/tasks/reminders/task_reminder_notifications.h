#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

namespace vesk {

// The platform's scheduled notifications as task reminders need them: set-up, cancelling by
// identifier, and a notification at an instant. The desktop layer implements it; tests give
// their own. Failures are thrown.
//
// A session is the time between two sign-outs: a reminder is armed only for the session it
// was asked in, so that a request that waited across a sign-out (a create dialog's follow-up,
// a save) never arms the reminder of one user while another is signed in.
class TaskReminderNotifications
{
public:
    virtual ~TaskReminderNotifications() = default;

    // True once the facility is ready.
    virtual QCoro::Task<bool> ensureInitialized() = 0;
    // The current session; it changes when every reminder ends at a sign-out.
    virtual quint64 session() const = 0;
    // Removes a pending or shown notification with that identifier.
    virtual QCoro::Task<> cancel(int id) = 0;
    // A notification at `at` (a local date and time): `title` its first line, `body` its
    // second, `payload` the text a click is routed by. Nothing is armed when `session` is no
    // longer the current one.
    virtual QCoro::Task<> schedule(int id, QDateTime at, QString title, QString body,
                                   QString payload, quint64 session) = 0;
};

} // namespace vesk
