/*
 * Builds the fixed list of sidebar modules once and offers it as a shared table, as a copy sorted
 * by `order` and through a lookup by id. The sorted copy and the lookup both read that one table,
 * so a module is added or changed in `buildTable` alone. The provider wraps a sorted copy for its
 * container.
 */
#include "sidebar_module_item.h"

#include <algorithm>

namespace vesk {

namespace {

QList<SidebarModuleItem> buildTable()
{
    // "گفت‌وگو" carries a zero-width non-joiner between its two halves.
    const QString newConversation = QStringLiteral("گفت\u200Cوگو جدید");
    // Seven strings come in a row, so two swapped arguments still compile. The caption's key
    // stands before the caption here, the reverse of the struct's members.
    const auto item = [](QString id, QString labelKey, QString icon, QString activeIcon,
                         QString ctaKey, QString ctaLabel, QString route, int order) {
        SidebarModuleItem m;
        m.id = std::move(id);
        m.labelKey = std::move(labelKey);
        m.icon = std::move(icon);
        m.activeIcon = std::move(activeIcon);
        m.ctaKey = std::move(ctaKey);
        m.ctaLabel = std::move(ctaLabel);
        m.route = std::move(route);
        m.order = order;
        return m;
    };
    // `isComingSoon` looks at `badgeKey` alone, so that line decides the state; the label and the
    // variant only describe the badge.
    const auto comingSoon = [](SidebarModuleItem m) {
        m.badgeKey = QString::fromLatin1(SidebarModuleItem::kComingSoonKey);
        m.badgeLabel = QStringLiteral("بزودی");
        m.badgeVariant = QStringLiteral("warning");
        return m;
    };

    return {
        item("ai", "sidebar.ai", "assets/icons/modules/stars_2_outline.svg",
             "assets/icons/modules/stars_2_bold.svg", "sidebar.cta.new_chat", newConversation,
             "/ai", 1),
        item("chat", "sidebar.chat", "assets/icons/modules/circle_messages_3_outline.svg",
             "assets/icons/modules/circle_messages_3_bold.svg", "sidebar.cta.new_chat",
             newConversation, "/chat", 2),
        item("tasks", "sidebar.tasks", "assets/icons/modules/clipboard_check_outline.svg",
             "assets/icons/modules/clipboard_check_bold.svg", "sidebar.cta.new_task",
             QStringLiteral("وظیفه جدید"), "/tasks", 3),
        item("mail", "sidebar.mail", "assets/icons/modules/message_outline.svg",
             "assets/icons/modules/message_bold.svg", "sidebar.cta.new_mail",
             QStringLiteral("نامه جدید"), "/mail", 4),
        comingSoon(item("cloud", "sidebar.cloud", "assets/icons/modules/cloud_outline.svg",
                        "assets/icons/modules/cloud_bold.svg", "sidebar.cta.upload_cloud",
                        QStringLiteral("بارگذاری فایل"), "/cloud", 5)),
        comingSoon(item("notes", "sidebar.notes", "assets/icons/common/edit_square_outline.svg",
                        "assets/icons/common/edit_square_outline.svg", "sidebar.cta.new_note",
                        QStringLiteral("یادداشت جدید"), "/notes", 6)),
    };
}

} // namespace

const QList<SidebarModuleItem> &sidebarModuleTable()
{
    // A local static is built at the first call, and the language makes that thread-safe. The
    // returned reference stays valid until the process ends.
    static const QList<SidebarModuleItem> table = buildTable();
    return table;
}

QList<SidebarModuleItem> sortedSidebarModules()
{
    QList<SidebarModuleItem> items = sidebarModuleTable();
    // Works on the copy, so the shared table keeps its order. The sort is stable: modules with
    // equal `order` stay as the table has them.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto &a, const auto &b) { return a.order < b.order; });
    return items;
}

const Provider<QList<SidebarModuleItem>> sidebarModulesProvider{
    QStringLiteral("sidebarModulesProvider"), [](ProviderContainer &) {
        return std::make_shared<QList<SidebarModuleItem>>(sortedSidebarModules());
    }};

std::optional<SidebarModuleItem> findSidebarModule(const QString &id)
{
    // The comparison is exact and case-sensitive: "mail" is found, "Mail" is not. The caller gets
    // a copy of the item.
    for (const auto &item : sidebarModuleTable()) {
        if (item.id == id)
            return item;
    }
    return std::nullopt;
}

} // namespace vesk
