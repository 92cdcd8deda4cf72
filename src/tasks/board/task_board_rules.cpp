/*
 * Free functions that turn stored task data and window measurements into what the board shows.
 * They keep no changing state and take everything as arguments, the current time included, so the
 * same input gives the same answer. The columns model uses the colour, icon, total and percentage
 * functions for its header values. The others settle card looks, due dates, layout, scrolling and
 * who may edit.
 */
#include "task_board_rules.h"

#include "core/locale/date_formatting.h"
#include "core/locale/persian_digits.h"
#include "core/records/timestamp.h"
#include "ui_kit/images/app_icons.h"

#include <algorithm>
#include <cmath>

namespace vesk::TaskBoardRules {

namespace {

const QColor kFallbackColumnColor = QColor(0xFF8E8E93u);
constexpr qreal kEdgeTolerance = 2;

} // namespace

QColor parseColumnColor(const QString &text)
{
    QString hex = text;
    hex.remove(QLatin1Char('#'));
    hex = hex.trimmed();
    // "#1E88E5" becomes "FF1E88E5", fully opaque.
    if (hex.size() == 6)
        hex.prepend(QStringLiteral("FF"));
    if (hex.size() != 8)
        return kFallbackColumnColor;
    bool ok = false;
    const uint argb = hex.toUInt(&ok, 16);
    if (!ok)
        return kFallbackColumnColor;
    // fromRgba keeps the alpha byte; the QColor constructor taking a QRgb would ignore it.
    return QColor::fromRgba(argb);
}

QString columnIconAsset(const std::optional<QString> &icon)
{
    // The kit's normaliser knows only its own icon names, so the stored name is read as well.
    const QString raw = icon.value_or(QString()).trimmed().toLower();
    const QString normalized = AppIcons::normalizeIconName(raw);
    const auto named = [&](const char *name) {
        return raw == QLatin1String(name) || normalized == QLatin1String(name);
    };
    if (named("close") || named("forbidden"))
        return QStringLiteral("assets/icons/common/close_remove_outline.svg");
    if (named("checkmark") || named("check"))
        return QStringLiteral("assets/icons/common/checkmark_outline.svg");
    // The kit gets the name as stored, not the trimmed and lower-cased copy used for the
    // comparisons above.
    return AppIcons::iconAssetForName(icon.value_or(QString()));
}

int columnProgressPercent(bool isDoneColumn, qsizetype cardCount, qsizetype boardTaskTotal)
{
    if (isDoneColumn)
        return 100;
    // Also keeps an empty board from dividing by zero.
    if (cardCount < 1 || boardTaskTotal < 1)
        return 0;
    // 1 of 8 cards is 12.5 and shows 13. Each list is rounded by itself, so three equal lists show
    // 33 each, 99 in all.
    const double share = 100.0 * double(cardCount) / double(boardTaskTotal);
    return std::clamp(int(std::round(share)), 0, 100);
}

QString percentText(int percent)
{
    return toPersianDigits(QString::number(percent)) + QChar(0x066A);
}

qsizetype boardTaskTotal(const QMap<QString, QList<TaskItem>> &tasksByColumn)
{
    qsizetype total = 0;
    for (const QList<TaskItem> &list : tasksByColumn)
        total += list.size();
    return total;
}

bool isCardCompleted(const TaskItem &task, const TaskBoardColumn &column)
{
    return task.status == TaskStatus::done || column.isDoneColumn;
}

QString cardPriorityRole(TaskPriority priority, bool completed)
{
    if (completed)
        return {};
    switch (priority) {
    case TaskPriority::urgent:
    case TaskPriority::high:
        return QStringLiteral("error");
    case TaskPriority::medium:
        return QStringLiteral("warning");
    case TaskPriority::low:
        return QStringLiteral("info");
    case TaskPriority::none:
        break;
    }
    return {};
}

DueLabel dueDateLabel(const QString &dueDate, const QDateTime &now)
{
    // The first ten characters of the ISO text are the date: for 2024-03-09T10:00, day(24) is
    // "2024-03-10". The due date is matched by that prefix, so a time following it does not
    // matter.
    const auto day = [&](int hours) {
        return now.addSecs(qint64(hours) * 3600).toString(Qt::ISODate).left(10);
    };
    if (dueDate.startsWith(day(0)))
        return {QStringLiteral("tasks.today"), {}};
    if (dueDate.startsWith(day(24)))
        return {QStringLiteral("tasks.tomorrow"), {}};
    if (dueDate.startsWith(day(-24)))
        return {QStringLiteral("tasks.yesterday"), {}};
    const std::optional<Timestamp> parsed = Timestamp::parse(dueDate.trimmed());
    // Text that cannot be read as a date is still shown, exactly as it came.
    if (!parsed)
        return {{}, dueDate};
    AppDateFormat format;
    format.language = QStringLiteral("fa");
    format.calendar = AppCalendarSystem::shamsi;
    return {{}, formatAppDate(parsed->toDateTime(), format, now.date())};
}

BoardInsets boardInsets(qreal windowWidth, qreal availableHeight, qreal topPadding,
                        qreal bottomPadding)
{
    BoardInsets insets;
    insets.narrow = windowWidth < 600;
    insets.top = 48 + (insets.narrow ? topPadding : 0) + 12;
    insets.bottom = insets.narrow ? 96 + bottomPadding : 8;
    // For a narrow window with paddings 24 and 34, the insets are 84 and 130: a height of 700
    // leaves 486, and a height of 300 would leave 86 and is raised to 180. The column may then be
    // taller than the space it has.
    insets.columnHeight = std::max<qreal>(180, availableHeight - insets.top - insets.bottom);
    return insets;
}

ScrollEdges scrollEdges(qreal offset, qreal maxExtent)
{
    // With an extent of 500, content counts as hidden after the view until offset 498. The test on
    // the extent itself matters when content barely overflows: a negative offset from overscroll
    // would otherwise report more to come.
    return {offset > kEdgeTolerance,
            maxExtent > kEdgeTolerance && offset < maxExtent - kEdgeTolerance};
}

qreal scrollTarget(qreal offset, qreal distance, qreal maxExtent)
{
    // A negative distance scrolls back. From 450, a step of 300 within 500 stops at 500. The inner
    // max keeps the upper bound from falling below 0, which clamp does not allow.
    return std::clamp<qreal>(offset + distance, 0, std::max<qreal>(0, maxExtent));
}

bool menuOpensUpwards(qreal buttonTop, qreal windowHeight)
{
    // In a window 800 high, a button at 650 opens upwards (850 > 800). In one 400 high, a button
    // at 210 opens downwards although it is near the bottom, because there is too little room
    // above.
    return buttonTop + 200 > windowHeight && buttonTop > 220;
}

bool canEditTaskColumns(bool hasWorkspace, bool workspaceCanManageProjects,
                        const std::optional<QString> &projectRole)
{
    // Decided before the role is looked at, so a missing project role matters only in a workspace
    // that does not grant the permission.
    if (!hasWorkspace || workspaceCanManageProjects)
        return true;
    if (!projectRole)
        return false;
    static const QStringList managing{QStringLiteral("owner"), QStringLiteral("manager"),
                                      QStringLiteral("admin"), QStringLiteral("مالک"),
                                      QStringLiteral("مدیر")};
    // The whole label must match once lower-cased: "Admin" passes, "admin team" does not.
    return managing.contains(projectRole->toLower());
}

} // namespace vesk::TaskBoardRules
