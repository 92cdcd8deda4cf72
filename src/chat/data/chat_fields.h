#pragma once

#include "core/records/json_fields.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <initializer_list>
#include <optional>

namespace vesk {

// The reading conventions every chat record shares. Texts are lenient (a number arrives as
// its decimal text); integers, booleans, nested objects and lists are strict and throw
// JsonTypeError on a value of another kind; dates never fail (an unparsable text is absent).
namespace ChatFields {

// The first present key's value as text (numbers and booleans converted); none when no key
// is present.
std::optional<QString> text(const QJsonObject &object, std::initializer_list<const char *> keys);
QString textOr(const QJsonObject &object, std::initializer_list<const char *> keys,
               const QString &fallback = {});

// A JSON number truncated toward zero and held to the 64-bit range.
std::optional<qint64> integer(const QJsonObject &object, const char *key);
qint64 integerOr(const QJsonObject &object, const char *key, qint64 fallback);
qint64 integerValue(const QJsonValue &value, const char *key);

std::optional<bool> boolean(const QJsonObject &object, std::initializer_list<const char *> keys);
bool booleanOr(const QJsonObject &object, std::initializer_list<const char *> keys, bool fallback);

// Only a non-empty JSON text is parsed; anything else, or text that does not parse, is none.
std::optional<QDateTime> date(const QJsonObject &object, std::initializer_list<const char *> keys);
// The same for a text already taken from its value.
std::optional<QDateTime> dateFromText(const QString &text);
// A required date: the current local time when absent.
QDateTime dateOrNow(const QJsonObject &object, const char *key);

std::optional<QJsonObject> object(const QJsonObject &object, const char *key);

// The objects of a list; missing or null is empty; an element that is not an object throws.
QList<QJsonObject> objects(const QJsonObject &object, const char *key);

template <typename Record> QList<Record> records(const QJsonObject &json, const char *key)
{
    QList<Record> list;
    const QList<QJsonObject> entries = objects(json, key);
    list.reserve(entries.size());
    for (const QJsonObject &entry : entries)
        list.append(Record::fromJson(entry));
    return list;
}

template <typename Record> QJsonArray toArray(const QList<Record> &records)
{
    QJsonArray array;
    for (const Record &record : records)
        array.append(record.toJson());
    return array;
}

// ISO 8601 with milliseconds; UTC values end in "Z".
QJsonValue writeDate(const QDateTime &value);
QJsonValue writeDate(const std::optional<QDateTime> &value);
QJsonValue writeText(const std::optional<QString> &value);
QJsonValue writeInteger(const std::optional<qint64> &value);

} // namespace ChatFields

} // namespace vesk
