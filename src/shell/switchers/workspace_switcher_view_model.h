#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vesk {

class ShellViewModel;

// The workspace switcher's view of the shell state: the current workspace's name, picture and
// plan, the workspaces and the pending invitations its menu lists, and the answers the menu
// gives (switch, pin, accept, decline), which go to the shell view model by workspace id.
class WorkspaceSwitcherViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made over the window's shell view model")
    Q_PROPERTY(bool hasWorkspace READ hasWorkspace NOTIFY changed)
    // The current workspace's own name; the view shows the fallback caption without one.
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY changed)
    // Empty without a workspace.
    Q_PROPERTY(QString planLabelKey READ planLabelKey NOTIFY changed)
    Q_PROPERTY(int planTone READ planTone NOTIFY changed)
    // workspaceMenuItem values, in the shell's order.
    Q_PROPERTY(QVariantList workspaces READ workspaces NOTIFY changed)
    // invitationMenuItem values.
    Q_PROPERTY(QVariantList invitations READ invitations NOTIFY changed)

public:
    explicit WorkspaceSwitcherViewModel(ShellViewModel &shell, QObject *parent = nullptr);

    bool hasWorkspace() const;
    QString name() const;
    QString avatarUrl() const;
    QString planLabelKey() const;
    int planTone() const;
    QVariantList workspaces() const;
    QVariantList invitations() const;

    Q_INVOKABLE void switchTo(const QString &workspaceId);
    Q_INVOKABLE void togglePin(const QString &workspaceId);
    Q_INVOKABLE void acceptInvitation(const QString &workspaceId);
    Q_INVOKABLE void declineInvitation(const QString &workspaceId);

Q_SIGNALS:
    void changed();

private:
    ShellViewModel &shell_;
};

} // namespace vesk
