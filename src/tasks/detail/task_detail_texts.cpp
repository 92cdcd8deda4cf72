#include "task_detail_texts.h"

#include "core/locale/date_formatting.h"
#include "core/locale/persian_digits.h"
#include "core/network/api_error.h"
#include "core/network/api_exception.h"

#include <QCalendar>
#include <QHash>
#include <QJsonObject>
#include <QUrl>

#include <algorithm>

namespace vesk {

namespace TaskDetailTexts {

QString failureText(std::exception_ptr failure)
{
    QString text;
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &error) {
        text = error.message();
    } catch (const ApiError &error) {
        text = error.message();
    } catch (const std::exception &error) {
        text = QString::fromUtf8(error.what());
    } catch (...) {
        text = QString();
    }
    return text.remove(QStringLiteral("Exception: "));
}

QString taskErrorText(std::exception_ptr failure, const QString &fallback)
{
    const QString text = failureText(failure).trimmed();
    return text.isEmpty() ? fallback : text;
}

bool isGone(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError &error) {
        return error.status() == 404 || error.status() == 410;
    } catch (...) {
        return false;
    }
}

bool isForbidden(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError &error) {
        return error.status() == 403;
    } catch (...) {
        return false;
    }
}

bool isImage(const TaskAttachment &attachment)
{
    if (attachment.mimeType.startsWith(QLatin1String("image/")))
        return true;
    const QString &name = attachment.fileName;
    for (const char *extension : {".png", ".jpg", ".jpeg", ".webp"})
        if (name.endsWith(QLatin1String(extension)))
            return true;
    return false;
}

ChatAttachmentModel toChatAttachment(const QString &taskId, const TaskAttachment &attachment)
{
    const qsizetype dot = attachment.fileName.lastIndexOf(QLatin1Char('.'));
    const QString extension =
        (QLatin1Char('.') + (dot < 0 ? attachment.fileName : attachment.fileName.mid(dot + 1)))
            .toLower();
    const auto among = [&extension](std::initializer_list<const char *> list) {
        return std::any_of(list.begin(), list.end(),
                           [&extension](const char *e) { return extension == QLatin1String(e); });
    };
    ChatAttachmentKindModel kind = ChatAttachmentKindModel::file;
    if (isImage(attachment))
        kind = ChatAttachmentKindModel::image;
    else if (attachment.mimeType.startsWith(QLatin1String("video/")) ||
             among({".mp4", ".mov", ".webm", ".mkv"}))
        kind = ChatAttachmentKindModel::video;
    else if (attachment.mimeType.startsWith(QLatin1String("audio/")) ||
             among({".mp3", ".wav", ".m4a", ".ogg", ".flac"}))
        kind = ChatAttachmentKindModel::audio;

    ChatAttachmentModel chat;
    chat.id = QStringLiteral("task_") + taskId + QLatin1Char('_') + attachment.id;
    chat.fileUrl = attachment.fileUrl;
    chat.kind = kind;
    chat.fileName = displayFileName(attachment.fileName);
    chat.fileSize = attachment.fileSize;
    chat.mimeType = attachment.mimeType;
    return chat;
}

QList<ChatMessageModel> taskCommentMessages(const TaskItem &task, const QString &userFallback)
{
    QList<ChatMessageModel> messages;
    if (!task.comments)
        return messages;
    qint64 seq = 0;
    for (const TaskComment &comment : *task.comments) {
        ChatMessageModel message;
        message.id = comment.id;
        message.roomId = QStringLiteral("task_") + task.id;
        message.seq = seq++;
        if (comment.author) {
            const TaskUser &author = *comment.author;
            ChatUserModel sender;
            sender.id = author.id;
            sender.name = author.name;
            sender.displayNameText = author.displayName;
            if (author.avatarUrl && !author.avatarUrl->isEmpty())
                sender.avatar = *author.avatarUrl;
            else if (author.avatar && !author.avatar->isEmpty())
                sender.avatar = *author.avatar;
            message.sender = sender;
        }
        message.messageType = ChatMessageTypeModel::text;
        message.status = ChatMessageStatusModel::sent;
        message.body = comment.body;
        if (comment.replyTo) {
            message.replyToId = comment.replyTo->id;
            message.replyPreview = comment.replyTo->body;
        }
        QJsonObject metadata{{QStringLiteral("can_delete"), comment.canDelete},
                             {QStringLiteral("timestamp_missing"), !comment.createdAt}};
        if (comment.replyTo && comment.replyTo->author)
            metadata.insert(QStringLiteral("reply_sender_name"),
                            comment.replyTo->author->displayLabel(userFallback));
        message.metadata = metadata;
        message.createdAt = comment.createdAt ? comment.createdAt->toDateTime()
                                              : QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
        for (const TaskAttachment &attachment : comment.attachments)
            message.attachments.append(toChatAttachment(task.id, attachment));
        messages.append(message);
    }
    return messages;
}

