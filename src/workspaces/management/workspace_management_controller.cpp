#include "workspace_management_controller.h"

#include "core/logging/app_logger.h"
#include "workspace_members_form.h"
#include "workspace_settings_form.h"
#include "workspaces/data/shell_repository.h"
#include "workspaces/workspace_captions.h"
#include "workspaces/workspace_shell_access.h"

#include <QPointer>

namespace vesk {

namespace {

WorkspacePermissions allPermissions()
{
    WorkspacePermissions p;
    p.canChat = p.canMail = p.canManageProjects = p.canManageMembers = p.canViewAnalytics =
        p.canManageDepartments = p.canViewOkr = p.canManageOkr = p.canManageOkrPeriods =
            p.canManageCfr = p.canViewNotes = p.canCreateNote = p.canEditNote = p.canDeleteNote =
                p.canShareNote = p.canManageNoteTags = p.canManageNoteAttachments = p.canViewCrm =
                    p.canManageCrm = p.canManage = true;
    return p;
}

} // namespace

WorkspaceManagementController::WorkspaceManagementController(WorkspaceScreenServices services,
                                                             Tab initialTab, QObject *parent)
    : QObject(parent), services_(std::move(services))
{
    tab_ = initialTabFor(initialTab, services_.shell.currentWorkspace());
    settings_ = new WorkspaceSettingsForm(*this);
    members_ = new WorkspaceMembersForm(*this);
    settings_->resetInitialValues(shownWorkspace());
    connect(settings_, &WorkspaceSettingsForm::changed, this,
            &WorkspaceManagementController::changed);
    connect(members_, &WorkspaceMembersForm::changed, this,
            &WorkspaceManagementController::changed);
    connect(&services_.shell, &WorkspaceShellAccess::changed, this,
            &WorkspaceManagementController::followShell);
    loadTabData(tab_);
}

WorkspaceManagementController::~WorkspaceManagementController()
{
    open_ = false;
}

WorkspaceManagementController::Tab
WorkspaceManagementController::initialTabFor(Tab asked,
                                             const std::optional<WorkspaceModel> &current)
{
    if (current && !current->isManager)
        return Members;
    return asked;
}

WorkspaceModel WorkspaceManagementController::fallbackWorkspace(const QString &name)
{
    WorkspaceModel w;
    w.id = QStringLiteral("ws_default");
    w.name = name;
    w.plan = QStringLiteral("پایه");
    w.isManager = true;
    w.permissions = allPermissions();
    return w;
}

WorkspaceModel WorkspaceManagementController::shownWorkspace() const
{
    if (const auto current = services_.shell.currentWorkspace())
        return *current;
    return fallbackWorkspace(services_.text("shell.workspace_fallback"));
}

bool WorkspaceManagementController::isManager() const
{
    return shownWorkspace().isManager;
}

QString WorkspaceManagementController::roleLabelKey() const
{
    return WorkspaceCaptions::roleLabel(shownWorkspace()).key;
}

int WorkspaceManagementController::roleTone() const
{
    return WorkspaceCaptions::roleLabel(shownWorkspace()).tone;
}

bool WorkspaceManagementController::footerShown() const
{
    if (tab_ == Settings)
        return settings_->hasChanges();
    if (tab_ == Members)
        return members_->hasPendingChanges();
    return false;
}

void WorkspaceManagementController::followShell()
{
    settings_->setWorkspace(shownWorkspace());
    Q_EMIT changed();
}

void WorkspaceManagementController::close()
{
    if (!open_)
        return;
    open_ = false;
    Q_EMIT changed();
}

// ---- Tabs ----

void WorkspaceManagementController::changeTab(int tab)
{
    const auto chosen = Tab(tab);
    if (isComingSoon(chosen)) {
        services_.toastKey("sidebar.coming_soon", ColorRole::Info);
        return;
    }
    const auto current = services_.shell.currentWorkspace();
    if (chosen == Settings && current && !current->isManager) {
        services_.toastKey("workspace.permissions.settings_denied", ColorRole::Info);
        return;
    }
    tab_ = chosen;
    Q_EMIT changed();
    loadTabData(chosen);
}

QCoro::Task<> WorkspaceManagementController::loadTabData(Tab tab)
{
    QPointer<WorkspaceManagementController> self(this);
    const auto alive = [&] { return self && open_; };
    std::optional<WorkspaceModel> workspace = services_.shell.currentWorkspace();
    AppLogger &logger = services_.logger;
    if (!workspace) {
        try {
            const QList<WorkspaceModel> listed = co_await services_.repository.getWorkspaces();
            if (!listed.isEmpty())
                workspace = listed.first();
        } catch (const std::exception &error) {
            logger.debug(QStringLiteral("WorkspaceManagementDialog: error loading workspaces: ") +
                         QString::fromUtf8(error.what()));
        }
        if (!alive() || !workspace)
            co_return;
    }
    const QString id = workspace->id;
    if (tab == Settings) {
        if (settingsLoaded_ || settingsLoading_)
            co_return;
        settingsLoading_ = true;
        Q_EMIT changed();
        try {
            const WorkspaceModel detail =
                co_await services_.repository.getWorkspaceDetail(id, false);
            if (!alive())
                co_return;
            services_.shell.updateWorkspace(detail);
            // The tab starts from the loaded record, the stored instructions included.
            settings_->resetInitialValues(shownWorkspace());
            settingsLoaded_ = true;
        } catch (const std::exception &error) {
            if (!alive())
                co_return;
            logger.debug(QStringLiteral("WorkspaceManagementDialog: error loading settings: ") +
                         QString::fromUtf8(error.what()));
        }
        settingsLoading_ = false;
        Q_EMIT changed();
    } else if (tab == Members) {
        if (membersLoaded_ || membersLoading_)
            co_return;
        membersLoading_ = true;
        Q_EMIT changed();
        try {
            const QList<WorkspaceMember> loaded =
                co_await services_.repository.getWorkspaceMembers(id);
            if (!alive())
                co_return;
            memberList_ = loaded;
            membersLoaded_ = true;
        } catch (const std::exception &error) {
            if (!alive())
                co_return;
            logger.debug(QStringLiteral("WorkspaceManagementDialog: error loading members: ") +
                         QString::fromUtf8(error.what()));
        }
        membersLoading_ = false;
        Q_EMIT changed();
    }
}

QCoro::Task<> WorkspaceManagementController::retryMembers()
{
    QPointer<WorkspaceManagementController> self(this);
    [[maybe_unused]] const bool refreshed = co_await services_.shell.refreshAllAppData();
    if (!self || !open_ || membersLoading_)
        co_return;
    membersLoaded_ = false;
    co_await loadTabData(Members);
}

// ---- Footer ----

void WorkspaceManagementController::saveActiveTab()
{
    if (tab_ == Settings)
        settings_->save();
    else if (tab_ == Members)
        members_->applyPendingChanges();
}

void WorkspaceManagementController::discardActiveTab()
{
    if (tab_ == Settings)
        settings_->discardChanges();
    else if (tab_ == Members)
        members_->discardPendingChanges();
}

// ---- Guards ----

bool WorkspaceManagementController::ensureCanManageSettings(
    const std::optional<WorkspaceModel> &workspace) const
{
    if (!workspace || workspace->isManager)
        return true;
    services_.toastKey("workspace.permissions.settings_denied", ColorRole::Info);
    return false;
}

bool WorkspaceManagementController::ensureCanManageMembers(const WorkspaceModel &workspace) const
{
    if (workspace.permissions.canManageMembers)
        return true;
    services_.toastKey("workspace.permissions.manage_members_denied", ColorRole::Info);
    return false;
}

// ---- Settings and logo ----

QCoro::Task<bool> WorkspaceManagementController::saveSettings(QString name, QString slug,
                                                              QString description)
{
    Q_UNUSED(slug) // The server keeps no address slug yet.
    QPointer<WorkspaceManagementController> self(this);
    const auto workspace = services_.shell.currentWorkspace();
    if (!workspace || !ensureCanManageSettings(workspace))
        co_return false;
    try {
        const WorkspaceModel saved =
            co_await services_.repository.updateWorkspace(workspace->id, name, description);
        if (!self)
            co_return true;
        services_.shell.updateWorkspace(saved);
        co_return true;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self && open_)
            services_.toast(services_.failureText(error, "errors.update_workspace_failed"),
                            ColorRole::Error);
    }
    co_return false;
}

