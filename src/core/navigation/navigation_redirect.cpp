/*
 * Decides which location replaces a requested one, or that it may stand. topLevel runs its tests
 * in order and the first answer wins: sign-in state, then the mail block, then backend links,
 * whose identifiers are cut out by patterns and put into a module's query. unmatchedTarget does
 * the same with looser patterns and falls back to the assistant, so it gives an answer for any
 * input.
 */
#include "navigation_redirect.h"

#include "route_table.h"

#include <QRegularExpression>

namespace vesk {

namespace {

// Case-sensitive; the first match anywhere counts, and an identifier is cut at the first
// character outside [0-9a-zA-Z_-], so whatever follows never reaches the target.
const QRegularExpression kRoomLink(QStringLiteral("zozizoro/rooms/([0-9a-zA-Z_-]+)"));
// The optional part is taken when present, so both tasks/items/42 and tasks/42 capture 42.
const QRegularExpression kTaskLink(QStringLiteral("tasks/(?:items/)?([0-9a-zA-Z_-]+)"));
const QRegularExpression kLetterLink(QStringLiteral("letters/(?:items/)?([0-9a-zA-Z_-]+)"));
const QRegularExpression kAnyRoom(QStringLiteral("rooms/([0-9a-zA-Z_-]+)"));
const QRegularExpression kAnyLetter(QStringLiteral("(?:letters|mail)/(?:items/)?([0-9a-zA-Z_-]+)"));

std::optional<QString> firstGroup(const QRegularExpression &expression, const QString &text)
{
    const auto match = expression.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

} // namespace

std::optional<QString> NavigationRedirect::topLevel(const QString &path, const QString &location,
                                                    bool signedIn, const NavigationGuards &guards)
{
    const bool onLogin = path == QLatin1String("/login");
    if (!signedIn && !onLogin)
        return QStringLiteral("/login");
    // A signed-in user asking for /ai meets none of the tests in this function, so this answer
    // settles when it is redirected again.
    if (signedIn && onLogin)
        return QStringLiteral("/ai");
    if (signedIn && (path == QLatin1String("/") || path == QLatin1String("/search")))
        return QStringLiteral("/ai");

    // Matching /mail exactly or with a separator leaves a path like /mailbox alone. The guard is
    // checked for being set before it is called, because calling an empty std::function throws;
    // unset, it lets mail through.
    if (signedIn &&
        (path == QLatin1String("/mail") || path.startsWith(QLatin1String("/mail/")) ||
         path.startsWith(QLatin1String("/mail?"))) &&
        guards.isMailBlocked && guards.isMailBlocked())
        return QStringLiteral("/ai");

    if (location.contains(QLatin1String("/zozizoro/rooms/"))) {
        if (auto room = firstGroup(kRoomLink, location))
            return QStringLiteral("/chat?room=") + *room;
    }
    // The closing slash keeps the answer from matching again: /tasks?task=7 contains no "/tasks/".
    // If no identifier follows, the later tests still run.
    if (location.contains(QLatin1String("/tasks/"))) {
        if (auto task = firstGroup(kTaskLink, location))
            return QStringLiteral("/tasks?task=") + *task;
    }
    if (location.contains(QLatin1String("/letters/"))) {
        if (auto letter = firstGroup(kLetterLink, location))
            return QStringLiteral("/mail?letter=") + *letter;
    }
    if (location.startsWith(QLatin1String("/businesses/"))) {
        // A link to a project of a workspace opens that project; every other backend link
        // that the tests above did not take lands on the assistant.
        if (const auto match = RouteTable::match(location);
            match && match->name == QLatin1String("projectLink"))
            return RouteTable::linkRedirect(*match);
        return QStringLiteral("/ai");
    }
    return std::nullopt;
}

QString NavigationRedirect::unmatchedTarget(const QString &location)
{
    std::optional<QString> target;
    // The first word found picks the branch: /rooms/ab/tasks/7 opens room ab. A branch that finds
    // no identifier does not try the next one and ends at /ai.
    if (location.contains(QLatin1String("zozizoro")) || location.contains(QLatin1String("rooms"))) {
        if (auto room = firstGroup(kAnyRoom, location))
            target = QStringLiteral("/chat?room=") + *room;
    } else if (location.contains(QLatin1String("tasks"))) {
        if (auto task = firstGroup(kTaskLink, location))
            target = QStringLiteral("/tasks?task=") + *task;
    } else if (location.contains(QLatin1String("letters")) ||
               location.contains(QLatin1String("mail"))) {
        if (auto letter = firstGroup(kAnyLetter, location))
            target = QStringLiteral("/mail?letter=") + *letter;
    }
    return target.value_or(QStringLiteral("/ai"));
}

} // namespace vesk
