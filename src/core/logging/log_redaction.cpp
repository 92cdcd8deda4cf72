#include "core/logging/log_redaction.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrlQuery>

namespace vesk::LogRedaction {

namespace {

// Every secret field name, once. A name of the "any spelling" kind is a credential as servers
// spell it: compared without case, "_" or "-", so that "apiKey", "api_key" and "API-KEY" are
// one name. The others are compared only without case, as the backend writes them.
struct SecretField
{
    QLatin1String name;
    bool anySpelling;
};
constexpr SecretField kSecretFields[] = {
    {QLatin1String("access_token"), false}, {QLatin1String("refresh_token"), false},
    {QLatin1String("otp_code"), false},     {QLatin1String("token"), false},
    {QLatin1String("api_key"), true},       {QLatin1String("password"), true},
    {QLatin1String("session_id"), true},
};

QString folded(QString key)
{
    key = key.toLower();
    key.remove(QLatin1Char('_'));
    key.remove(QLatin1Char('-'));
    return key;
}

bool isSecretKey(const QString &key)
{
    for (const SecretField &field : kSecretFields) {
        if (field.anySpelling ? folded(key) == folded(field.name)
                              : key.compare(field.name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The names as they appear in free text, as one regular-expression alternation. With
// `separated`, the names written with a separator, which text may spell with "_", "-" or
// none; without, the names compared as written (among them the bare "token").
QString namesPattern(bool separated)
{
    QStringList names;
    for (const SecretField &field : kSecretFields) {
        const QString name = field.name;
        if (separated && (field.anySpelling || name.contains(QLatin1Char('_'))))
            names.append(QString(name).replace(QLatin1Char('_'), QLatin1String("[_-]?")));
        else if (!separated && !field.anySpelling)
            names.append(name);
    }
    return QStringLiteral("(?:") + names.join(QLatin1Char('|')) + QLatin1Char(')');
}

// "password": "two words", api_key=…, sessionId: … inside text: a quoted value is masked
// whole, up to its closing quote, an unquoted one up to the next separator.
QString maskCredentialPatterns(QString text)
{
    static const QString names = namesPattern(true);
    static const QRegularExpression quoted(
        QStringLiteral(R"re((%1"?\s*[=:]\s*)"(?:[^"\\]|\\.)*"?)re").arg(names),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression bare(
        QStringLiteral(R"re((%1"?\s*[=:]\s*)(?!["\s])[^\s"&,;}]+)re").arg(names),
        QRegularExpression::CaseInsensitiveOption);
    text.replace(quoted, QStringLiteral("\\1\"") + QLatin1String(kMask) + QLatin1Char('"'));
    text.replace(bare, QStringLiteral("\\1") + QLatin1String(kMask));
    return text;
}

QJsonValue redactValue(const QJsonValue &value)
{
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (isSecretKey(it.key()))
                it.value() = QString::fromLatin1(kMask);
            else
                it.value() = redactValue(it.value());
        }
        return object;
    }
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (auto it = array.begin(); it != array.end(); ++it)
            *it = redactValue(*it);
        return array;
    }
    // A text may carry a secret under another name: "Bearer …", an address with a token, a
    // message quoting "otp_code: …".
    if (value.isString()) {
        const QString text = value.toString();
        // Every such pattern needs one of these; most values have none and skip the scans.
        if (text.contains(QLatin1Char(':')) || text.contains(QLatin1Char('=')) ||
            text.contains(QLatin1String("bearer"), Qt::CaseInsensitive))
            return maskText(text);
    }
    return value;
}

QString maskPatterns(QString text)
{
    static const QRegularExpression bearer(QStringLiteral(R"((Bearer)\s+[^\s"',;]+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression keyValue(
        QStringLiteral(R"re((%1"?\s*[=:]\s*"?)[^\s"&,;}]+)re").arg(namesPattern(false)),
        QRegularExpression::CaseInsensitiveOption);
    text = maskCredentialPatterns(std::move(text));
    text = maskPhoneNumbers(text);
    text.replace(bearer, QStringLiteral("\\1 ") + QLatin1String(kMask));
    text.replace(keyValue, QStringLiteral("\\1") + QLatin1String(kMask));
    return text;
}

} // namespace

bool isPeopleLookup(const QString &path)
{
    // A project's member list names each member's address, the invitee's included.
    return path.endsWith(QLatin1String("/users/")) ||
           path.endsWith(QLatin1String("/users/lookup/")) ||
           path.endsWith(QLatin1String("/selectable-members/")) ||
           (path.contains(QLatin1String("/projects/")) &&
            path.endsWith(QLatin1String("/members/")));
}

bool isLetterPath(const QString &path)
{
    return path.contains(QLatin1String("/letters/"));
}

