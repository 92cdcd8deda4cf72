#pragma once

#include <QAbstractListModel>
#include <QQmlEngine>
#include <QVariantList>

namespace vesk {

// The projects page's entries as a list model, so that a change to one project (its pin, its
// members arriving) redraws that entry alone and the others keep their state (hover, an open
// menu). The same projects in the same order change in place; anything else starts over.
class ProjectEntriesModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of ProjectsPageModel")

public:
    enum Roles
    {
        // The project's id.
        IdRole = Qt::UserRole + 1,
        // The whole entry map (see ProjectsPageModel.projects).
        EntryRole
    };
    Q_ENUM(Roles)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setEntries(const QVariantList &entries);

private:
    QVariantList entries_;
};

} // namespace vesk
