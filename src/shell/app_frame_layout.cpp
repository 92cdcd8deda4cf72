/*
 * Pure rules that turn sign-in, release and location values into layout decisions; no state is
 * kept between calls. The location rules start from headerPath, so a query, a fragment or a
 * trailing slash does not change their answer. The title key builds on currentModule, and the back
 * button on isTopLevel.
 */
#include "app_frame_layout.h"

#include <QRegularExpression>

namespace vesk {

bool AppFrameLayout::fullWindow(bool signedIn, bool releaseBlocked)
{
    return !signedIn || releaseBlocked;
}

bool AppFrameLayout::minimalBar(bool signedIn, bool releaseBlocked, bool shellLoading, bool hasUser,
                                int workspaceCount)
{
    const bool noWorkspace = !shellLoading && hasUser && workspaceCount == 0;
    return !signedIn || noWorkspace || releaseBlocked;
}

QString AppFrameLayout::headerPath(const QString &location)
{
    // "/ai/?x=1#top" becomes "/ai/" and then "/ai". The length limit leaves the root "/" whole.
    QString path = location.section(QLatin1Char('?'), 0, 0).section(QLatin1Char('#'), 0, 0);
    if (path.size() >= 4 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

bool AppFrameLayout::isTopLevel(const QString &location)
{
    static const QStringList tops = {
        QStringLiteral("/"),        QStringLiteral("/projects"), QStringLiteral("/ai"),
        QStringLiteral("/profile"), QStringLiteral("/search"),   QStringLiteral("/chat"),
        QStringLiteral("/tasks"),   QStringLiteral("/mail"),     QStringLiteral("/cloud")};
    // Matches "/projects/42/chat" but not "/projects/42/tasks", so the latter can show a back
    // button.
    static const QRegularExpression projectTop(QStringLiteral("^/projects/[^/]+/(ai|chat)$"));
    const QString path = headerPath(location);
    return path.isEmpty() || tops.contains(path) || projectTop.match(path).hasMatch();
}

bool AppFrameLayout::showBack(bool compact, bool canGoBack, const QString &location)
{
    return compact && canGoBack && !isTopLevel(location);
}

QString AppFrameLayout::currentModule(const QString &location)
{
    const QString path = headerPath(location);
    const QStringList segments = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // "/projects/42/board" splits into "projects", "42" and "board", which gives "board";
    // "/projects/42" has two segments and gives "ai". The plain "/projects" lacks the final slash,
    // misses this branch and gives "projects".
    if (path.startsWith(QLatin1String("/projects/")))
        return segments.size() > 2 ? segments.at(2) : QStringLiteral("ai");
    return segments.isEmpty() ? QStringLiteral("ai") : segments.first();
}

QString AppFrameLayout::moduleTitleKey(const QString &location)
{
    static const QStringList known = {QStringLiteral("ai"),       QStringLiteral("chat"),
                                      QStringLiteral("tasks"),    QStringLiteral("board"),
                                      QStringLiteral("calendar"), QStringLiteral("mail"),
                                      QStringLiteral("cloud"),    QStringLiteral("projects"),
                                      QStringLiteral("profile"),  QStringLiteral("search")};
    const QString module = currentModule(location);
    // An unknown module takes the title of "ai", so the key is one from the list above.
    return QStringLiteral("sidebar.") + (known.contains(module) ? module : QStringLiteral("ai"));
}

} // namespace vesk
