#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vesk {

// The screens a route can show. The root view picks a page's component by this value; each
// value's name is the screen's name in the route table and the logs.
namespace RoutePage {
Q_NAMESPACE
QML_ELEMENT
enum Kind
{
    // A redirect-only route shows nothing of its own.
    None,
    SignInScreen,
    ProjectsPage,
    ProjectAiChatPage,
    AiChatPage,
    ChatPage,
    TasksPage,
    TaskBoardScreen,
    ProjectCalendarPlaceholderPage,
    MailPage,
    CloudPlaceholderPage,
    ProfilePage,
    // A location that matches no route: a spinner that moves on.
    UnmatchedLocationPage
};
Q_ENUM_NS(Kind)

// The screen's name ("SignInScreen"); empty for None.
QString name(Kind kind);
} // namespace RoutePage

// What a location resolves to: the route, the screen it shows and the screen's arguments.
struct RouteMatch
{
    // Route name (stable identifier for code and QML), e.g. "projectChat".
    QString name;
    // The route's path pattern, e.g. "/projects/:projectId/chat".
    QString pattern;
    // The screen the route shows (none for redirect-only routes).
    RoutePage::Kind pageKind = RoutePage::None;
    // The matched path without the query, percent-encoded as it came.
    QString path;
    // Path and query as given.
    QString location;
    // Pages with the same key are the same page: moving between them keeps its state.
    QString pageKey;
    // Inside the shell's main layout (every route but "/login").
    bool inShell = true;
    // Decoded path parameters by name.
    QVariantMap params;
    // Decoded query parameters by name (the first value of a repeated name).
    QVariantMap query;
    // The arguments the screen is created with; an argument the location lacks is null.
    QVariantMap arguments;

    // The screen's name, empty for redirect-only routes.
    QString page() const { return RoutePage::name(pageKind); }
    bool isRedirectOnly() const { return pageKind == RoutePage::None; }
};

// The app's routes: every location it knows and the screen each shows. Pure lookup; the
// redirects that run before a route is shown are NavigationRedirect's.
class RouteTable
{
public:
    struct Route
    {
        QString name;
        QString pattern;
        RoutePage::Kind page = RoutePage::None;
        bool inShell = true;
    };

    static constexpr auto kAiConversationPageKey = "ai_conversation_page";

    // Every route in table order: "/login", then the shell's children.
    static const QList<Route> &routes();

    // The route a location matches, with its parameters and screen arguments; none when no
    // route matches. A trailing slash is ignored; the query plays no part in matching.
    static std::optional<RouteMatch> match(const QString &location);

    // The answer of a backend-link route (rooms, tasks, letters, projects under
    // "/businesses/"): the module location that opens the object, or none for other routes.
    static std::optional<QString> linkRedirect(const RouteMatch &match);

    // The location in canonical form: a leading slash, no trailing slash (except "/").
    static QString normalized(const QString &location);
    // The path part of a location (no query, no fragment), still percent-encoded.
    static QString pathOf(const QString &location);
};

} // namespace vesk
