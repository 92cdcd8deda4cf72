/*
 * Turns the text of a clicked notification into a module and a location. resolve() reads the text
 * as a JSON object or, failing that, as an address, then walks a fixed series of tests: chat,
 * tasks, mail, ai, projects, plain path, default. The first test that holds decides the module, so
 * their order is part of the result. Identifiers found in the address or under the keys pass
 * through safeId() before they are put into a location.
 */
#include "notification_target.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>
#include <initializer_list>

namespace vesk {

namespace {

// Identifiers are read as text: a number becomes its decimal text; null, a missing key and
// values of other kinds are no identifier.
std::optional<QString> textOf(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double number = value.toDouble();
        // QString::number(double) keeps six significant digits, so 1234567 would come out as
        // "1.23457e+06"; whole numbers below 1e15 go through qint64 instead and give "1234567". A
        // double holds integers of that size exactly.
        if (std::isfinite(number) && number == std::trunc(number) && std::abs(number) < 1e15)
            return QString::number(qint64(number));
        return QString::number(number);
    }
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return std::nullopt;
}

// Keys are tried in the order given. Null, lists and objects are passed over, but an empty string
// counts as found: {"taskId":"","task_id":"7"} gives "", which safeId() then treats as missing.
std::optional<QString> firstOf(const QJsonObject &object, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isNull() || value.isUndefined())
            continue;
        if (std::optional<QString> text = textOf(value))
            return text;
    }
    return std::nullopt;
}

// Looks at the key alone, so {"roomId":null} is enough to choose the chat branch in resolve().
bool hasAnyKey(const QJsonObject &object, std::initializer_list<const char *> keys)
{
    for (const char *key : keys)
        if (object.contains(QLatin1String(key)))
            return true;
    return false;
}

// Matches inside words and minds case; resolve() lowers the source beforehand but leaves the
// address as written.
bool containsAny(const QString &text, std::initializer_list<const char *> parts)
{
    for (const char *part : parts)
        if (text.contains(QLatin1String(part)))
            return true;
    return false;
}

// The pattern must have a capture group and may match anywhere in the address; the first match
// counts.
std::optional<QString> captured(const QString &address, const char *pattern)
{
    const QRegularExpression expression(QString::fromLatin1(pattern));
    const QRegularExpressionMatch match = expression.match(address);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

// The first identifier found, or "" when none was found or the one found is not safe.
QString safeId(std::initializer_list<std::optional<QString>> candidates)
{
    // A refused candidate still ends the search: with "a/b" first and "7" second the result is "",
    // not "7".
    for (const std::optional<QString> &candidate : candidates)
        if (candidate)
            return NotificationTarget::isSafeId(*candidate) ? *candidate : QString();
    return {};
}

NotificationTarget toModule(const char *module, QString location, QString roomId = {})
{
    return NotificationTarget{QString::fromLatin1(module), std::move(location), std::move(roomId)};
}

} // namespace

bool NotificationTarget::isSafeId(const QString &id)
{
    // Compiled once, at the first call. The "+" is what makes an empty identifier unsafe.
    static const QRegularExpression safe(QStringLiteral("^[0-9a-zA-Z_-]+$"));
    return safe.match(id).hasMatch();
}

