/*
 * Reads typed values out of JSON objects and writes optional values back. The readers that take
 * keys go through firstPresent, which treats null like a missing key, and then convert the value
 * or throw; the "Or" forms put a fallback in place of an absent value. Dates try fastIsoDate first
 * and hand the texts it declines to the general parser. The writers turn an absent value into
 * null, which the readers take as absent again, so optional fields survive a round trip.
 */
#include "chat_fields.h"

#include <QJsonDocument>

namespace vesk::ChatFields {

namespace F = JsonFields;

namespace {

// Keys are looked up as Latin-1 views: a cache of ten thousand messages reads some hundred
// thousand keys, and a QString made for each one costs more than the lookup.
std::optional<QJsonValue> firstPresent(const QJsonObject &object,
                                       std::initializer_list<const char *> keys)
{
    // The order of the keys is their priority. A null does not end the search: with keys "a" and
    // "b", {"a": null, "b": 1} gives 1.
    for (const char *key : keys) {
        const QJsonValue value = object.value(QLatin1StringView(key));
        if (!value.isUndefined() && !value.isNull())
            return value;
    }
    return std::nullopt;
}

// Gives -1 at the first character that is not an ASCII digit, so callers test for a negative
// result; "07" gives 0, then 0 * 10 + 7 = 7. The caller must have checked that count characters
// are there.
int digits(const QChar *text, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// "YYYY-MM-DDTHH:MM:SS[.fraction](Z|±HH:MM)", the form the server and the cache writer use,
// read without Qt's general parser (which dominates reading a long cached room). Anything
// else, a time without a zone included, is left to Qt.
std::optional<QDateTime> fastIsoDate(const QString &text)
{
    // The shortest accepted text is 19 characters of date and time plus a one-letter zone. The
    // length is tested first, so the fixed positions after it are read only when they exist.
    const qsizetype n = text.size();
    const QChar *t = text.constData();
    if (n < 20 || t[4] != u'-' || t[7] != u'-' || (t[10] != u'T' && t[10] != u' ') ||
        t[13] != u':' || t[16] != u':')
        return std::nullopt;
    const int year = digits(t, 4), month = digits(t + 5, 2), day = digits(t + 8, 2);
    const int hour = digits(t + 11, 2), minute = digits(t + 14, 2), second = digits(t + 17, 2);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0)
        return std::nullopt;
    qsizetype i = 19;
    int msec = 0;
    if (i < n && t[i] == u'.') {
        ++i;
        // Three fraction digits count and the rest are cut off, not rounded: ".4567" adds 400, 50
        // and 6, then the scale reaches 0 by integer division and the 7 is only stepped over.
        int scale = 100;
        const qsizetype start = i;
        while (i < n && t[i].isDigit()) {
            if (scale > 0) {
                msec += (t[i].unicode() - u'0') * scale;
                scale /= 10;
            }
            ++i;
        }
        if (i == start)
            return std::nullopt;
    }
    int offsetSeconds = 0;
    // The zone has to end the text exactly, so trailing characters send it to the general parser.
    // The length comparison stands before the reads of t[i] to keep them in range.
    if (i + 1 == n && (t[i] == u'Z' || t[i] == u'z')) {
        // UTC.
    } else if (i + 6 == n && (t[i] == u'+' || t[i] == u'-') && t[i + 3] == u':') {
        const int h = digits(t + i + 1, 2), m = digits(t + i + 4, 2);
        if (h < 0 || m < 0)
            return std::nullopt;
        // "-03:30" gives -(3 * 3600 + 30 * 60) = -12600 seconds.
        offsetSeconds = (t[i] == u'-' ? -1 : 1) * (h * 3600 + m * 60);
    } else {
        return std::nullopt;
    }
    // Digits in the right places can still name no real moment, such as month 13 or 30 February;
    // these are declined too.
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, msec);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    if (offsetSeconds == 0 && (t[n - 1] == u'Z' || t[n - 1] == u'z'))
        return QDateTime(date, time, Qt::UTC);
    return QDateTime(date, time, Qt::OffsetFromUTC, offsetSeconds);
}

QString asText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double d = value.toDouble();
        // A whole number is printed as an integer because QString::number on a double keeps six
        // significant digits: 1234567 would become "1.23457e+06", which no longer matches as an
        // id. Fractions take that form, so 2.5 gives "2.5".
        const auto whole = JsonFields::exactInteger(d);
        if (whole && qAbs(d) < 9.0e18)
            return QString::number(*whole);
        return QString::number(d);
    }
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Lists and objects become their compact JSON text. Null does not reach this point, since
    // firstPresent skips it.
    return QString::fromUtf8(value.isArray()
                                 ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                 : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
}

} // namespace

