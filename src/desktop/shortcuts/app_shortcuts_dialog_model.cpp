/*
 * Feeds the shortcuts dialog from the catalogue: the chosen category name is parsed, its rows are
 * fetched and each caption is formatted for the platform. Rows are rebuilt on every read, and one
 * signal announces both a new category and its new rows.
 */
#include "app_shortcuts_dialog_model.h"

#include "app_shortcuts.h"

#include <QVariantMap>

namespace vesk {

AppShortcutsDialogModel::AppShortcutsDialogModel(QObject *parent) : QObject(parent) {}

void AppShortcutsDialogModel::setCategory(const QString &category)
{
    // Keeps category_ a name that parses, and avoids a signal when nothing changes.
    if (category == category_ || !parseAppShortcutCategory(category))
        return;
    category_ = category;
    Q_EMIT categoryChanged();
}

QStringList AppShortcutsDialogModel::categories()
{
    return {QStringLiteral("all"), QStringLiteral("navigation"), QStringLiteral("tools"),
            QStringLiteral("ai"), QStringLiteral("projects")};
}

QVariantList AppShortcutsDialogModel::rows() const
{
#ifdef Q_OS_MACOS
    constexpr bool apple = true;
#else
    constexpr bool apple = false;
#endif
    QVariantList list;
    const AppShortcutCategory category =
        parseAppShortcutCategory(category_).value_or(AppShortcutCategory::all);
    for (const AppShortcut &shortcut : appShortcutsIn(category))
        list.append(
            QVariantMap{{QStringLiteral("id"), shortcut.id},
                        {QStringLiteral("labelKey"), shortcut.labelKey},
                        {QStringLiteral("caption"), formatShortcutLabel(shortcut.caption, apple)}});
    return list;
}

QString AppShortcutsDialogModel::categoryLabelKey(const QString &category)
{
    return appShortcutCategoryLabelKey(
        parseAppShortcutCategory(category).value_or(AppShortcutCategory::all));
}

void AppShortcutsDialogModel::updateScrollHints(qreal offset, qreal maxExtent)
{
    const bool above = offset > 2;
    // With a largest offset of 100, this holds up to just below 98. The first test keeps a list
    // that fits from reporting rows below when its offset goes negative: at -10 of 0, -10 < -2
    // would hold.
    const bool below = maxExtent > 2 && offset < maxExtent - 2;
    if (above == moreAbove_ && below == moreBelow_)
        return;
    moreAbove_ = above;
    moreBelow_ = below;
    Q_EMIT scrollHintsChanged();
}

} // namespace vesk
