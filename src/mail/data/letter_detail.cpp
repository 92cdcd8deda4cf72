/*
 * Builds a letter's detail from JSON: the letter itself, plus a thread that contains it once,
 * without repeated ids, in order of sending time.
 */
#include "letter_detail.h"

#include "mail_fields.h"

#include <QHash>

#include <algorithm>

namespace vesk {

LetterDetail LetterDetail::fromJson(const QJsonObject &json)
{
    LetterDetail detail;
    detail.letter = LetterRecord::fromJson(MailFields::object(json, QStringLiteral("letter")));

    QList<LetterRecord> records{detail.letter};
    QHash<QString, qsizetype> placeOf{{detail.letter.id, 0}};
    const QJsonValue thread = json.value(QLatin1String("thread"));
    if (thread.isArray()) {
        for (const QJsonValue &item : thread.toArray()) {
            if (!item.isObject())
                continue;
            LetterRecord record = LetterRecord::fromJson(item.toObject());
            // The opened letter is already at index 0, so its copy in the thread is dropped and
            // the record from "letter" wins.
            if (record.id.isEmpty() || record.id == detail.letter.id)
                continue;
            const auto known = placeOf.constFind(record.id);
            if (known != placeOf.constEnd()) {
                // A repeated id overwrites the earlier record in its place: A, B, A' becomes A',
                // B.
                records[*known] = std::move(record);
            } else {
                placeOf.insert(record.id, records.size());
                records.append(std::move(record));
            }
        }
    }

    // Letters without a sending time count as 1970, ahead of later dated ones.
    const QDateTime epoch(QDate(1970, 1, 1), QTime(0, 0), Qt::LocalTime);
    const auto timeOf = [&epoch](const LetterRecord &record) {
        return record.sentAt ? *record.sentAt : epoch;
    };
    // Must be stable: letters with equal times, undated ones included, keep the order they were
    // collected in.
    std::stable_sort(
        records.begin(), records.end(),
        [&timeOf](const LetterRecord &a, const LetterRecord &b) { return timeOf(a) < timeOf(b); });
    detail.thread = std::move(records);
    return detail;
}

} // namespace vesk
