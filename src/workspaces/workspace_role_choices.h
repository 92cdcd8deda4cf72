#pragma once

#include "workspaces/data/workspace_member.h"

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>

namespace vesk {

// The role dropdown's trigger at one height: compact up to 26 px.
struct WorkspaceRoleTriggerLook
{
    Q_GADGET
    QML_VALUE_TYPE(workspaceRoleTriggerLook)
    Q_PROPERTY(bool compact MEMBER compact CONSTANT)
    Q_PROPERTY(qreal horizontalPadding MEMBER horizontalPadding CONSTANT)
    Q_PROPERTY(qreal fontSize MEMBER fontSize CONSTANT)
    Q_PROPERTY(qreal lineHeight MEMBER lineHeight CONSTANT)
    Q_PROPERTY(qreal arrowSize MEMBER arrowSize CONSTANT)

public:
    bool compact = false;
    qreal horizontalPadding = 10;
    qreal fontSize = 12;
    // A multiple of the font size.
    qreal lineHeight = 1.3333;
    qreal arrowSize = 11;

    friend bool operator==(const WorkspaceRoleTriggerLook &,
                           const WorkspaceRoleTriggerLook &) = default;
};

// The roles a workspace member can be given, as the role dropdown lists them (manager,
// member, guest), with their captions, icons and the trigger's look.
class WorkspaceRoleChoices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum Role
    {
        Manager = int(AppWorkspaceMemberRole::manager),
        Member = int(AppWorkspaceMemberRole::member),
        Guest = int(AppWorkspaceMemberRole::guest)
    };
    Q_ENUM(Role)

    using QObject::QObject;
    static WorkspaceRoleChoices *create(QQmlEngine *, QJSEngine *)
    {
        return new WorkspaceRoleChoices();
    }

    // In the menu's order.
    Q_INVOKABLE QVariantList roles() const { return {Manager, Member, Guest}; }
    Q_INVOKABLE QString labelKey(int role) const;
    Q_INVOKABLE QString iconAsset(int role) const;
    Q_INVOKABLE vesk::WorkspaceRoleTriggerLook triggerLook(qreal height) const;
};

} // namespace vesk
