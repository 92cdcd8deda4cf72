#pragma once

#include "core/providers/provider_container.h"
#include "main_layout_commands.h"
#include "mobile_nav_state.h"
#include "shell/header/module_header_model.h"
#include "shell/sidebar/create_new_actions.h"
#include "shell/sidebar/shell_sidebar_model.h"
#include "shell/switchers/workspace_switcher_view_model.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace vesk {

class AppRouter;
class ShellViewModel;

// The signed-in window's main layout as its views reach it: the sidebar, the page header, the
// compact bar, the keyboard commands and the create-new steps, all over the window's router and
// shell state; what the location leaves out of a narrow window; the selected project following
// the location; and the start-up steps, run once per window when the layout first shows.
class ShellLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("One per window, made by its start")
    Q_PROPERTY(vesk::ShellSidebarModel *sidebar READ sidebar CONSTANT)
    Q_PROPERTY(vesk::ModuleHeaderModel *header READ header CONSTANT)
    Q_PROPERTY(vesk::MobileNavState *mobileNav READ mobileNav CONSTANT)
    Q_PROPERTY(vesk::MainLayoutCommands *commands READ commands CONSTANT)
    Q_PROPERTY(vesk::CreateNewActions *createNew READ createNew CONSTANT)
    Q_PROPERTY(vesk::WorkspaceSwitcherViewModel *switcher READ switcher CONSTANT)
    Q_PROPERTY(QString location READ location NOTIFY locationChanged)
    Q_PROPERTY(bool hideNavBar READ hideNavBar NOTIFY locationChanged)
    Q_PROPERTY(bool hideHeader READ hideHeader NOTIFY locationChanged)
    Q_PROPERTY(QString selectedProjectId READ selectedProjectId NOTIFY shellChanged)
    Q_PROPERTY(bool showsNoWorkspaceScreen READ showsNoWorkspaceScreen NOTIFY shellChanged)

public:
    struct Hooks
    {
        std::function<void()> openNewWindow{};
        std::function<void()> snapToTopHalf{};
        std::function<void()> snapToBottomHalf{};
        // The settings' start-up steps (the one-time notification request and its sync).
        std::function<void()> startupServices{};
        // Opens the keyboard shortcuts dialog.
        std::function<void()> showShortcuts{};
        // Opens the create-task dialog for the project, or for none; none: not available.
        std::function<void(std::optional<QString> projectId)> createTask{};
        // Opens a fresh AI conversation draft (the new-AI-chat command goes to it).
        std::function<void()> startNewAiConversation{};
        // Leaves the application (the second system back request in a row).
        std::function<void()> exitApplication{};
        // Monotonic milliseconds for the exit hint's two seconds; the app clock's when none.
        std::function<qint64()> now{};
    };

    ShellLayout(ProviderContainer &container, Hooks hooks, QObject *parent = nullptr);
    ~ShellLayout() override;

    ShellSidebarModel *sidebar() const { return sidebar_.get(); }
    ModuleHeaderModel *header() const { return header_.get(); }
    MobileNavState *mobileNav() const { return mobileNav_.get(); }
    MainLayoutCommands *commands() const { return commands_.get(); }
    CreateNewActions *createNew() const { return createNew_.get(); }
    WorkspaceSwitcherViewModel *switcher() const { return switcher_.get(); }

    QString location() const;
    bool hideNavBar() const;
    bool hideHeader() const;
    QString selectedProjectId() const;
    bool showsNoWorkspaceScreen() const;

    // The layout is on screen: the start-up steps run once, after this turn of the event loop.
    Q_INVOKABLE void started();
    Q_INVOKABLE void navigate(const QString &location);
    // The module becomes the shell's selected one (the sidebar marks it), then its location
    // opens: as the sidebar's own entry does.
    Q_INVOKABLE void openModule(const QString &moduleId, const QString &location);
    // The shell's selected project, as the pages ask for it.
    Q_INVOKABLE void selectProjectById(const QString &projectId);
    Q_INVOKABLE void clearSelectedProject();

Q_SIGNALS:
    // The create menu's "new project", after the manage check.
    void createProjectRequested();
    // The create menu's "new workspace".
    void createWorkspaceRequested();
    // The create menu's "new chat" (and its keyboard command), after the chat check.
    void newChatRequested();
    void locationChanged();
    void shellChanged();

private:
    void followLocation();

    AppRouter &router_;
    ShellViewModel &shell_;
    Hooks hooks_;
    std::unique_ptr<CreateNewActions> createNew_;
    std::unique_ptr<ShellSidebarModel> sidebar_;
    std::unique_ptr<ModuleHeaderModel> header_;
    std::unique_ptr<MobileNavState> mobileNav_;
    std::unique_ptr<MainLayoutCommands> commands_;
    std::unique_ptr<WorkspaceSwitcherViewModel> switcher_;
    bool started_ = false;
};

} // namespace vesk
