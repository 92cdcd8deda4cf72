/*
 * Turns location strings into screens with their arguments. match normalizes the location,
 * compares its path segment by segment with the patterns in table order, and packs the first fit
 * into a RouteMatch with decoded parameters, query values and screen arguments. linkRedirect takes
 * such a match for a backend link and builds the app location that opens the same thing, encoding
 * the identifier again on the way out.
 */
#include "route_table.h"

#include <QMetaEnum>
#include <QUrl>
#include <QUrlQuery>

namespace vesk {

QString RoutePage::name(Kind kind)
{
    // None stands for "no page", so it gives an empty string rather than the enumerator's own
    // name.
    if (kind == None)
        return {};
    return QString::fromLatin1(QMetaEnum::fromType<Kind>().valueToKey(kind));
}

namespace {

QVariant valueOrNull(const QVariantMap &map, const QString &key)
{
    // A missing key gives an invalid QVariant, which differs from a key present without text:
    // /chat?room= yields an empty string.
    const auto it = map.constFind(key);
    return it == map.cend() ? QVariant() : *it;
}

QString encodedSegment(const QString &value)
{
    // Everything but letters, digits and - . _ ~ is escaped, so a slash inside an identifier
    // becomes %2F and cannot start a new segment. The result is plain ASCII, which makes
    // fromLatin1 lossless.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString encodedQueryValue(const QString &value)
{
    // The escaping covers & and = as well, so a value cannot end early or start another parameter.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// Screen arguments per route, with the defaults the screens expect when the location lacks
// a value ("new" for a conversation, null for everything else).
QVariantMap argumentsFor(const QString &name, const QVariantMap &params, const QVariantMap &query)
{
    // Routes without this parameter in their pattern, such as /ai and /chat, get a null project
    // here and can share a branch with their project forms.
    const QVariant projectId = valueOrNull(params, QStringLiteral("projectId"));
    const auto conversationId = [&] {
        const QString id = params.value(QStringLiteral("conversationId")).toString();
        return QVariant(id.isEmpty() ? QStringLiteral("new") : id);
    };

    if (name == QLatin1String("project") || name == QLatin1String("projectAi") ||
        name == QLatin1String("ai"))
        return {{QStringLiteral("projectId"), projectId}};
    if (name == QLatin1String("aiConversation") || name == QLatin1String("projectAiConversation"))
        return {{QStringLiteral("conversationId"), conversationId()},
                {QStringLiteral("projectId"), projectId}};
    if (name == QLatin1String("chat") || name == QLatin1String("projectChat"))
        return {{QStringLiteral("projectId"), projectId},
                {QStringLiteral("initialRoomId"), valueOrNull(query, QStringLiteral("room"))}};
    if (name == QLatin1String("tasks"))
        return {{QStringLiteral("projectId"), QVariant()},
                {QStringLiteral("taskId"), valueOrNull(query, QStringLiteral("task"))}};
    // Inside a project the query is not read: /projects/7/tasks?task=3 still gives a null taskId.
    if (name == QLatin1String("projectTasks"))
        return {{QStringLiteral("projectId"), projectId}, {QStringLiteral("taskId"), QVariant()}};
    if (name == QLatin1String("board") || name == QLatin1String("projectBoard"))
        return {{QStringLiteral("projectId"), projectId}};
    if (name == QLatin1String("mail"))
        return {{QStringLiteral("letterId"), valueOrNull(query, QStringLiteral("letter"))},
                // Only the exact value "1" opens the composer.
                {QStringLiteral("openComposer"),
                 query.value(QStringLiteral("compose")).toString() == QLatin1String("1")}};
    // Routes not named above, such as the profile page, take no arguments.
    return {};
}

} // namespace

const QList<RouteTable::Route> &RouteTable::routes()
{
    // Built once, on the first call. Order matters because match takes the first pattern that
    // fits. A new conversation has no entry of its own: /ai/conversation/new fits aiConversation
    // with the identifier "new". For a signed-in user, NavigationRedirect::topLevel sends / and
    // /search on to /ai.
    static const QList<Route> table = {
        {"login", "/login", RoutePage::SignInScreen, false},
        {"root", "/", RoutePage::None, true},
        {"projects", "/projects", RoutePage::ProjectsPage},
        {"project", "/projects/:projectId", RoutePage::ProjectAiChatPage},
        {"ai", "/ai", RoutePage::ProjectAiChatPage},
        {"aiConversation", "/ai/conversation/:conversationId", RoutePage::AiChatPage},
        {"projectAi", "/projects/:projectId/ai", RoutePage::ProjectAiChatPage},
        {"projectAiConversation", "/projects/:projectId/ai/conversation/:conversationId",
         RoutePage::AiChatPage},
        {"chat", "/chat", RoutePage::ChatPage},
        {"projectChat", "/projects/:projectId/chat", RoutePage::ChatPage},
        {"tasks", "/tasks", RoutePage::TasksPage},
        {"projectTasks", "/projects/:projectId/tasks", RoutePage::TasksPage},
        // Never shown: its own redirect always answers.
        {"board", "/board", RoutePage::TaskBoardScreen},
        {"projectBoard", "/projects/:projectId/board", RoutePage::TaskBoardScreen},
        {"projectCalendar", "/projects/:projectId/calendar",
         RoutePage::ProjectCalendarPlaceholderPage},
        {"mail", "/mail", RoutePage::MailPage},
        {"cloud", "/cloud", RoutePage::CloudPlaceholderPage},
        {"profile", "/profile", RoutePage::ProfilePage},
        {"search", "/search", RoutePage::None},
        {"roomLink", "/businesses/:businessId/zozizoro/rooms/:roomId", RoutePage::None},
        {"roomMessageLink", "/businesses/:businessId/zozizoro/rooms/:roomId/messages/:messageId",
         RoutePage::None},
        {"taskLink", "/businesses/:businessId/tasks/items/:taskId", RoutePage::None},
        {"letterLink", "/businesses/:businessId/letters/:letterId", RoutePage::None},
        {"projectLink", "/businesses/:businessId/projects/:projectId", RoutePage::None},
    };
    return table;
}

QString RouteTable::normalized(const QString &location)
{
    // An example: " mail/?letter=4" is trimmed, gets its leading slash and loses the one before
    // the query, giving "/mail?letter=4".
    QString result = location.trimmed();
    if (!result.startsWith(QLatin1Char('/')))
        result.prepend(QLatin1Char('/'));
    // The query is set aside first so that a slash at the end of a query value is not chopped.
    const qsizetype queryAt = result.indexOf(QLatin1Char('?'));
    QString path = queryAt < 0 ? result : result.left(queryAt);
    const QString rest = queryAt < 0 ? QString() : result.mid(queryAt);
    // The size test keeps the root: "/" stays, and an empty location has become "/" by now.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path + rest;
}

QString RouteTable::pathOf(const QString &location)
{
    QString path = location;
    // Cutting at both marks in turn leaves the text before whichever comes first, so their order
    // in the location does not matter.
    for (const QChar stop : {QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype at = path.indexOf(stop);
        if (at >= 0)
            path.truncate(at);
    }
    return path;
}

std::optional<RouteMatch> RouteTable::match(const QString &location)
{
    const QString full = normalized(location);
    const QString path = pathOf(full);
    // Splitting "/ai" gives an empty string and "ai"; mid(1) drops the part before the leading
    // slash. For "/" one empty segment remains, and the pattern of the root route splits the same
    // way, so the two match.
    const QStringList segments = path.split(QLatin1Char('/')).mid(1);

    for (const Route &route : routes()) {
        const QStringList parts = route.pattern.split(QLatin1Char('/')).mid(1);
        // Parameters fill exactly one segment each, so a different segment count can never fit.
        if (parts.size() != segments.size())
            continue;
        // Fresh for each route, so that values from a pattern that failed halfway do not leak into
        // the next try.
        QVariantMap params;
        bool ok = true;
        for (qsizetype i = 0; i < parts.size() && ok; ++i) {
            const QString &part = parts.at(i);
            const QString &segment = segments.at(i);
            if (part.startsWith(QLatin1Char(':'))) {
                // An empty segment ("//") fills no parameter.
                ok = !segment.isEmpty();
                // Decoding happens after the split, so a%2Fb stays one segment and arrives as the
                // single value a/b.
                params.insert(part.mid(1), QUrl::fromPercentEncoding(segment.toUtf8()));
            } else {
                // Fixed parts are compared as written: case counts, and escapes in the location
                // are not decoded.
                ok = part == segment;
            }
        }
        if (!ok)
            continue;

        QVariantMap query;
        const qsizetype queryAt = full.indexOf(QLatin1Char('?'));
        if (queryAt >= 0) {
            QString queryText = full.mid(queryAt + 1);
            // A fragment would otherwise end up in the last value: ?task=7#top must give 7.
            const qsizetype fragmentAt = queryText.indexOf(QLatin1Char('#'));
            if (fragmentAt >= 0)
                queryText.truncate(fragmentAt);
            const QUrlQuery parsed(queryText);
            for (const auto &[key, value] : parsed.queryItems(QUrl::FullyDecoded)) {
                // The first of repeated keys wins: ?task=1&task=2 keeps 1.
                if (!query.contains(key))
                    query.insert(key, value);
            }
        }

        RouteMatch m;
        m.name = route.name;
        m.pattern = route.pattern;
        m.pageKind = route.page;
        m.path = path;
        m.location = full;
        m.inShell = route.inShell;
        m.params = params;
        m.query = query;
        m.arguments = argumentsFor(route.name, params, query);
        // All conversation routes share one fixed key, so going from /ai/conversation/new to
        // /ai/conversation/12 keeps it. Other pages are keyed by path without the query, so
        // /chat?room=1 and /chat?room=2 also have the same key.
        m.pageKey = route.page == RoutePage::AiChatPage
                        ? QString::fromLatin1(kAiConversationPageKey)
                        : path;
        return m;
    }
    return std::nullopt;
}

std::optional<QString> RouteTable::linkRedirect(const RouteMatch &match)
{
    // Builds the target from one parameter of the match, or answers the bare module location when
    // that parameter is missing or empty. asPath tells whether the identifier becomes a path
    // segment or a query value.
    const auto target = [&](const QString &param, const QString &withId, const QString &bare,
                            bool asPath) {
        const QString id = match.params.value(param).toString();
        if (id.isEmpty())
            return bare;
        // Identifiers from links go back out encoded, so that they cannot add segments or
        // query parameters of their own.
        return withId + (asPath ? encodedSegment(id) : encodedQueryValue(id));
    };
    const QString &name = match.name;
    // Both room links open the room itself; the message identifier is not passed on. A roomId of
    // a&b gives /chat?room=a%26b.
    if (name == QLatin1String("roomLink") || name == QLatin1String("roomMessageLink"))
        return target(QStringLiteral("roomId"), QStringLiteral("/chat?room="),
                      QStringLiteral("/chat"), false);
    if (name == QLatin1String("taskLink"))
        return target(QStringLiteral("taskId"), QStringLiteral("/tasks?task="),
                      QStringLiteral("/tasks"), false);
    if (name == QLatin1String("letterLink"))
        return target(QStringLiteral("letterId"), QStringLiteral("/mail?letter="),
                      QStringLiteral("/mail"), false);
    // The only link whose identifier goes into the path: project 7 gives /projects/7, which match
    // resolves to the "project" route.
    if (name == QLatin1String("projectLink"))
        return target(QStringLiteral("projectId"), QStringLiteral("/projects/"),
                      QStringLiteral("/projects"), true);
    // Routes that are not links have no target here, and the caller gets nullopt.
    return std::nullopt;
}

} // namespace vesk
