#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace vesk {

// The readers of mail records never fail: a key that is absent, null or of another kind gives
// the field's default, so that a malformed reply shows empty fields rather than nothing.
namespace MailFields {

// The text form of the value: a number becomes its decimal text, a boolean "true" or
// "false"; absent, null, an object or an array give the empty text.
QString text(const QJsonObject &object, const QString &key);
// The text form, or none when the key is absent or null.
std::optional<QString> optionalText(const QJsonObject &object, const QString &key);
// The text form parsed as a base-10 integer; anything else gives the fallback ("3.5" too).
qint64 whole(const QJsonObject &object, const QString &key, qint64 fallback = 0);
// True only for the JSON boolean true.
bool flag(const QJsonObject &object, const QString &key);
// An ISO 8601 date-time as written (no time-zone conversion); none when unreadable.
std::optional<QDateTime> dateTime(const QJsonObject &object, const QString &key);
// The value when it is an object, else the empty object.
QJsonObject object(const QJsonObject &object, const QString &key);
// Whether the key holds something other than null.
bool present(const QJsonObject &object, const QString &key);

// The objects of an array, in order, each read by `read`; anything but an array gives none.
template <typename Record, typename Read> QList<Record> records(const QJsonValue &value, Read read)
{
    QList<Record> list;
    if (!value.isArray())
        return list;
    for (const QJsonValue &item : value.toArray())
        if (item.isObject())
            list.append(read(item.toObject()));
    return list;
}

} // namespace MailFields

} // namespace vesk
