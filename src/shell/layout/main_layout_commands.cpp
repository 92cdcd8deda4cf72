/*
 * Turns command identifiers and back requests into calls on the shell state, the guards, the
 * create actions and the window's hooks. shortcutList pairs identifiers with key sequences and run
 * maps an identifier to its action, so both have to spell it alike. systemBack tries the steps of
 * escape first and remembers between calls when it last asked for the exit hint. The navigate hook
 * is called unchecked and has to be set; the other hooks may be empty.
 */
#include "main_layout_commands.h"

#include "core/navigation/sidebar_module_item.h"
#include "desktop/shortcuts/app_shortcuts.h"
#include "shell/shell_guards.h"
#include "shell/shell_view_model.h"
#include "shell/sidebar/create_new_actions.h"

#include <QUrl>
#include <QVariantMap>

namespace vesk {

namespace {

// Makes an unset hook a no-op; calling an empty std::function directly would throw
// std::bad_function_call.
void call(const std::function<void()> &hook)
{
    if (hook)
        hook();
}

} // namespace

// The shell, the guards and the create actions are held by reference and have to outlive this
// object; the hooks are its own.
MainLayoutCommands::MainLayoutCommands(ShellViewModel &shell, ShellGuards &guards,
                                       CreateNewActions &create, Hooks hooks, QObject *parent)
    : QObject(parent), shell_(shell), guards_(guards), create_(create), hooks_(std::move(hooks))
{}

QList<MainLayoutCommands::Shortcut> MainLayoutCommands::shortcutList()
{
    QList<Shortcut> list;
    for (const AppShortcut &shortcut : appShortcutCatalog())
        if (shortcut.bound && shortcut.id != QLatin1String("quit"))
            list.append({shortcut.id, shortcut.sequence()});
    // The Back key is the platform's back request, which goes back only when nothing stands
    // above the page and no field holds the keys (systemBack).
    for (const ExtraShortcutActivator &extra : extraShortcutActivators())
        list.append({extra.sequence == QLatin1String("Back") ? QStringLiteral("system_back")
                                                             : extra.commandId,
                     extra.sequence});
    return list;
}

QVariantList MainLayoutCommands::shortcutValues() const
{
    QVariantList list;
    for (const Shortcut &shortcut : shortcutList())
        list.append(QVariantMap{{QStringLiteral("id"), shortcut.id},
                                {QStringLiteral("sequence"), shortcut.sequence}});
    return list;
}

void MainLayoutCommands::run(const QString &id)
{
    const auto go = [this](const char *location) {
        hooks_.navigate(QString::fromLatin1(location));
    };
    const auto create = [this](const char *kind) {
        create_.runModuleCreateAction(QString::fromLatin1(kind));
    };
    // The position in this list, not the name, picks the module: module_tasks is at index 2 and
    // opens the third entry of sortedSidebarModules, so the two orders have to agree.
    static const QStringList modules{
        QStringLiteral("module_ai"),    QStringLiteral("module_chat"),
        QStringLiteral("module_tasks"), QStringLiteral("module_mail"),
        QStringLiteral("module_cloud"), QStringLiteral("module_notes")};
    if (const qsizetype at = modules.indexOf(id); at >= 0) {
        openModuleByNumber(int(at));
    } else if (id == QLatin1String("search")) {
        // Without a search hook the user gets the coming-soon notice, where other commands with an
        // unset hook silently do nothing.
        if (hooks_.search)
            hooks_.search();
        else
            guards_.showComingSoonToast();
    } else if (id == QLatin1String("new_action")) {
        // A location that begins with "/mail" starts a mail. Any other, including the empty one
        // used when no location hook is set, leads to the AI page.
        const QString location = hooks_.location ? hooks_.location() : QString();
        if (location.startsWith(QLatin1String("/mail"))) {
            create("mail");
        } else {
            shell_.selectModule(QStringLiteral("ai"));
            go("/ai");
        }
    } else if (id == QLatin1String("new_window")) {
        call(hooks_.openNewWindow);
    } else if (id == QLatin1String("toggle_sidebar")) {
        shell_.toggleSidebarExpanded();
    } else if (id == QLatin1String("navigate_back")) {
        call(hooks_.goBack);
    } else if (id == QLatin1String("navigate_forward")) {
        call(hooks_.goForward);
    } else if (id == QLatin1String("move_window_top")) {
        call(hooks_.snapToTopHalf);
    } else if (id == QLatin1String("move_window_bottom")) {
        call(hooks_.snapToBottomHalf);
    } else if (id == QLatin1String("refresh")) {
        call(hooks_.refresh);
    } else if (id == QLatin1String("all_projects")) {
        go("/projects");
    } else if (id == QLatin1String("new_project")) {
        create_.createKind(QStringLiteral("project"));
    } else if (id == QLatin1String("new_ai_chat")) {
        // The draft first: the page keeps an open conversation that has messages, taking it
        // for a prompt just handed over.
        call(hooks_.startNewAiConversation);
        go("/ai/conversation/new");
    } else if (id == QLatin1String("view_all_ai_chats") || id == QLatin1String("focus_ai_prompt")) {
        go("/ai");
    } else if (id == QLatin1String("new_chat")) {
        create("chat");
    } else if (id == QLatin1String("new_task")) {
        create("tasks");
    } else if (id == QLatin1String("new_mail")) {
        create("mail");
    } else if (id == QLatin1String("upload_cloud")) {
        create("cloud");
    } else if (id == QLatin1String("escape")) {
        // Calls the hook directly: unlike escape(), it looks at neither the focus nor canPop.
        call(hooks_.closeTopRoute);
    } else if (id == QLatin1String("help")) {
        call(hooks_.showShortcuts);
    }
}

// systemBack goes on to its own steps only when this returns None. For a focused field it just
// reports LeaveField and changes nothing itself.
MainLayoutCommands::BackStep MainLayoutCommands::escape(bool focusInTextField)
{
    if (focusInTextField)
        return BackStep::LeaveField;
    if (hooks_.canPop && hooks_.canPop()) {
        // Forgets an earlier exit hint, so the next request that finds nothing to close or go back
        // to shows the hint again instead of leaving.
        lastBackPressAt_.reset();
        call(hooks_.closeTopRoute);
        return BackStep::ClosePage;
    }
    return BackStep::None;
}

MainLayoutCommands::BackStep MainLayoutCommands::systemBack(bool focusInTextField)
{
    if (const BackStep step = escape(focusInTextField); step != BackStep::None)
        return step;
    if (hooks_.canGoBack && hooks_.canGoBack()) {
        lastBackPressAt_.reset();
        call(hooks_.goBack);
        return BackStep::GoBack;
    }
    // With a hint at 5000, a request at 7000 still exits, since the difference of 2000 is not
    // above kExitWindowMs, while one at 7001 shows a new hint. Without a clock hook each reading
    // is 0, so the second such request exits however late it comes.
    const qint64 now = hooks_.now ? hooks_.now() : 0;
    if (!lastBackPressAt_ || now - *lastBackPressAt_ > kExitWindowMs) {
        lastBackPressAt_ = now;
        return BackStep::ExitHint;
    }
    // Cleared before the hook runs: should the application stay open, the next request starts with
    // the hint again.
    lastBackPressAt_.reset();
    call(hooks_.exitApplication);
    return BackStep::Exit;
}

void MainLayoutCommands::openModuleByNumber(int index)
{
    const QList<SidebarModuleItem> modules = sortedSidebarModules();
    // An index past the end of the catalogue is ignored, so a shorter catalogue leaves the higher
    // numbers without effect.
    if (index < 0 || index >= modules.size())
        return;
    const SidebarModuleItem &module = modules.at(index);
    // Checked before the mail guard, so a module that is still coming soon shows its notice and
    // never reaches that guard.
    if (module.isComingSoon()) {
        guards_.showComingSoonToast();
        return;
    }
    // The guard is asked for mail alone, and a refusal ends here with the location unchanged.
    if (module.id == QLatin1String("mail") && !guards_.ensureCanUseMail())
        return;
    const std::optional<ProjectModel> &project = shell_.state().selectedProject;
    const bool projectModule = module.id == QLatin1String("ai") ||
                               module.id == QLatin1String("chat") ||
                               module.id == QLatin1String("tasks");
    // Percent-encoding keeps the project id a single path segment: an id "a/b" with the chat
    // module gives "/projects/a%2Fb/chat". With no project selected, the module's own route is
    // used.
    if (project && projectModule)
        hooks_.navigate(QStringLiteral("/projects/") +
                        QString::fromLatin1(QUrl::toPercentEncoding(project->id)) +
                        QLatin1Char('/') + module.id);
    else
        hooks_.navigate(module.route);
}

} // namespace vesk
