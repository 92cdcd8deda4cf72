/*
 * Presents a board's columns as a flat list for QML, each row joined with its card count, progress
 * and a nested card model. setBoard is the one place that changes the data: it fills the card
 * models, swaps in the columns, counts and total, tells the views, and then drops the models of
 * columns that are gone. data computes the header values from that state on each read, so nothing
 * derived has to be kept in step.
 */
#include "task_board_columns_model.h"

#include "core/locale/bidi_text.h"
#include "core/locale/persian_digits.h"
#include "task_board_rules.h"

#include <QSet>

namespace vesk {

TaskBoardColumnsModel::TaskBoardColumnsModel(QObject *parent) : QAbstractListModel(parent) {}

int TaskBoardColumnsModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row, and rows have no children in a flat list.
    return parent.isValid() ? 0 : int(columns_.size());
}

QHash<int, QByteArray> TaskBoardColumnsModel::roleNames() const
{
    return {{ColumnIdRole, "columnId"},
            {TitleRole, "title"},
            {ColorRole, "columnColor"},
            {IconAssetRole, "iconAsset"},
            {CardCountRole, "cardCount"},
            {CardCountTextRole, "cardCountText"},
            {ProgressRole, "progress"},
            {ProgressTextRole, "progressText"},
            {RemainderTextRole, "remainderText"},
            {IsDoneColumnRole, "isDoneColumn"},
            {IsCancelledColumnRole, "isCancelledColumn"},
            {ColumnRole, "column"},
            {CardsRole, "cards"}};
}

TaskColumnCardsModel *TaskBoardColumnsModel::cardsOf(const QString &columnId) const
{
    // Null for an identifier that is not on the board. The model stays owned by this object.
    return cards_.value(columnId);
}

QVariant TaskBoardColumnsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= columns_.size())
        return {};
    const TaskBoardColumn &column = columns_.at(index.row());
    const int cards = cardCounts_.value(column.id);
    // The share is taken of total_, which also counts tasks of columns not shown, so the rows need
    // not add up to 100. With 3 of 12 cards a column gives 25, and its remainder text 75.
    const int progress = TaskBoardRules::columnProgressPercent(column.isDoneColumn, cards, total_);
    switch (role) {
    case ColumnIdRole:
        return column.id;
    case TitleRole:
        return isolatedText(column.title);
    case ColorRole:
        return TaskBoardRules::parseColumnColor(column.color);
    case IconAssetRole:
        return TaskBoardRules::columnIconAsset(column.icon);
    case CardCountRole:
        return cards;
    case CardCountTextRole:
        return toPersianDigits(QString::number(cards));
    case ProgressRole:
        return progress;
    case ProgressTextRole:
        return TaskBoardRules::percentText(progress);
    case RemainderTextRole:
        return TaskBoardRules::percentText(100 - progress);
    case IsDoneColumnRole:
        return column.isDoneColumn;
    case IsCancelledColumnRole:
        return column.isCancelledColumn;
    case ColumnRole:
        return column.toJson().toVariantMap();
    case CardsRole:
        return QVariant::fromValue<QObject *>(cards_.value(column.id));
    default:
        return {};
    }
}

void TaskBoardColumnsModel::setBoard(const QList<TaskBoardColumn> &columns,
                                     const QMap<QString, QList<TaskItem>> &tasksByColumn)
{
    // Compared by identifier and position before columns_ is overwritten: A, B turned into B, A
    // counts as different rows and resets the model, while a new title or colour does not.
    bool sameRows = columns.size() == columns_.size();
    for (qsizetype i = 0; sameRows && i < columns.size(); ++i)
        sameRows = columns.at(i).id == columns_.at(i).id;

    const qsizetype total = TaskBoardRules::boardTaskTotal(tasksByColumn);
    QHash<QString, int> counts;
    QSet<QString> shown;
    for (const TaskBoardColumn &column : columns) {
        shown.insert(column.id);
        const QList<TaskItem> tasks = tasksByColumn.value(column.id);
        counts.insert(column.id, int(tasks.size()));
        // A reference into the hash: a new identifier gets a null entry, which the next lines
        // fill, and a known one keeps its model object.
        TaskColumnCardsModel *&cards = cards_[column.id];
        if (!cards)
            cards = new TaskColumnCardsModel(this);
        // Filled before the views hear of the new rows, so a delegate that reads CardsRole during
        // the reset finds its cards ready.
        cards->setCards(tasks, column);
    }

    const int before = count();
    if (!sameRows)
        beginResetModel();
    columns_ = columns;
    cardCounts_ = counts;
    const bool totalChanged = total != total_;
    total_ = total;
    // No role list is given, so every role of every row is read again; a changed total alters the
    // progress even of columns whose own cards stayed the same. An empty board has no last row to
    // name.
    if (!sameRows)
        endResetModel();
    else if (!columns_.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(columns_.size()) - 1));
    // Card models of lists that went are released once their views have let go.
    for (auto it = cards_.begin(); it != cards_.end();) {
        if (shown.contains(it.key())) {
            ++it;
            continue;
        }
        // Removed after the reset, when the rows no longer hand out these pointers. deleteLater
        // puts off the deletion until control returns to the event loop.
        it.value()->deleteLater();
        it = cards_.erase(it);
    }
    // Emitted last, so that handlers see the new rows and the trimmed card models together.
    if (before != count())
        Q_EMIT countChanged();
    if (totalChanged)
        Q_EMIT boardTaskTotalChanged();
}

} // namespace vesk
