/*
 * Keeps each waiting reminder under its identifier until its instant comes, then moves it to the
 * shown ones. schedule() stores an entry and calls arm(), which either starts the timer or calls
 * fire(); each timeout leads back to arm(). cancel() and cancelAll() clear both maps, and a
 * timeout that still arrives finds no entry and does nothing.
 */
#include "timed_task_reminder_notifications.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace vesk {

TimedTaskReminderNotifications::TimedTaskReminderNotifications(Hooks hooks, QObject *parent)
    : QObject(parent), hooks_(std::move(hooks))
{
    if (!hooks_.now)
        hooks_.now = [] { return QDateTime::currentDateTime(); };
}

TimedTaskReminderNotifications::~TimedTaskReminderNotifications() = default;

QCoro::Task<bool> TimedTaskReminderNotifications::ensureInitialized()
{
    if (!hooks_.ensureReady)
        co_return true;
    co_return co_await hooks_.ensureReady();
}

QCoro::Task<> TimedTaskReminderNotifications::cancel(int id)
{
    pending_.remove(id);
    // A reminder already shown goes from the screen too.
    const QString key = shown_.take(id);
    if (!key.isEmpty() && hooks_.close)
        hooks_.close(key);
    co_return;
}

void TimedTaskReminderNotifications::cancelAll()
{
    ++session_;
    pending_.clear();
    // The map is emptied before the hooks run, so a hook that calls back into this object cannot
    // change the hash being walked.
    const QHash<int, QString> shown = std::exchange(shown_, {});
    if (hooks_.close)
        for (const QString &key : shown)
            hooks_.close(key);
}

QCoro::Task<> TimedTaskReminderNotifications::schedule(int id, QDateTime at, QString title,
                                                       QString body, QString payload,
                                                       quint64 session)
{
    // Asked before a sign-out: the user it was for is gone.
    if (session != session_)
        co_return;
    // For an invalid date msecsTo() gives 0, so without this check arm() would show the reminder
    // at once.
    if (!at.isValid())
        throw std::invalid_argument("the reminder has no valid date and time");
    auto entry = std::make_shared<Pending>();
    entry->at = at;
    entry->title = std::move(title);
    entry->body = std::move(body);
    entry->payload = std::move(payload);
    entry->timer = new QTimer(this);
    entry->timer->setSingleShot(true);
    entry->timer->setTimerType(Qt::PreciseTimer);
    // Only the identifier is captured: holding the entry here would make it keep itself alive
    // through its own timer.
    connect(entry->timer, &QTimer::timeout, this, [this, id] { arm(id); });
    pending_.insert(id, entry);
    arm(id);
    co_return;
}

void TimedTaskReminderNotifications::arm(int id)
{
    const auto found = pending_.constFind(id);
    if (found == pending_.cend())
        return;
    // With 150 s left and the default limit the waits are 60, 60 and 30 s. The lower bound of 1 ms
    // below keeps a zero or negative limit from making the timer spin.
    const qint64 left = hooks_.now().msecsTo((*found)->at);
    if (left <= 0) {
        fire(id);
        return;
    }
    (*found)->timer->start(int(std::min<qint64>(left, std::max(1, hooks_.longestWaitMs))));
}

void TimedTaskReminderNotifications::fire(int id)
{
    // Taken out before it is shown, so the show hook may schedule the same identifier again; the
    // local pointer keeps the texts alive meanwhile.
    const std::shared_ptr<Pending> entry = pending_.take(id);
    if (!entry || !hooks_.show)
        return;
    // The instant is part of the key: the same task reminded again later is a new notification.
    const QString key =
        QStringLiteral("task_reminder_%1_%2").arg(id).arg(entry->at.toMSecsSinceEpoch());
    shown_.insert(id, key);
    hooks_.show(key, entry->title, entry->body, entry->payload);
}

} // namespace vesk
