#pragma once

#include "core/records/json_fields.h"
#include "core/records/timestamp.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vesk {

// The reading conventions every task record shares. Texts take the text form of any value
// (a number 42 is "42"); integers accept any JSON number, truncated toward zero; lists must be
// lists; a value of another kind in an integer or list key throws JsonTypeError, which fails
// the whole read. Null counts as absent everywhere. Dates never fail: text that does not parse
// is absent. Person objects count only when they are objects.
namespace TaskFields {

// The text form of a value: a text as it is, a number in decimal (whole numbers without a
// fraction), a boolean as "true"/"false", an object or list as compact JSON; none for null
// and a missing value.
std::optional<QString> textForm(const QJsonValue &value);

std::optional<QString> text(const QJsonObject &object, const char *key);
QString textOr(const QJsonObject &object, const char *key, const QString &fallback = {});

// A JSON number truncated toward zero and held to the 64-bit range.
qint64 integerValue(const QJsonValue &value, const char *key);
std::optional<qint64> integer(const QJsonObject &object, const char *key);
qint64 integerOr(const QJsonObject &object, const char *key, qint64 fallback);

// True only for the JSON boolean true; never fails.
bool isTrue(const QJsonObject &object, const char *key);
// False only for the JSON boolean false; never fails.
bool unlessFalse(const QJsonObject &object, const char *key);
// A boolean, else none (a value of another kind included); never fails.
std::optional<bool> booleanIfAny(const QJsonObject &object, const char *key);
// A strict boolean: null or missing is the fallback, another kind throws.
bool strictBoolean(const QJsonObject &object, const char *key, bool fallback);

std::optional<Timestamp> date(const QJsonObject &object, const char *key);

// The object under the key, else none (never fails).
std::optional<QJsonObject> objectIfAny(const QJsonObject &object, const char *key);

// The list under the key: none for null or missing; another kind throws.
std::optional<QJsonArray> array(const QJsonObject &object, const char *key);

template <typename Record> QList<Record> recordsOf(const QJsonArray &array, const char *key)
{
    QList<Record> list;
    list.reserve(array.size());
    for (const QJsonValue &element : array) {
        if (!element.isObject())
            throw JsonTypeError(QString::fromLatin1(key));
        list.append(Record::fromJson(element.toObject()));
    }
    return list;
}

// A list of records: none when absent; an element that is not an object throws.
template <typename Record>
std::optional<QList<Record>> optionalRecords(const QJsonObject &object, const char *key)
{
    const auto list = array(object, key);
    if (!list)
        return std::nullopt;
    return recordsOf<Record>(*list, key);
}

template <typename Record> QList<Record> records(const QJsonObject &object, const char *key)
{
    return optionalRecords<Record>(object, key).value_or(QList<Record>());
}

// The record under the key when the value is an object, else none (never fails).
template <typename Record>
std::optional<Record> recordIfObject(const QJsonObject &object, const char *key)
{
    const auto inner = objectIfAny(object, key);
    if (!inner)
        return std::nullopt;
    return Record::fromJson(*inner);
}

QStringList texts(const QJsonObject &object, const char *key);
QList<qint64> integers(const QJsonObject &object, const char *key);

template <typename Record> QJsonArray toArray(const QList<Record> &records)
{
    QJsonArray array;
    for (const Record &record : records)
        array.append(record.toJson());
    return array;
}

QJsonValue writeText(const std::optional<QString> &value);
QJsonValue writeInteger(const std::optional<qint64> &value);
QJsonValue writeDate(const std::optional<Timestamp> &value);
QJsonArray writeTexts(const QStringList &values);

} // namespace TaskFields

} // namespace vesk