QByteArray WorkspaceManagementController::imageBytes(const QString &imageText)
{
    QString text = imageText.trimmed();
    if (text.startsWith(QLatin1String("data:"))) {
        const qsizetype comma = text.indexOf(QLatin1Char(','));
        if (comma < 0)
            return {};
        const QString header = text.left(comma);
        const QByteArray content = text.mid(comma + 1).toLatin1();
        if (header.endsWith(QLatin1String(";base64")))
            return QByteArray::fromBase64(content);
        return QByteArray::fromPercentEncoding(content);
    }
    return QByteArray::fromBase64(text.toLatin1());
}

void WorkspaceManagementController::pickLogo(const QString &imageText)
{
    uploadLogo(imageText);
}

QCoro::Task<bool> WorkspaceManagementController::uploadLogo(QString imageText)
{
    QPointer<WorkspaceManagementController> self(this);
    if (imageText.trimmed().isEmpty() || !open_)
        co_return false;
    const auto workspace = services_.shell.currentWorkspace();
    if (!workspace || !ensureCanManageSettings(workspace))
        co_return false;
    try {
        const QByteArray bytes = imageBytes(imageText);
        if (bytes.isEmpty())
            throw std::runtime_error("");
        const QString address =
            co_await services_.repository.uploadWorkspaceAvatar(workspace->id, bytes);
        if (!self || !open_)
            co_return false;
        // Re-read: the shell may have changed the record while the upload ran.
        WorkspaceModel changed = services_.shell.currentWorkspace().value_or(*workspace);
        if (changed.id != workspace->id)
            changed = *workspace;
        WorkspaceModel::Changes logo;
        logo.avatarUrl = address.isEmpty() ? std::optional<QString>() : address;
        services_.shell.updateWorkspace(changed.copyWith(logo));
        services_.toastKey("workspace.management.logo_updated_success", ColorRole::Success);
        co_return true;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self && open_)
            services_.toast(services_.failureText(error, "errors.upload_logo_failed"),
                            ColorRole::Error);
    }
    co_return false;
}

