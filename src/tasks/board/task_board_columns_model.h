#pragma once

#include "task_column_cards_model.h"
#include "tasks/data/task_board_column.h"
#include "tasks/data/task_item.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vesk {

// The lists of the selected board in their order, each with its header values and its own
// card model, which lives as long as its list does (so a list's view keeps its scroll place
// when other lists change). The same lists in the same order change only their rows' values.
class TaskBoardColumnsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the board screen's model")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int boardTaskTotal READ boardTaskTotal NOTIFY boardTaskTotalChanged)

public:
    enum Role
    {
        ColumnIdRole = Qt::UserRole + 1,
        TitleRole,
        ColorRole,
        IconAssetRole,
        CardCountRole,
        // Persian digits.
        CardCountTextRole,
        ProgressRole,
        // The filled part's and the rest's texts ("۷۵٪", "۲۵٪").
        ProgressTextRole,
        RemainderTextRole,
        IsDoneColumnRole,
        IsCancelledColumnRole,
        // The column's JSON object, for the list dialog.
        ColumnRole,
        CardsRole,
    };
    Q_ENUM(Role)

    explicit TaskBoardColumnsModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(columns_.size()); }
    int boardTaskTotal() const { return int(total_); }
    TaskColumnCardsModel *cardsOf(const QString &columnId) const;

    void setBoard(const QList<TaskBoardColumn> &columns,
                  const QMap<QString, QList<TaskItem>> &tasksByColumn);

Q_SIGNALS:
    void countChanged();
    void boardTaskTotalChanged();

private:
    QList<TaskBoardColumn> columns_;
    QHash<QString, int> cardCounts_;
    qsizetype total_ = 0;
    QHash<QString, TaskColumnCardsModel *> cards_;
};

} // namespace vesk
