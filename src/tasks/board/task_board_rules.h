#pragma once

#include "tasks/data/task_board_column.h"
#include "tasks/data/task_item.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace vesk {

// The decisions of the board screen, its lists and cards that do not need a window: colours,
// icons, the progress of a list, the due-date chip, the insets of the board, the scroll edges
// and which way a list's menu opens.
namespace TaskBoardRules {

// Every "#" removed and trimmed: six digits are opaque, eight are alpha first; anything else,
// or text that is not hexadecimal, is #8E8E93.
QColor parseColumnColor(const QString &text);
// "close" and "forbidden" show the close icon, "check" and "checkmark" the check icon, any
// other name (or none) the kit's icon for it.
QString columnIconAsset(const std::optional<QString> &icon);
// A done list shows 100; otherwise the list's share of all the board's cards, rounded half
// away from zero and kept within 0..100.
int columnProgressPercent(bool isDoneColumn, qsizetype cardCount, qsizetype boardTaskTotal);
// The percentage in Persian digits with the Arabic percent sign.
QString percentText(int percent);
// Every list of the map counts, also one that is not a shown column.
qsizetype boardTaskTotal(const QMap<QString, QList<TaskItem>> &tasksByColumn);

// Done status or a done list.
bool isCardCompleted(const TaskItem &task, const TaskBoardColumn &column);
// The colour role of the priority stripe: "error" (urgent, high), "warning" (medium), "info"
// (low), or empty for none and for a completed card.
QString cardPriorityRole(TaskPriority priority, bool completed);

// The due-date chip: a translation key for today, tomorrow and yesterday (local dates the text
// starts with), else the day in Persian in the Jalali calendar whatever the user chose, else
// the text unchanged.
struct DueLabel
{
    QString key{};
    QString text{};
    friend bool operator==(const DueLabel &, const DueLabel &) = default;
};
DueLabel dueDateLabel(const QString &dueDate, const QDateTime &now);

// Where the board's column row stands: narrow below 600 wide; the top inset 48 (plus the
// platform's top padding when narrow) plus 12; the bottom inset 8 when wide, 96 plus the
// bottom padding when narrow; the column height what is left, never below 180.
struct BoardInsets
{
    bool narrow = false;
    qreal top = 0;
    qreal bottom = 0;
    qreal columnHeight = 0;
    friend bool operator==(const BoardInsets &, const BoardInsets &) = default;
};
BoardInsets boardInsets(qreal windowWidth, qreal availableHeight, qreal topPadding = 0,
                        qreal bottomPadding = 0);

// Content hidden before or after the view of a scroll area, with a tolerance of 2.
struct ScrollEdges
{
    bool before = false;
    bool after = false;
    friend bool operator==(const ScrollEdges &, const ScrollEdges &) = default;
};
ScrollEdges scrollEdges(qreal offset, qreal maxExtent);
// The target of an arrow tap: offset plus distance, within 0 and the maximum extent.
qreal scrollTarget(qreal offset, qreal distance, qreal maxExtent);

// A list menu opens upwards when its button's top edge lies within 200 of the window's bottom
// and more than 220 below its top.
bool menuOpensUpwards(qreal buttonTop, qreal windowHeight);

// Whether the user may change lists: without a current workspace; when the workspace grants
// "can_manage_projects"; or when the selected project's role label is, lower-cased, "owner",
// "manager", "admin", "مالک" or "مدیر".
bool canEditTaskColumns(bool hasWorkspace, bool workspaceCanManageProjects,
                        const std::optional<QString> &projectRole);

} // namespace TaskBoardRules

} // namespace vesk
