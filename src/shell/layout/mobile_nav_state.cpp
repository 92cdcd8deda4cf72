/*
 * Keeps the state behind a narrow window's bottom bar, the open flag of the tools panel and the
 * last chosen tool module, and derives icons, accents and panel rows from it. The location is
 * passed in on each call rather than stored. The module changes by two paths: syncFromLocation
 * follows the location, and tapToolRow follows a tap. Both pieces of state share the one changed
 * signal, and navigation goes out through the callback given at construction.
 */
#include "mobile_nav_state.h"

#include "core/navigation/sidebar_module_item.h"
#include "shell/shell_guards.h"
#include "shell/shell_modules.h"
#include "ui_kit/theme/app_colors.h"

#include <QUrl>

namespace vesk {

namespace {

int accentRoleOf(const QString &moduleId)
{
    if (moduleId == QLatin1String("ai"))
        return ColorRole::Primary;
    if (moduleId == QLatin1String("chat"))
        return ColorRole::Info;
    if (moduleId == QLatin1String("tasks"))
        return ColorRole::Success;
    if (moduleId == QLatin1String("cloud"))
        return ColorRole::Warning;
    if (moduleId == QLatin1String("notes"))
        return ColorRole::Accent;
    // A module without an accent of its own, such as "mail", gives -1, which stands for the text
    // colour.
    return -1;
}

} // namespace

MobileNavState::MobileNavState(ShellGuards &guards, std::function<void(const QString &)> navigate,
                               QObject *parent)
    : QObject(parent), guards_(guards), navigate_(std::move(navigate))
{}

void MobileNavState::setToolsOpen(bool open)
{
    // An unchanged value emits nothing, so closeTools can be called on every navigation without
    // making bindings evaluate again.
    if (open == toolsOpen_)
        return;
    toolsOpen_ = open;
    Q_EMIT changed();
}

void MobileNavState::closeTools()
{
    setToolsOpen(false);
}

void MobileNavState::syncFromLocation(const QString &location)
{
    if (!isModuleRouteActive(location))
        return;
    QString module;
    // The first candidate found wins, so the order matters when a location holds two:
    // "/chat/tasks" gives "chat". Mail is not in the list, so going to "/mail" does not by itself
    // move the button to it.
    for (const char *candidate : {"ai", "notes", "cloud", "chat", "tasks"}) {
        if (location.contains(QLatin1Char('/') + QLatin1String(candidate))) {
            module = QString::fromLatin1(candidate);
            break;
        }
    }
    const std::optional<SidebarModuleItem> known = findSidebarModule(module);
    if (!known || known->isComingSoon() || module == activeToolModule_)
        return;
    activeToolModule_ = module;
    Q_EMIT changed();
}

bool MobileNavState::isModuleRouteActive(const QString &location)
{
    return ShellModules::isModuleLocation(location);
}

QString MobileNavState::toolModuleOf(const QString &location) const
{
    if (location.contains(QLatin1String("/ai")))
        return QStringLiteral("ai");
    // The stored module is looked up again; if it is unknown the result is empty, which
    // toolAccentRole turns into -1.
    return findSidebarModule(activeToolModule_) ? activeToolModule_ : QString();
}

QString MobileNavState::toolsIcon(const QString &location) const
{
    const bool active = isModuleRouteActive(location);
    const std::optional<SidebarModuleItem> module = findSidebarModule(toolModuleOf(location));
    // Without a usable module the button shows a generic icon. The active form depends on the
    // location being a module's: once "chat" is chosen, a location outside the modules shows
    // chat's plain icon.
    if (!module || module->isComingSoon())
        return active ? QStringLiteral("assets/icons/common/widget_4_bold.svg")
                      : QStringLiteral("assets/icons/common/widget_4_outline.svg");
    return active ? module->activeIcon : module->icon;
}

int MobileNavState::toolAccentRole(const QString &location) const
{
    if (location.contains(QLatin1String("/ai")))
        return ColorRole::Primary;
    const QString module = toolModuleOf(location);
    return module.isEmpty() ? -1 : accentRoleOf(module);
}

int MobileNavState::selectedPrimary(const QString &location) const
{
    if (location == QLatin1String("/"))
        return Home;
    if (location.startsWith(QLatin1String("/profile")))
        return Profile;
    return NoItem;
}

QList<MobileNavToolRow> MobileNavState::toolRowList(const QString &location,
                                                    const QString &selectedProjectId)
{
    // A module the lookup does not know counts as available, so its row navigates instead of
    // showing the toast.
    const auto comingSoon = [](const char *id) {
        const std::optional<SidebarModuleItem> module = findSidebarModule(QString::fromLatin1(id));
        return module && module->isComingSoon();
    };
    // The identifier "global" counts as no project, so the assistant row then opens "/ai".
    const bool inProject =
        !selectedProjectId.isEmpty() && selectedProjectId != QLatin1String("global");
    // The identifier is percent-encoded to stay one path segment: "a/b" gives
    // "/projects/a%2Fb/ai", which MainLayoutRules::projectIdOf decodes back.
    const QString aiRoute =
        inProject ? QStringLiteral("/projects/") +
                        QString::fromLatin1(QUrl::toPercentEncoding(selectedProjectId)) +
                        QStringLiteral("/ai")
                  : QStringLiteral("/ai");
    const auto row = [&](const char *id, const char *labelKey, const char *icon,
                         const char *activeIcon, const QString &route, bool soon,
                         const char *selectedBy) {
        // The selected flag looks anywhere in the location, so "/projects/7/tasks" marks the tasks
        // row although that row's route is "/tasks".
        return MobileNavToolRow{QString::fromLatin1(id),
                                QString::fromLatin1(labelKey),
                                QString::fromLatin1(icon),
                                QString::fromLatin1(activeIcon),
                                route,
                                soon,
                                location.contains(QLatin1String(selectedBy)),
                                accentRoleOf(QString::fromLatin1(id))};
    };
    return {
        row("ai", "sidebar.ai", "assets/icons/modules/stars_2_outline.svg",
            "assets/icons/modules/stars_2_bold.svg", aiRoute, false, "/ai"),
        row("tasks", "sidebar.tasks", "assets/icons/modules/clipboard_check_outline.svg",
            "assets/icons/modules/clipboard_check_bold.svg", QStringLiteral("/tasks"),
            comingSoon("tasks"), "/tasks"),
        row("chat", "sidebar.chat", "assets/icons/modules/circle_messages_3_outline.svg",
            "assets/icons/modules/circle_messages_3_bold.svg", QStringLiteral("/chat"),
            comingSoon("chat"), "/chat"),
        // The narrow window has no sidebar: without this row mail could not be reached there.
        row("mail", "sidebar.mail", "assets/icons/modules/message_outline.svg",
            "assets/icons/modules/message_bold.svg", QStringLiteral("/mail"), comingSoon("mail"),
            "/mail"),
        row("cloud", "sidebar.cloud", "assets/icons/modules/cloud_outline.svg",
            "assets/icons/modules/cloud_bold.svg", QStringLiteral("/cloud"), comingSoon("cloud"),
            "/cloud"),
        row("notes", "sidebar.notes", "assets/icons/common/edit_square_outline.svg",
            "assets/icons/common/edit_square_outline.svg", QStringLiteral("/notes"), true,
            "/notes"),
    };
}

QVariantList MobileNavState::toolRows(const QString &location,
                                      const QString &selectedProjectId) const
{
    QVariantList list;
    for (const MobileNavToolRow &row : toolRowList(location, selectedProjectId))
        list.append(QVariant::fromValue(row));
    return list;
}

void MobileNavState::tapPrimary(int item)
{
    closeTools();
    if (item == Profile)
        navigate_(QStringLiteral("/profile"));
    else
        guards_.showComingSoonToast();
}

void MobileNavState::tapToolRow(const QString &id, const QString &location,
                                const QString &selectedProjectId)
{
    closeTools();
    // The rows are built again from the arguments, so the same location and project give the route
    // and coming-soon state the panel showed. An identifier with no row only closes the panel.
    for (const MobileNavToolRow &row : toolRowList(location, selectedProjectId)) {
        if (row.id != id)
            continue;
        if (row.comingSoon) {
            guards_.showComingSoonToast();
            return;
        }
        const std::optional<SidebarModuleItem> module = findSidebarModule(id);
        // The button's module is set before navigating, so it is already current when the location
        // changes. A coming-soon row has returned above and leaves it alone.
        if (module && !module->isComingSoon() && activeToolModule_ != id) {
            activeToolModule_ = id;
            Q_EMIT changed();
        }
        navigate_(row.route);
        return;
    }
}

} // namespace vesk