NotificationTarget NotificationTarget::resolve(const QString &payload)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(payload.toUtf8(), &error);
    // A bare path such as /tasks/42 does not parse, and a JSON list is no object; in both cases
    // the whole text becomes the address below.
    const bool hasObject = error.error == QJsonParseError::NoError && document.isObject();
    const QJsonObject object = hasObject ? document.object() : QJsonObject();
    // toObject() gives an empty object when "payload" is missing or of another kind, so the
    // lookups in it need no check.
    const QJsonObject inner = object.value(QLatin1String("payload")).toObject();

    const QString source =
        textOf(object.value(QLatin1String("source"))).value_or(QString()).toLower();
    const QString address =
        hasObject ? textOf(object.value(QLatin1String("url"))).value_or(QString()) : payload;
    // Passed last to safeId(), so it counts only when the address and the module's own keys gave
    // nothing: {"source":"task","objectId":42} leads to /tasks?task=42.
    const std::optional<QString> fallback =
        firstOf(object, {"objectId", "object_id", "taskId", "task_id", "roomId", "room_id",
                         "letterId", "letter_id"});
    std::optional<QString> projectFromKeys = firstOf(object, {"projectId", "project_id"});
    if (!projectFromKeys)
        projectFromKeys = firstOf(inner, {"projectId", "project_id"});
    const std::optional<QString> projectInAddress = captured(address, "projects/([0-9a-zA-Z_-]+)");
    // Here the keys win over the address; the projects branch below asks in the opposite order.
    const QString projectId = safeId({projectFromKeys, projectInAddress});
    const auto underProject = [&projectId](const QString &route) {
        return projectId.isEmpty() ? route : QStringLiteral("/projects/") + projectId + route;
    };

    // Tested first, so a payload with both a roomId and a taskId opens the chat.
    if (containsAny(source, {"chat", "room", "message", "zozizoro"}) ||
        containsAny(address, {"zozizoro", "/chat", "/rooms/", "rooms/"}) ||
        hasAnyKey(object, {"roomId", "room_id"}) || hasAnyKey(inner, {"roomId", "room_id"})) {
        const QString room = safeId({captured(address, "(?:zozizoro/)?rooms/([0-9a-zA-Z_-]+)"),
                                     firstOf(object, {"roomId", "room_id"}),
                                     firstOf(inner, {"roomId", "room_id", "room"}), fallback});
        if (room.isEmpty())
            return toModule("chat", QStringLiteral("/chat"));
        return toModule("chat", underProject(QStringLiteral("/chat?room=") + room), room);
    }
    // Has to come before the projects test, because an address such as /projects/7/tasks/3 fits
    // both. Here it gives task 3 and project 7, so the location is /projects/7/tasks?task=3.
    if (containsAny(source, {"task", "todo", "board"}) ||
        address.contains(QLatin1String("tasks")) || hasAnyKey(object, {"taskId", "task_id"}) ||
        hasAnyKey(inner, {"taskId", "task_id"})) {
        const QString task = safeId({captured(address, "tasks/(?:items/)?([0-9a-zA-Z_-]+)"),
                                     firstOf(object, {"taskId", "task_id"}),
                                     firstOf(inner, {"taskId", "task_id"}), fallback});
        if (task.isEmpty())
            return toModule("tasks", QStringLiteral("/tasks"));
        return toModule("tasks", underProject(QStringLiteral("/tasks?task=") + task));
    }
    // Has to come before the ai test: the word "mail" itself contains "ai".
    if (containsAny(source, {"mail", "letter", "correspondence", "cartable"}) ||
        containsAny(address, {"letters", "/mail", "mail/"}) ||
        hasAnyKey(object, {"letterId", "letter_id"}) ||
        hasAnyKey(inner, {"letterId", "letter_id"})) {
        const QString letter =
            safeId({captured(address, "(?:letters|mail)/(?:items/)?([0-9a-zA-Z_-]+)"),
                    firstOf(object, {"letterId", "letter_id"}),
                    firstOf(inner, {"letterId", "letter_id"}), fallback});
        // A letter is never shown under a project.
        if (letter.isEmpty())
            return toModule("mail", QStringLiteral("/mail"));
        return toModule("mail", QStringLiteral("/mail?letter=") + letter);
    }
    if (source.contains(QLatin1String("ai")) || address.contains(QLatin1String("/ai"))) {
        // The conversation is read from the address alone; neither keys nor the fallback are
        // asked.
        const QString conversation = safeId({captured(address, "conversation/([0-9a-zA-Z_-]+)")});
        if (conversation.isEmpty())
            return toModule("ai", QStringLiteral("/ai"));
        return toModule("ai", underProject(QStringLiteral("/ai/conversation/") + conversation));
    }
    if (source.contains(QLatin1String("project")) ||
        address.contains(QLatin1String("/projects/"))) {
        const QString project = safeId({projectInAddress, projectFromKeys});
        if (project.isEmpty())
            return toModule("projects", QStringLiteral("/projects"));
        return toModule("projects", QStringLiteral("/projects/") + project);
    }
    if (address.startsWith(QLatin1Char('/')) && !address.startsWith(QLatin1String("/businesses/")))
        return NotificationTarget{std::nullopt, address, {}};
    // Reached by an empty address, by text that is not a path and by /businesses/ paths that no
    // earlier test took.
    return toModule("ai", QStringLiteral("/ai"));
}

} // namespace vesk