bool isSensitiveHeader(const QByteArray &name)
{
    static const QList<QByteArray> names{"authorization", "proxy-authorization", "cookie",
                                         "set-cookie", "x-api-key"};
    return names.contains(name.toLower());
}

QList<QPair<QByteArray, QByteArray>>
maskHeaders(const QList<QPair<QByteArray, QByteArray>> &headers)
{
    QList<QPair<QByteArray, QByteArray>> masked;
    masked.reserve(headers.size());
    for (const auto &[name, value] : headers)
        masked.append({name, isSensitiveHeader(name) ? QByteArray(kMask) : value});
    return masked;
}

QString maskUrl(const QUrl &url)
{
    QUrl copy = url;
    copy.setUserInfo({});
    if (copy.hasQuery()) {
        QUrlQuery query(copy);
        QList<QPair<QString, QString>> items = query.queryItems(QUrl::FullyEncoded);
        const bool people = isPeopleLookup(copy.path());
        for (auto &[key, value] : items)
            if (people || isSecretKey(key) ||
                key.contains(QLatin1String("token"), Qt::CaseInsensitive))
                value = QString::fromLatin1(kMask);
        query.setQueryItems(items);
        copy.setQuery(query);
    }
    return copy.toString(QUrl::FullyEncoded);
}

QString redactBody(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error == QJsonParseError::NoError && (document.isObject() || document.isArray())) {
        const QJsonValue redacted = redactValue(document.isObject() ? QJsonValue(document.object())
                                                                    : QJsonValue(document.array()));
        return QString::fromUtf8(
            redacted.isObject() ? QJsonDocument(redacted.toObject()).toJson(QJsonDocument::Compact)
                                : QJsonDocument(redacted.toArray()).toJson(QJsonDocument::Compact));
    }
    return maskPatterns(QString::fromUtf8(body));
}

QString redactBodyStart(const QByteArray &start)
{
    return maskPatterns(QString::fromUtf8(start));
}

QString maskText(const QString &text)
{
    static const QRegularExpression address(
        QStringLiteral(R"(\b[A-Za-z][A-Za-z0-9+.-]*://[^\s"'<>]+)"));
    QString result;
    qsizetype last = 0;
    auto it = address.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        result += text.mid(last, match.capturedStart() - last);
        result += maskUrl(QUrl(match.captured()));
        last = match.capturedEnd();
    }
    result += text.mid(last);
    return maskPatterns(result);
}

QString maskPhone(const QString &phone)
{
    // Four digits of a full mobile number, fewer of a short one, so that at least as many
    // digits are hidden as shown.
    int digits = 0;
    for (const QChar c : phone)
        digits += c.isDigit() ? 1 : 0;
    const int kept = digits >= 8 ? 4 : digits / 2;
    QString masked;
    int seen = 0;
    for (const QChar c : phone) {
        if (!c.isDigit())
            continue;
        masked.append(seen++ < digits - kept ? QChar(u'*') : c);
    }
    return masked;
}

QString maskPhoneNumbers(const QString &text)
{
    // Most lines hold no run of ten digits and skip the scan.
    int run = 0;
    bool candidate = false;
    for (const QChar c : text) {
        run = c.isDigit() ? run + 1 : 0;
        if (run >= 10) {
            candidate = true;
            break;
        }
    }
    if (!candidate)
        return text;
    // A mobile number stands alone: no digit, letter or "_" right before or after it.
    static const QRegularExpression mobile(
        QStringLiteral(R"((?<![\w])(?:\+98|0098|[0\x{06F0}\x{0660}])?[9\x{06F9}\x{0669}])"
                       R"([\d]{9}(?![\w]))"),
        QRegularExpression::UseUnicodePropertiesOption);
    QString result;
    qsizetype last = 0;
    auto it = mobile.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        result += text.mid(last, match.capturedStart() - last);
        result += maskPhone(match.captured());
        last = match.capturedEnd();
    }
    result += text.mid(last);
    return result;
}

QString maskPerson(const QString &displayName)
{
    const QString trimmed = displayName.trimmed();
    int digits = 0;
    for (const QChar c : trimmed)
        digits += c.isDigit() ? 1 : 0;
    // Digits with at most separators and a leading "+": a number, not a name.
    const bool number = digits >= 7 && digits + trimmed.count(QLatin1Char(' ')) +
                                               trimmed.count(QLatin1Char('-')) +
                                               trimmed.count(QLatin1Char('+')) ==
                                           trimmed.size();
    return number ? maskPhone(trimmed) : maskName(trimmed);
}

QString maskName(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return {};
    // A whole character, even outside the basic plane.
    const qsizetype first = trimmed.at(0).isHighSurrogate() && trimmed.size() > 1 ? 2 : 1;
    return trimmed.left(first) + QLatin1String(kMask);
}

} // namespace vesk::LogRedaction
