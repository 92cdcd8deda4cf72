/*
 * Builds the JSON body that creates a task. toJson() settles which keys exist and what they hold,
 * and toBody() walks a fixed list of keys and writes that object out as text. A new key must
 * therefore be added in both places, since one that is not in the list is left out of the text.
 */
#include "task_create_request.h"

#include "task_fields.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace vesk {

QJsonObject TaskCreateRequest::toJson() const
{
    // Unlike the description, the title is sent even when trimming leaves it empty.
    QJsonObject json{{QStringLiteral("title"), title.trimmed()},
                     {QStringLiteral("project_id"), projectId},
                     {QStringLiteral("assignee_ids"), TaskFields::writeTexts(assigneeIds)},
                     {QStringLiteral("priority"), TaskWire::priorityWord(priority)},
                     {QStringLiteral("recurrence_type"), QStringLiteral("none")},
                     {QStringLiteral("recurrence_interval"), 1},
                     {QStringLiteral("recurrence_days_of_week"), QJsonArray()},
                     {QStringLiteral("recurrence_end_type"), QStringLiteral("never")},
                     {QStringLiteral("label_ids"), TaskFields::writeTexts(labelIds)},
                     {QStringLiteral("mentioned_user_ids"), QJsonArray()},
                     {QStringLiteral("sync_to_zendaril"), false}};
    if (columnId && !columnId->isEmpty())
        json.insert(QStringLiteral("column_id"), *columnId);
    const QString trimmedDescription = description.trimmed();
    if (!trimmedDescription.isEmpty())
        json.insert(QStringLiteral("description"), trimmedDescription);
    if (dueDate)
        json.insert(QStringLiteral("due_date"), *dueDate);
    return json;
}

QByteArray TaskCreateRequest::toBody() const
{
    static const char *const order[] = {"title",
                                        "project_id",
                                        "column_id",
                                        "assignee_ids",
                                        "description",
                                        "priority",
                                        "due_date",
                                        "recurrence_type",
                                        "recurrence_interval",
                                        "recurrence_days_of_week",
                                        "recurrence_end_type",
                                        "label_ids",
                                        "mentioned_user_ids",
                                        "sync_to_zendaril"};
    const QJsonObject json = toJson();
    QByteArray body = "{";
    for (const char *key : order) {
        const QJsonValue value = json.value(QLatin1String(key));
        // Optional keys that toJson() left out come back undefined; a null would still be written.
        if (value.isUndefined())
            continue;
        // Size 1 means that only the opening brace is there, so the first pair gets no comma in
        // front.
        if (body.size() > 1)
            body += ',';
        // Each key and value written as a one-entry array, without its brackets.
        const QByteArray pair = QJsonDocument(QJsonArray{QString::fromLatin1(key), value})
                                    .toJson(QJsonDocument::Compact);
        const QByteArray inner = pair.mid(1, pair.size() - 2);
        // The first comma is the one between key and value, because no key in the list contains
        // one; commas inside the value come later and stay. So "recurrence_interval",1 turns into
        // "recurrence_interval":1.
        const qsizetype comma = inner.indexOf(',');
        body += inner.left(comma) + ':' + inner.mid(comma + 1);
    }
    body += '}';
    return body;
}

} // namespace vesk