std::optional<QString> text(const QJsonObject &object, std::initializer_list<const char *> keys)
{
    const auto value = firstPresent(object, keys);
    if (!value)
        return std::nullopt;
    return asText(*value);
}

// The fallback stands in for a missing or null value only; an empty text in the JSON is returned
// as it is.
QString textOr(const QJsonObject &object, std::initializer_list<const char *> keys,
               const QString &fallback)
{
    return text(object, keys).value_or(fallback);
}

// The key serves only to name the field in the error. A number sent as text, such as "5", throws
// as well.
qint64 integerValue(const QJsonValue &value, const char *key)
{
    if (!value.isDouble())
        throw JsonTypeError(QString::fromLatin1(key));
    // Casting a double outside the 64-bit range is undefined; such a number is held at the
    // range's ends instead.
    return JsonFields::saturatedInteger(value.toDouble());
}

std::optional<qint64> integer(const QJsonObject &object, const char *key)
{
    const auto value = firstPresent(object, {key});
    if (!value)
        return std::nullopt;
    return integerValue(*value, key);
}

qint64 integerOr(const QJsonObject &object, const char *key, qint64 fallback)
{
    return integer(object, key).value_or(fallback);
}

std::optional<bool> boolean(const QJsonObject &object, std::initializer_list<const char *> keys)
{
    const auto value = firstPresent(object, keys);
    if (!value)
        return std::nullopt;
    // The error names the first key, even when the value came from a later one.
    if (!value->isBool())
        throw JsonTypeError(QString::fromLatin1(*keys.begin()));
    return value->toBool();
}

bool booleanOr(const QJsonObject &object, std::initializer_list<const char *> keys, bool fallback)
{
    return boolean(object, keys).value_or(fallback);
}

// A present value that is not text, such as a number, ends the search with none; later keys are
// not tried after it.
std::optional<QDateTime> date(const QJsonObject &object, std::initializer_list<const char *> keys)
{
    const auto value = firstPresent(object, keys);
    if (!value || !value->isString())
        return std::nullopt;
    return dateFromText(value->toString());
}

std::optional<QDateTime> dateFromText(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    if (auto fast = fastIsoDate(text))
        return fast;
    return F::parseDateTime(text);
}

// The clock is read at the call, so reading the same object twice can give two records that
// compare unequal.
QDateTime dateOrNow(const QJsonObject &object, const char *key)
{
    if (auto value = date(object, {key}))
        return *std::move(value);
    return QDateTime::currentDateTime();
}

// An empty object is returned as present; only missing or null gives none.
std::optional<QJsonObject> object(const QJsonObject &object, const char *key)
{
    const auto value = firstPresent(object, {key});
    if (!value)
        return std::nullopt;
    if (!value->isObject())
        throw JsonTypeError(QString::fromLatin1(key));
    return value->toObject();
}

// Keeps the order of the list. One bad element throws, so the caller gets no partial list.
QList<QJsonObject> objects(const QJsonObject &object, const char *key)
{
    QList<QJsonObject> list;
    const auto value = firstPresent(object, {key});
    if (!value)
        return list;
    if (!value->isArray())
        throw JsonTypeError(QString::fromLatin1(key));
    const QJsonArray array = value->toArray();
    list.reserve(array.size());
    for (const QJsonValue &entry : array) {
        if (!entry.isObject())
            throw JsonTypeError(QString::fromLatin1(key));
        list.append(entry.toObject());
    }
    return list;
}

// An invalid date is written as null. A local time, such as dateOrNow supplies, is written without
// a zone and so takes the general parser when it is read again.
QJsonValue writeDate(const QDateTime &value)
{
    if (!value.isValid())
        return QJsonValue::Null;
    return value.toString(Qt::ISODateWithMs);
}

QJsonValue writeDate(const std::optional<QDateTime> &value)
{
    return value ? writeDate(*value) : QJsonValue(QJsonValue::Null);
}

QJsonValue writeText(const std::optional<QString> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonValue writeInteger(const std::optional<qint64> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

} // namespace vesk::ChatFields
