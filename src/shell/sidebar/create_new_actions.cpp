/*
 * Turns a create request from the sidebar into a permission check, a creation hook and a change of
 * location. Requests arrive as a kind or as the current module's id; those for a module share one
 * coroutine, while workspace, project and assistant requests are handled synchronously. The
 * selected project and current workspace are read from the shell at the time of the request. The
 * coroutine moves to the module's page only after its hook answers true, so a cancelled dialog
 * leaves the user where they were.
 */
#include "create_new_actions.h"

#include "shell/shell_guards.h"
#include "shell/shell_view_model.h"
#include "ui_kit/theme/app_colors.h"

#include <QPointer>
#include <QUrl>

namespace vesk {

namespace {

// "ai" is left out on purpose: it has no creation hook, so both callers send it to openAi instead
// of the coroutine.
bool isModuleKind(const QString &kind)
{
    static const QStringList kinds{QStringLiteral("tasks"), QStringLiteral("mail"),
                                   QStringLiteral("chat"), QStringLiteral("notes"),
                                   QStringLiteral("cloud")};
    return kinds.contains(kind);
}

} // namespace

// The shell and the guards are held by reference and must outlive this object. The navigate hook
// has to be set, since it is called without a check; an empty creation hook leads to the
// coming-soon notice.
CreateNewActions::CreateNewActions(ShellViewModel &shell, ShellGuards &guards, Hooks hooks,
                                   QObject *parent)
    : QObject(parent), shell_(shell), guards_(guards), hooks_(std::move(hooks))
{}

// An explicit key wins. Otherwise the literal Persian caption is matched, so "وظیفه جدید" gives
// "sidebar.cta.new_task", and an unmatched caption comes back unchanged.
QString CreateNewActions::createLabelKey(const SidebarModuleItem &module)
{
    if (!module.ctaKey.isEmpty())
        return module.ctaKey;
    const QString &label = module.ctaLabel;
    // The zero-width non-joiner is invisible in source, so it is spelled as a code point. Captions
    // with and without it compare unequal, which is why the chat caption is tested in two
    // spellings.
    const QString zwnj(QChar(0x200C));
    if (label == QStringLiteral("گفت") + zwnj + QStringLiteral("وگو جدید") ||
        label == QStringLiteral("گفتگو جدید"))
        return QStringLiteral("sidebar.cta.new_chat");
    if (label == QStringLiteral("گفت") + zwnj + QStringLiteral("وگو هوش") + zwnj +
                     QStringLiteral("مصنوعی جدید"))
        return QStringLiteral("sidebar.cta.new_ai_chat");
    if (label == QStringLiteral("وظیفه جدید"))
        return QStringLiteral("sidebar.cta.new_task");
    if (label == QStringLiteral("نامه جدید"))
        return QStringLiteral("sidebar.cta.new_mail");
    if (label == QStringLiteral("بارگذاری فایل") ||
        label == QStringLiteral("بارگذاری در فضای ابری"))
        return QStringLiteral("sidebar.cta.upload_cloud");
    return label;
}

QString CreateNewActions::primaryLabelKey(const QString &currentModuleId) const
{
    const std::optional<SidebarModuleItem> module = findSidebarModule(currentModuleId);
    return module ? createLabelKey(*module) : QStringLiteral("sidebar.cta.new_chat");
}

QList<CreateMenuEntry> CreateNewActions::menuEntries()
{
    const auto entry = [](const char *kind, const char *key, const char *icon, int role,
                          bool comingSoon, int delay, int group) {
        return CreateMenuEntry{QString::fromLatin1(kind),
                               QString::fromLatin1(key),
                               QString::fromLatin1(icon),
                               role,
                               comingSoon,
                               delay,
                               group};
    };
    // The rows appear in this order. Delays rise in steps of 20 ms from 10 to 130, except for
    // notes, whose -1 gives it no delay. The coming-soon flags on notes and cloud mirror the
    // branch in runModuleCreateAction that only shows the notice; change both together.
    return {
        entry("ai", "sidebar.cta.new_ai_chat", "assets/icons/modules/stars_2_outline.svg",
              ColorRole::Primary, false, 10, 1),
        entry("chat", "sidebar.cta.new_chat", "assets/icons/modules/circle_messages_3_outline.svg",
              ColorRole::Info, false, 30, 1),
        entry("tasks", "sidebar.cta.new_task", "assets/icons/modules/clipboard_check_outline.svg",
              ColorRole::Success, false, 50, 1),
        entry("mail", "sidebar.cta.new_mail", "assets/icons/modules/message_outline.svg",
              ColorRole::Warning, false, 70, 1),
        entry("notes", "sidebar.cta.new_note", "assets/icons/common/edit_square_outline.svg",
              ColorRole::Accent, true, -1, 1),
        entry("cloud", "sidebar.cta.upload_cloud", "assets/icons/modules/cloud_outline.svg",
              ColorRole::Accent, true, 90, 1),
        entry("workspace", "sidebar.cta.new_workspace", "assets/icons/common/widget_4_outline.svg",
              -1, false, 110, 2),
        entry("project", "sidebar.cta.new_project", "assets/icons/common/folder_file_outline.svg",
              -1, false, 130, 2),
    };
}

QVariantList CreateNewActions::menuEntryValues() const
{
    QVariantList list;
    for (const CreateMenuEntry &entry : menuEntries())
        list.append(QVariant::fromValue(entry));
    return list;
}

QCoro::Task<> CreateNewActions::runModuleCreateAction(QString kind)
{
    // This object may be destroyed while a dialog is awaited. After each co_await, self is tested
    // before hooks_ is touched again.
    QPointer<CreateNewActions> self(this);
    if (kind == QLatin1String("notes") || kind == QLatin1String("cloud")) {
        guards_.showComingSoonToast();
        co_return;
    }
    if (kind == QLatin1String("tasks")) {
        if (!hooks_.createTask) {
            guards_.showComingSoonToast();
            co_return;
        }
        // Stays empty when no project is selected. The id is copied before the wait, so a later
        // change of selection doesn't affect the task being created.
        std::optional<QString> projectId;
        if (shell_.state().selectedProject)
            projectId = shell_.state().selectedProject->id;
        const bool created = co_await hooks_.createTask(projectId);
        if (self && created)
            hooks_.navigate(QStringLiteral("/tasks"));
        co_return;
    }
    if (kind == QLatin1String("mail")) {
        // A copy, so the guard and the letter concern the same workspace. Without a current
        // workspace the request ends with no notice from here.
        const std::optional<WorkspaceModel> workspace = shell_.state().currentWorkspace;
        if (!workspace || !guards_.ensureCanUseMail(workspace))
            co_return;
        if (!hooks_.composeLetter) {
            guards_.showComingSoonToast();
            co_return;
        }
        const bool sent = co_await hooks_.composeLetter(workspace->id);
        if (self && sent)
            hooks_.navigate(QStringLiteral("/mail"));
        co_return;
    }
    if (kind == QLatin1String("chat")) {
        if (!guards_.ensureCanUseChat())
            co_return;
        if (!hooks_.newChat) {
            guards_.showComingSoonToast();
            co_return;
        }
        const bool opened = co_await hooks_.newChat();
        if (self && opened)
            hooks_.navigate(QStringLiteral("/chat"));
    }
}

void CreateNewActions::createKind(const QString &kind)
{
    if (isModuleKind(kind)) {
        // The returned task is dropped: a QCoro task starts at once and runs on detached, so this
        // call returns at the first suspension and nobody here sees the outcome.
        runModuleCreateAction(kind);
        return;
    }
    if (kind == QLatin1String("workspace")) {
        if (hooks_.createWorkspace)
            hooks_.createWorkspace();
        else
            guards_.showComingSoonToast();
        return;
    }
    if (kind == QLatin1String("project")) {
        if (!guards_.ensureCanManageProjects())
            return;
        if (hooks_.createProject)
            hooks_.createProject();
        else
            guards_.showComingSoonToast();
        return;
    }
    // The kind is tested first, so an unknown kind ends here silently without triggering the chat
    // guard.
    if (kind == QLatin1String("ai") && guards_.ensureCanUseChat())
        openAi(true);
}

void CreateNewActions::primaryCreate(const QString &currentModuleId)
{
    if (isModuleKind(currentModuleId)) {
        runModuleCreateAction(currentModuleId);
        return;
    }
    // The main button opens the assistant on its own page, also inside a project.
    if (guards_.ensureCanUseChat())
        openAi(false);
}

void CreateNewActions::openAi(bool inSelectedProject)
{
    shell_.selectModule(QStringLiteral("ai"));
    // Read after selectModule, so the location is built from the state that call leaves behind.
    const std::optional<ProjectModel> &project = shell_.state().selectedProject;
    if (inSelectedProject && project)
        hooks_.navigate(QStringLiteral("/projects/") +
                        QString::fromLatin1(QUrl::toPercentEncoding(project->id)) +
                        QStringLiteral("/ai"));
    else
        hooks_.navigate(QStringLiteral("/ai"));
}

} // namespace vesk