QString attachmentKey(const TaskAttachment &attachment)
{
    if (attachment.fileUrl.isEmpty())
        return attachment.id;
    const QUrl url(attachment.fileUrl);
    if (!url.isValid())
        return attachment.fileUrl;
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

QList<TaskFileGroup> taskFileGroups(const TaskItem &task)
{
    QSet<QString> seen;
    const auto fresh = [&seen](const TaskAttachment &file) {
        const QString key = attachmentKey(file);
        if (seen.contains(key))
            return false;
        seen.insert(key);
        return true;
    };

    QList<TaskFileGroup> commentGroups;
    for (const TaskComment &comment : task.comments.value_or(QList<TaskComment>())) {
        TaskFileGroup group{.sender = comment.author, .time = comment.createdAt};
        for (const TaskAttachment &file : comment.attachments)
            if (fresh(file))
                group.files.append(file);
        if (!group.files.isEmpty())
            commentGroups.append(group);
    }

    QList<TaskFileGroup> taskGroups;
    QHash<QString, qsizetype> groupOfKey;
    for (const TaskAttachment &file : task.attachments.value_or(QList<TaskAttachment>())) {
        if (!fresh(file))
            continue;
        QString day;
        if (file.createdAt) {
            const QDate local = file.createdAt->toDateTime().toLocalTime().date();
            day = QStringLiteral("%1-%2-%3").arg(local.year()).arg(local.month()).arg(local.day());
        }
        const QString key =
            (file.uploadedBy ? file.uploadedBy->id : QString()) + QLatin1Char(':') + day;
        auto at = groupOfKey.constFind(key);
        if (at == groupOfKey.constEnd()) {
            groupOfKey.insert(key, taskGroups.size());
            taskGroups.append(TaskFileGroup{.files = {file},
                                            .sender = file.uploadedBy,
                                            .time = file.createdAt,
                                            .isTaskAttachment = true});
            continue;
        }
        TaskFileGroup &group = taskGroups[*at];
        group.files.append(file);
        if (file.createdAt &&
            (!group.time || file.createdAt->toDateTime() > group.time->toDateTime()))
            group.time = file.createdAt;
    }
    return taskGroups + commentGroups;
}

QList<TaskFileGroup> sortedFileGroups(const TaskItem &task)
{
    const QDateTime epoch(QDate(1970, 1, 1), QTime(0, 0));
    const auto dateOf = [&epoch](const TaskFileGroup &group) {
        std::optional<QDateTime> latest;
        for (const TaskAttachment &file : group.files)
            if (file.createdAt && (!latest || file.createdAt->toDateTime() > *latest))
                latest = file.createdAt->toDateTime();
        if (latest)
            return *latest;
        return group.time ? group.time->toDateTime() : epoch;
    };
    QList<TaskFileGroup> groups = taskFileGroups(task);
    std::stable_sort(groups.begin(), groups.end(),
                     [&dateOf](const TaskFileGroup &a, const TaskFileGroup &b) {
                         return dateOf(a) > dateOf(b);
                     });
    return groups;
}

QString formatTaskCreatedDate(const std::optional<QDateTime> &date)
{
    if (!date || !date->isValid())
        return QStringLiteral("-");
    static const QStringList months{
        QStringLiteral("فروردین"), QStringLiteral("اردیبهشت"), QStringLiteral("خرداد"),
        QStringLiteral("تیر"),     QStringLiteral("مرداد"),    QStringLiteral("شهریور"),
        QStringLiteral("مهر"),     QStringLiteral("آبان"),     QStringLiteral("آذر"),
        QStringLiteral("دی"),      QStringLiteral("بهمن"),     QStringLiteral("اسفند")};
    // Monday first, as Qt counts the days of the week.
    static const QStringList weekdays{QStringLiteral("دوشنبه"),   QStringLiteral("سه\u200Cشنبه"),
                                      QStringLiteral("چهارشنبه"), QStringLiteral("پنج\u200Cشنبه"),
                                      QStringLiteral("جمعه"),     QStringLiteral("شنبه"),
                                      QStringLiteral("یکشنبه")};
    const QDate day = date->date();
    const QCalendar jalali(QCalendar::System::Jalali);
    const QCalendar::YearMonthDay parts = jalali.partsFromDate(day);
    const QString month =
        parts.month >= 1 && parts.month <= 12 ? months.at(parts.month - 1) : QString();
    const QString text = weekdays.at(day.dayOfWeek() - 1) + QLatin1Char(' ') +
                         toPersianDigits(QString::number(parts.day)) + QLatin1Char(' ') + month;
    return text.trimmed();
}

QString formatTaskDueDate(const std::optional<QString> &dueDate, QDate today,
                          const std::function<QString(const QString &)> &translate)
{
    const QDate day = dueDate ? QDate::fromString(dueDate->left(10), Qt::ISODate) : QDate();
    if (!day.isValid())
        return translate(QStringLiteral("tasks.not_recorded"));
    if (day == today)
        return translate(QStringLiteral("tasks.today"));
    if (day == today.addDays(-1))
        return translate(QStringLiteral("tasks.yesterday"));
    if (day == today.addDays(1))
        return translate(QStringLiteral("tasks.tomorrow"));
    return formatAppDate(
        QDateTime(day, QTime(0, 0)),
        AppDateFormat{.language = QStringLiteral("fa"), .calendar = AppCalendarSystem::shamsi},
        today);
}

} // namespace TaskDetailTexts

} // namespace vesk
