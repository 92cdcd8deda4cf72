#pragma once

#include "core/providers/provider_container.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

namespace vesk {

// One module of the sidebar: its name, icons, location and the caption of its create button.
// The catalogue is fixed; live numbers such as unread counts are laid over it by the sidebar.
// Two items are the same module when their ids are equal, whatever else differs.
struct SidebarModuleItem
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString labelKey MEMBER labelKey CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(QString activeIcon MEMBER activeIcon CONSTANT)
    Q_PROPERTY(QString ctaLabel MEMBER ctaLabel CONSTANT)
    Q_PROPERTY(QString ctaKey MEMBER ctaKey CONSTANT)
    Q_PROPERTY(QString route MEMBER route CONSTANT)
    Q_PROPERTY(int order MEMBER order CONSTANT)
    Q_PROPERTY(int badgeCount MEMBER badgeCount CONSTANT)
    Q_PROPERTY(QString badgeLabel READ badgeLabelText CONSTANT)
    Q_PROPERTY(QString badgeKey READ badgeKeyText CONSTANT)
    Q_PROPERTY(QString badgeVariant READ badgeVariantName CONSTANT)
    Q_PROPERTY(bool comingSoon READ isComingSoon CONSTANT)

public:
    static constexpr auto kComingSoonKey = "sidebar.coming_soon";

    QString id;
    QString labelKey;
    // Asset paths of the outline (inactive) and filled (active) SVG icons.
    QString icon;
    QString activeIcon;
    // Persian caption, used only when ctaKey is empty.
    QString ctaLabel;
    QString ctaKey;
    QString route;
    int order = 0;
    int badgeCount = 0;
    std::optional<QString> badgeLabel;
    std::optional<QString> badgeKey;
    // Name of the kit's badge variant ("warning"); the kit maps it to its own enum.
    std::optional<QString> badgeVariant;

    // A module that exists in the sidebar but opens nothing yet.
    bool isComingSoon() const { return badgeKey == QString::fromLatin1(kComingSoonKey); }

    QString badgeLabelText() const { return badgeLabel.value_or(QString()); }
    QString badgeKeyText() const { return badgeKey.value_or(QString()); }
    QString badgeVariantName() const { return badgeVariant.value_or(QString()); }

    friend bool operator==(const SidebarModuleItem &a, const SidebarModuleItem &b)
    {
        return a.id == b.id;
    }
};

// The process-wide module table, in sidebar order, built once at its first read.
const QList<SidebarModuleItem> &sidebarModuleTable();

// Every module of the table sorted by order, as a new list; one per provider container.
QList<SidebarModuleItem> sortedSidebarModules();
extern const Provider<QList<SidebarModuleItem>> sidebarModulesProvider;

// The first module of the table with this id, or none.
std::optional<SidebarModuleItem> findSidebarModule(const QString &id);

} // namespace vesk

Q_DECLARE_METATYPE(vesk::SidebarModuleItem)
