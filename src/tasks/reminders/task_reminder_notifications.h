#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

namespace vesk {

// The platform's scheduled notifications as task reminders need them: set-up, cancelling by
// identifier, and a notification at an instant. The desktop layer implements it; tests give
// their own. Failures are thrown.
class TaskReminderNotifications
{
public:
    virtual ~TaskReminderNotifications() = default;

    // True once the facility is ready.
    virtual QCoro::Task<bool> ensureInitialized() = 0;
    // Removes a pending or shown notification with that identifier.
    virtual QCoro::Task<> cancel(int id) = 0;
    // A notification at `at` (a local date and time): `title` its first line, `body` its
    // second, `payload` the text a click is routed by.
    virtual QCoro::Task<> schedule(int id, QDateTime at, QString title, QString body,
                                   QString payload) = 0;
};

} // namespace vesk