// ---- Members ----

WorkspaceMember WorkspaceManagementController::memberById(const QString &memberId) const
{
    for (const WorkspaceMember &m : memberList_)
        if (m.id == memberId)
            return m;
    WorkspaceMember none;
    none.status = QStringLiteral("active");
    return none;
}

bool WorkspaceManagementController::isOwnerId(const WorkspaceModel &workspace,
                                              const QString &memberId) const
{
    const QString ownerId = workspace.ownerId.value_or(QString());
    return memberById(memberId).isOwner || (!ownerId.isEmpty() && ownerId == memberId);
}

QCoro::Task<bool> WorkspaceManagementController::inviteMember(QString identifier,
                                                              AppWorkspaceMemberRole role)
{
    QPointer<WorkspaceManagementController> self(this);
    const auto workspace = services_.shell.currentWorkspace();
    if (!workspace || !ensureCanManageMembers(*workspace))
        co_return false;
    try {
        const WorkspaceMember invited =
            co_await services_.repository.inviteWorkspaceMember(workspace->id, identifier, role);
        if (self && open_) {
            bool replaced = false;
            for (WorkspaceMember &m : memberList_) {
                if (m.id == invited.id) {
                    m = invited;
                    replaced = true;
                    break;
                }
            }
            if (!replaced)
                memberList_.append(invited);
            Q_EMIT changed();
            QString shown = invited.name.trimmed();
            if (shown.isEmpty())
                shown = invited.identifier;
            if (shown.isEmpty())
                shown = identifier;
            services_.toast(services_.text("workspace.members_tab.invite_success", {shown}),
                            ColorRole::Success);
        }
        co_return true;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self && open_)
            services_.toast(services_.failureText(error, "workspace.members_tab.invite_failed"),
                            ColorRole::Error);
    }
    co_return false;
}

