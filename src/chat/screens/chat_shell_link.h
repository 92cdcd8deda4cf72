#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace vesk {

// A project of the shell's list, as the inbox matches rooms to it.
struct ChatShellProject
{
    QString id{};
    QString name{};

    friend bool operator==(const ChatShellProject &, const ChatShellProject &) = default;
};

// What the inbox follows of the window's shell, which sits above the chat: the signed-in user,
// the current workspace and its changes, the workspace and project lists, the selected project,
// and the window's focus and the application's return to the foreground. The window's start
// fills it from the shell; tests drive one of their own.
class ChatShellLink : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QString currentUserId() const = 0;
    virtual std::optional<QString> currentWorkspaceId() const = 0;
    virtual QStringList workspaceIds() const = 0;
    virtual QList<ChatShellProject> projects() const = 0;
    virtual std::optional<ChatShellProject> selectedProject() const = 0;

Q_SIGNALS:
    // An empty id stands for none.
    void workspaceChanged(const QString &previous, const QString &current);
    void windowFocused();
    void appResumed();
};

} // namespace vesk
