#pragma once

#include <QColor>
#include <QMetaType>
#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace vesk {

// One entry of the sidebar as its item draws it: what it says and shows, whether it is
// selected or usable, its badge, the dot of the collapsed sidebar and its shortcut caption.
struct SidebarEntry
{
    Q_GADGET
    QML_VALUE_TYPE(sidebarEntry)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString labelKey MEMBER labelKey CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(QString activeIcon MEMBER activeIcon CONSTANT)
    Q_PROPERTY(int colorRole MEMBER colorRole CONSTANT)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)
    Q_PROPERTY(bool alwaysUseColor MEMBER alwaysUseColor CONSTANT)
    Q_PROPERTY(bool selected MEMBER selected CONSTANT)
    Q_PROPERTY(bool enabled MEMBER enabled CONSTANT)
    Q_PROPERTY(int badgeCount MEMBER badgeCount CONSTANT)
    Q_PROPERTY(QString badgeTextKey MEMBER badgeTextKey CONSTANT)
    Q_PROPERTY(int badgeTone MEMBER badgeTone CONSTANT)
    Q_PROPERTY(bool badgeFilled MEMBER badgeFilled CONSTANT)
    Q_PROPERTY(bool showsDot MEMBER showsDot CONSTANT)
    Q_PROPERTY(QString shortcutCaption MEMBER shortcutCaption CONSTANT)
    Q_PROPERTY(bool locked MEMBER locked CONSTANT)

public:
    // "home", "projects", a module id, or "project:" and a project id.
    QString id;
    // A name of the user's own (a project's); empty: labelKey is translated.
    QString label;
    QString labelKey;
    QString icon;
    QString activeIcon;
    // The ColorRole::Role of the icon; kNoRole: `color` when valid, else the text colour.
    int colorRole = kNoRole;
    QColor color;
    bool alwaysUseColor = false;
    bool selected = false;
    bool enabled = true;
    // 0: no count.
    int badgeCount = 0;
    // Wins over the count.
    QString badgeTextKey;
    int badgeTone = 0;
    bool badgeFilled = false;
    // In the collapsed sidebar a filled count turns into a dot.
    bool showsDot = false;
    QString shortcutCaption;
    // Mail without a plan that allows it: an upgrade pill instead of a badge.
    bool locked = false;

    static constexpr int kNoRole = -1;

    friend bool operator==(const SidebarEntry &, const SidebarEntry &) = default;
};

} // namespace vesk

Q_DECLARE_METATYPE(vesk::SidebarEntry)