QCoro::Task<bool> WorkspaceManagementController::removeMember(QString memberId)
{
    QPointer<WorkspaceManagementController> self(this);
    const auto workspace = services_.shell.currentWorkspace();
    if (!workspace || !ensureCanManageMembers(*workspace))
        co_return false;
    if (isOwnerId(*workspace, memberId)) {
        services_.toastKey("workspace.members_tab.cannot_remove_owner", ColorRole::Error);
        co_return false;
    }
    try {
        co_await services_.repository.removeWorkspaceMember(workspace->id, memberId);
        if (self && open_) {
            memberList_.removeIf([&](const WorkspaceMember &m) { return m.id == memberId; });
            Q_EMIT changed();
            services_.toastKey("workspace.members_tab.member_removed", ColorRole::Warning);
        }
        co_return true;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self && open_)
            services_.toast(
                services_.failureText(error, "workspace.members_tab.remove_member_failed"),
                ColorRole::Error);
    }
    co_return false;
}

QCoro::Task<bool> WorkspaceManagementController::updateMemberRole(QString memberId,
                                                                  AppWorkspaceMemberRole role)
{
    QPointer<WorkspaceManagementController> self(this);
    const auto workspace = services_.shell.currentWorkspace();
    if (!workspace || !ensureCanManageMembers(*workspace))
        co_return false;
    if (isOwnerId(*workspace, memberId)) {
        services_.toastKey("workspace.members_tab.role_cannot_change_owner", ColorRole::Error);
        co_return false;
    }
    try {
        co_await services_.repository.updateWorkspaceMemberRole(workspace->id, memberId, role);
        if (self && open_) {
            for (WorkspaceMember &m : memberList_) {
                if (m.id == memberId) {
                    m = m.copyWith(role);
                    break;
                }
            }
            Q_EMIT changed();
            services_.toastKey("workspace.members_tab.role_updated", ColorRole::Success);
        }
        co_return true;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self && open_)
            services_.toast(
                services_.failureText(error, "workspace.members_tab.update_role_failed"),
                ColorRole::Error);
    }
    co_return false;
}

// ---- Leaving and deleting ----

void WorkspaceManagementController::leaveWorkspace()
{
    leave();
}

void WorkspaceManagementController::deleteWorkspace()
{
    remove();
}

QCoro::Task<> WorkspaceManagementController::leave()
{
    QPointer<WorkspaceManagementController> self(this);
    const auto workspace = services_.shell.currentWorkspace();
    if (!workspace)
        co_return;
    try {
        co_await services_.shell.leaveWorkspace(workspace->id);
        if (self && open_) {
            Q_EMIT closeRequested();
            services_.toastKey("workspace.settings_tab.leave_success", ColorRole::Success);
        }
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self && open_)
            services_.toast(services_.failureText(error, "errors.leave_workspace_failed"),
                            ColorRole::Error);
    }
}

QCoro::Task<> WorkspaceManagementController::remove()
{
    QPointer<WorkspaceManagementController> self(this);
    const auto workspace = services_.shell.currentWorkspace();
    if (!workspace || !ensureCanManageSettings(workspace))
        co_return;
    try {
        co_await services_.shell.deleteWorkspace(workspace->id);
        if (self && open_) {
            Q_EMIT closeRequested();
            services_.toastKey("workspace.management.delete_success", ColorRole::Success);
        }
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self && open_)
            services_.toast(services_.failureText(error, "errors.delete_workspace_failed"),
                            ColorRole::Error);
    }
}

} // namespace vesk
