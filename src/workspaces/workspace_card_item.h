#pragma once

#include "workspaces/data/workspace_model.h"

#include <QJsonObject>
#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace vesk {

// A workspace as its card in a list of workspaces shows it.
struct WorkspaceCardItem
{
    Q_GADGET
    QML_VALUE_TYPE(workspaceCardItem)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString avatarUrl MEMBER avatarUrl)
    Q_PROPERTY(QString planText MEMBER planText)
    Q_PROPERTY(int membersCount MEMBER membersCount)
    Q_PROPERTY(QString roleLabelKey MEMBER roleLabelKey)
    Q_PROPERTY(int roleTone MEMBER roleTone)
    Q_PROPERTY(bool isPinned MEMBER isPinned)

public:
    QString id;
    QString name;
    QString avatarUrl;
    // The plan as the server names it; empty when there is none (the card says "free").
    QString planText;
    // 1 when unknown.
    int membersCount = 1;
    QString roleLabelKey;
    // A ColorRole::Role.
    int roleTone = 0;
    bool isPinned = false;

    static WorkspaceCardItem of(const WorkspaceModel &workspace);
};

// The cards' helper for views that hold workspaces as wire records.
class WorkspaceCards : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    static WorkspaceCards *create(QQmlEngine *, QJSEngine *) { return new WorkspaceCards(); }

    // A record that does not read gives an empty card.
    Q_INVOKABLE vesk::WorkspaceCardItem fromJson(const QJsonObject &record) const;
};

} // namespace vesk
