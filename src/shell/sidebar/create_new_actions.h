#pragma once

#include "core/navigation/sidebar_module_item.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

#include <functional>
#include <optional>

namespace vesk {

class ShellGuards;
class ShellViewModel;

// One row of the create-new menu.
struct CreateMenuEntry
{
    Q_GADGET
    QML_VALUE_TYPE(createMenuEntry)
    Q_PROPERTY(QString kind MEMBER kind CONSTANT)
    Q_PROPERTY(QString labelKey MEMBER labelKey CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(int colorRole MEMBER colorRole CONSTANT)
    Q_PROPERTY(bool comingSoon MEMBER comingSoon CONSTANT)
    Q_PROPERTY(int delay MEMBER delay CONSTANT)
    Q_PROPERTY(int group MEMBER group CONSTANT)

public:
    QString kind;
    QString labelKey;
    QString icon;
    // A ColorRole::Role; -1: the neutral text colour.
    int colorRole = -1;
    bool comingSoon = false;
    // Entrance delay in ms; -1: shown at once.
    int delay = 0;
    int group = 1;
};

// What the sidebar's create control, its menu and the keyboard's create commands do: the main
// button's caption for the current module, the menu's rows, and the create step of each kind.
// The creation dialogs belong to their modules and reach here as hooks; a module whose dialog
// is not built yet answers with the coming-soon notice, after the same permission checks.
class CreateNewActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("One per window, made by its start")
    Q_PROPERTY(QVariantList menuEntries READ menuEntryValues CONSTANT)

public:
    struct Hooks
    {
        std::function<void(const QString &location)> navigate;
        // Each answers whether something was created.
        std::function<QCoro::Task<bool>(std::optional<QString> projectId)> createTask{};
        std::function<QCoro::Task<bool>(QString workspaceId)> composeLetter{};
        std::function<QCoro::Task<bool>()> newChat{};
        std::function<void()> createWorkspace{};
        std::function<void()> createProject{};
    };

    CreateNewActions(ShellViewModel &shell, ShellGuards &guards, Hooks hooks,
                     QObject *parent = nullptr);

    // The translation key of a module's create caption, or its literal caption when that
    // names no known key.
    static QString createLabelKey(const SidebarModuleItem &module);
    // The main button's caption in a module (any id; a non-module gives "new chat").
    Q_INVOKABLE QString primaryLabelKey(const QString &currentModuleId) const;

    static QList<CreateMenuEntry> menuEntries();
    QVariantList menuEntryValues() const;

    // The create step of a module kind ("tasks", "mail", "chat", "notes", "cloud").
    QCoro::Task<> runModuleCreateAction(QString kind);
    // A row of the menu.
    Q_INVOKABLE void createKind(const QString &kind);
    // The main button in the module of the location.
    Q_INVOKABLE void primaryCreate(const QString &currentModuleId);

private:
    void openAi(bool inSelectedProject);

    ShellViewModel &shell_;
    ShellGuards &guards_;
    Hooks hooks_;
};

} // namespace vesk
