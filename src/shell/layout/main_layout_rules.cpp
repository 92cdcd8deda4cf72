/*
 * Works out from location strings and a few shell values how the main layout looks and which
 * project should be selected. The functions keep no state between calls, so the same input gives
 * the same answer. projectSync builds on projectIdOf and only returns a decision; its caller
 * applies it to the shell.
 */
#include "main_layout_rules.h"

#include <QRegularExpression>
#include <QUrl>

namespace vesk::MainLayoutRules {

bool hideNavBar(const QString &location)
{
    return location.contains(QLatin1String("/chat")) ||
           location.contains(QLatin1String("/conversation"));
}

bool hideHeader(const QString &location)
{
    return location.startsWith(QLatin1String("/profile"));
}

QString moduleSegmentOf(const QString &location)
{
    static const QRegularExpression insideProject(QStringLiteral("^/projects/[^/]+/([^/]+)"));
    const QRegularExpressionMatch match = insideProject.match(location);
    // The pattern needs a segment after the identifier: "/projects/7/tasks" gives "tasks", while
    // "/projects/7" falls through to its first segment, "projects".
    if (match.hasMatch())
        return match.captured(1);
    if (location.startsWith(QLatin1Char('/'))) {
        const QString first = location.mid(1).section(QLatin1Char('/'), 0, 0);
        if (!first.isEmpty())
            return first;
    }
    return QStringLiteral("ai");
}

bool isProjectModulePage(bool projectSelected, const QString &location)
{
    const bool inProject = projectSelected || location.contains(QLatin1String("/projects/"));
    return inProject && (location.contains(QLatin1String("/conversation")) ||
                         location.contains(QLatin1String("/tasks")) ||
                         location.contains(QLatin1String("/chat")));
}

bool showsNoWorkspaceScreen(bool isLoading, bool hasUser, int workspaceCount)
{
    return !isLoading && hasUser && workspaceCount == 0;
}

std::optional<QString> projectIdOf(const QString &location)
{
    static const QRegularExpression project(QStringLiteral("^/projects/([^/?#]+)"));
    const QRegularExpressionMatch match = project.match(location);
    if (!match.hasMatch())
        return std::nullopt;
    // Decoding comes after the match, so an encoded slash does not end the identifier:
    // "/projects/a%2Fb/tasks" gives "a/b".
    return QUrl::fromPercentEncoding(match.captured(1).toUtf8());
}

ProjectSync projectSync(const QString &location, const std::optional<QString> &selectedProjectId)
{
    // An empty selection does not equal an identifier, so it gives Select.
    if (const std::optional<QString> id = projectIdOf(location))
        return selectedProjectId == id ? ProjectSync::Keep : ProjectSync::Select;
    if (selectedProjectId && !location.contains(QLatin1String("/conversation")))
        return ProjectSync::Clear;
    return ProjectSync::Keep;
}

} // namespace vesk::MainLayoutRules
