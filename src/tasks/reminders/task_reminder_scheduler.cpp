/*
 * Writes each reminder to the local cache first and only then turns to the notifications, so a
 * failed set-up still leaves an entry that rearm() can pick up. schedule() changes one task's
 * entry and its notification; rearm() walks a whole group. Both derive the identifier from user,
 * workspace and task, which is how a later call reaches an earlier notification. Both pass the
 * caller's session on, because it can end during a wait.
 */
#include "task_reminder_scheduler.h"

#include "core/storage/local_cache_service.h"
#include "task_reminder_notifications.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <exception>

namespace vesk {

namespace TaskReminders {

namespace {

// A JSON string literal, quotes included.
QString jsonText(const QString &text)
{
    // A JSON document holds an array or an object, not a bare string, so the text goes through a
    // one-element array whose brackets are then cut off: abc becomes ["abc"], then "abc". The
    // compact form matters, since indentation would leave white space around the literal.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

} // namespace

QString groupKey(const QString &userId, const QString &workspaceId)
{
    return QStringLiteral("task_reminders_") + userId + QLatin1Char('_') + workspaceId;
}

QString reminderKey(const QString &userId, const QString &workspaceId, const QString &taskId)
{
    return QStringLiteral("task_reminder_") + userId + QLatin1Char('_') + workspaceId +
           QLatin1Char('_') + taskId;
}

int notificationId(const QString &userId, const QString &workspaceId, const QString &taskId)
{
    quint32 hash = 0x811c9dc5u;
    for (const QChar unit : reminderKey(userId, workspaceId, taskId)) {
        hash ^= unit.unicode();
        hash *= 16777619u;
    }
    // Clearing the top bit keeps the number from turning negative: 0x811c9dc5 would become
    // 0x011c9dc5, which is 18652613.
    return int(hash & 0x7fffffffu);
}

QString payload(const QString &taskId, const QString &workspaceId)
{
    // Written by hand: the keys keep this order.
    return QStringLiteral("{\"source\":\"tasks\",\"taskId\":") + jsonText(taskId) +
           QStringLiteral(",\"workspaceId\":") + jsonText(workspaceId) +
           QStringLiteral(",\"url\":") + jsonText(QStringLiteral("/tasks?task=") + taskId) +
           QLatin1Char('}');
}

std::optional<QDateTime> readStored(LocalCacheService &cache, const QString &userId,
                                    const QString &workspaceId, const QString &taskId)
{
    const QJsonValue entry = cache.loadResource(groupKey(userId, workspaceId)).value(taskId);
    if (!entry.isObject())
        return std::nullopt;
    const QString text = entry.toObject().value(QStringLiteral("date")).toString().trimmed();
    QDateTime date = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!date.isValid())
        date = QDateTime::fromString(text, Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    // schedule() writes local time without an offset, and such text is read as local time; text
    // with an offset is converted, so 07:00Z becomes 09:00 at UTC+2.
    return date.toLocalTime();
}

} // namespace TaskReminders

TaskReminderScheduler::TaskReminderScheduler(LocalCacheService &cache,
                                             TaskReminderNotifications &notifications,
                                             std::function<QDateTime()> now)
    : cache_(cache), notifications_(notifications), now_(std::move(now))
{
    // Calling an empty std::function would throw, so the default is filled in here.
    if (!now_)
        now_ = [] { return QDateTime::currentDateTime(); };
}

quint64 TaskReminderScheduler::session() const
{
    return notifications_.session();
}

// The parameters are taken by value because the coroutine still uses them after its waits, when a
// caller's temporaries may be gone.
QCoro::Task<bool> TaskReminderScheduler::schedule(std::optional<QDateTime> reminder,
                                                  QString notificationTitle, QString taskId,
                                                  QString taskTitle, QString userId,
                                                  QString workspaceId, quint64 session)
{
    if (session != notifications_.session())
        co_return true;
    const QString key = TaskReminders::groupKey(userId, workspaceId);
    // No wait lies between this load and the save below, so another coroutine on the same thread
    // cannot slip in and have its entry overwritten.
    QJsonObject store = cache_.loadResource(key);
    if (reminder)
        store.insert(taskId, QJsonObject{{QStringLiteral("date"),
                                          reminder->toLocalTime().toString(Qt::ISODateWithMs)},
                                         {QStringLiteral("title"), taskTitle}});
    else
        store.remove(taskId);
    cache_.saveResource(key, store);

    const int id = TaskReminders::notificationId(userId, workspaceId, taskId);
    QString failure;
    try {
        const bool ready = co_await notifications_.ensureInitialized();
        if (!ready)
            throw std::runtime_error("the notification facility is not initialised");
        co_await notifications_.cancel(id);
        // The clock is read after the waits, so a reminder that fell due meanwhile stays stored
        // but is not armed; one exactly equal to the present counts as past.
        if (reminder && *reminder > now_())
            co_await notifications_.schedule(id, reminder->toLocalTime(), notificationTitle,
                                             taskTitle, TaskReminders::payload(taskId, workspaceId),
                                             session);
        co_return true;
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = QStringLiteral("unknown failure");
    }
    QTextStream(stderr) << "Task reminder scheduling failed: " << failure << Qt::endl;
    co_return false;
}

QCoro::Task<int> TaskReminderScheduler::rearm(QString notificationTitle, QString userId,
                                              QString workspaceId, quint64 session)
{
    const QJsonObject store = cache_.loadResource(TaskReminders::groupKey(userId, workspaceId));
    // Declared outside the try so that a failure still answers what was armed before it: if the
    // third of five reminders ahead throws, the result is 2.
    int scheduled = 0;
    QString failure;
    try {
        if (store.isEmpty())
            co_return 0;
        const bool ready = co_await notifications_.ensureInitialized();
        if (!ready)
            throw std::runtime_error("the notification facility is not initialised");
        const QDateTime now = now_();
        for (auto entry = store.constBegin(); entry != store.constEnd(); ++entry) {
            // The date comes from the cache again, not from the copy being walked, so a reminder
            // cleared during an earlier wait gives none and is skipped.
            const std::optional<QDateTime> at =
                TaskReminders::readStored(cache_, userId, workspaceId, entry.key());
            if (!at || *at <= now)
                continue;
            // The timed notifications return silently for an ended session, so without this check
            // reminders that were not armed would be counted.
            if (session != notifications_.session())
                break;
            const QString title = entry->toObject().value(QStringLiteral("title")).toString();
            co_await notifications_.schedule(
                TaskReminders::notificationId(userId, workspaceId, entry.key()), *at,
                notificationTitle, title, TaskReminders::payload(entry.key(), workspaceId),
                session);
            ++scheduled;
        }
        co_return scheduled;
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = QStringLiteral("unknown failure");
    }
    QTextStream(stderr) << "Task reminder scheduling failed: " << failure << Qt::endl;
    co_return scheduled;
}

} // namespace vesk
