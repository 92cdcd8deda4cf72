#pragma once

#include "task_reminder_notifications.h"

#include <QHash>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

namespace vesk {

// Task reminders while the program runs: each scheduled reminder waits on a timer and is shown
// through the desktop notifications when its local date and time comes. A wait is never longer
// than a minute before the wall clock is read again, so a changed clock, a time-zone change or
// a sleeping machine moves the reminder to the right instant (a reminder missed during sleep
// shows on waking). The reminders of the signed-in user are armed again at each start from the
// store (TaskReminders::rearm).
class TimedTaskReminderNotifications : public QObject, public TaskReminderNotifications
{
    Q_OBJECT

public:
    struct Hooks
    {
        // Whether the desktop notifications are ready (set up on first use).
        std::function<QCoro::Task<bool>()> ensureReady{};
        // Shows one notification now; `key` tells notifications apart.
        std::function<void(const QString &key, const QString &title, const QString &body,
                           const QString &payload)>
            show{};
        // Takes a shown notification away again, by the key it was shown with.
        std::function<void(const QString &key)> close{};
        // The local wall clock; the system's when not given.
        std::function<QDateTime()> now{};
        // The longest wait before the clock is read again.
        int longestWaitMs = 60 * 1000;
    };

    explicit TimedTaskReminderNotifications(Hooks hooks, QObject *parent = nullptr);
    ~TimedTaskReminderNotifications() override;

    QCoro::Task<bool> ensureInitialized() override;
    quint64 session() const override { return session_; }
    QCoro::Task<> cancel(int id) override;
    QCoro::Task<> schedule(int id, QDateTime at, QString title, QString body, QString payload,
                           quint64 session) override;

    // Every reminder ends, shown or waiting: the user they were armed for signed out. A new
    // session begins, so that a schedule asked in the old one arms nothing.
    void cancelAll();

    bool isPending(int id) const { return pending_.contains(id); }
    // The key of the notification last shown for the identifier, while it may be on screen.
    QString shownKey(int id) const { return shown_.value(id); }
    int pendingCount() const { return int(pending_.size()); }

private:
    struct Pending
    {
        QDateTime at;
        QString title;
        QString body;
        QString payload;
        // Deleted later: the entry may end inside its own timer's signal.
        QTimer *timer = nullptr;
        ~Pending()
        {
            if (timer)
                timer->deleteLater();
        }
    };

    void arm(int id);
    void fire(int id);

    Hooks hooks_;
    QHash<int, std::shared_ptr<Pending>> pending_;
    QHash<int, QString> shown_;
    quint64 session_ = 0;
};

} // namespace vesk
