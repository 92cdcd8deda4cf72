/*
 * Maps a module id to its accent colour in the theme and tells from a location's text whether it
 * belongs to a module page. Both are plain case-sensitive comparisons.
 */
#include "shell_modules.h"

#include "ui_kit/theme/app_colors.h"

#include <QStringList>

namespace vesk::ShellModules {

QColor accentColor(const AppColors &colors, const QString &moduleId)
{
    if (moduleId == QLatin1String("ai"))
        return colors.primary;
    if (moduleId == QLatin1String("chat"))
        return colors.info;
    if (moduleId == QLatin1String("tasks"))
        return colors.success;
    if (moduleId == QLatin1String("cloud"))
        return colors.warning;
    if (moduleId == QLatin1String("notes"))
        return colors.accent;
    return colors.text;
}

bool isModuleLocation(const QString &location)
{
    static const QStringList paths{QStringLiteral("/tasks"), QStringLiteral("/chat"),
                                   QStringLiteral("/cloud"), QStringLiteral("/notes"),
                                   QStringLiteral("/ai")};
    // The path may stand anywhere in the location: "/w/5/tasks/9" counts just as "/tasks" does. A
    // location with only "/mail" does not.
    for (const QString &path : paths)
        if (location.contains(path))
            return true;
    return false;
}

} // namespace vesk::ShellModules
