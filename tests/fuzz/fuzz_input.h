#pragma once

#include "core/records/json_fields.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

// What every fuzz target shares: the input as bytes, as text and as a JSON object.
namespace vesk::fuzz {

inline QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// The input as text the way the client reads server text: UTF-8, malformed sequences replaced.
inline QString textOf(const uint8_t *data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// The input as a JSON object, or nothing when it is not one (the readers are given only
// objects: the answer readers refuse anything else before a record is read).
inline std::optional<QJsonObject> objectOf(const uint8_t *data, size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytesOf(data, size));
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

// A property of the reader that does not hold: stops the run the way a crash does, so that
// libFuzzer keeps the input.
inline void require(bool holds)
{
    if (!holds)
        std::abort();
}

// Runs a record read: a refusal with JsonTypeError is the reader's answer to a record of the
// wrong shape, which its callers handle; anything else escaping is a fault.
template <typename Read> void readOrRefuse(Read read)
{
    try {
        read();
    } catch (const vesk::JsonTypeError &) {
    }
}

// The record read from the object, written to its cache form and read back: the same record.
template <typename Record> void readsBackEqual(const QJsonObject &object)
{
    readOrRefuse([&] {
        const Record record = Record::fromJson(object);
        require(Record::fromJson(record.toJson()) == record);
    });
}

} // namespace vesk::fuzz
