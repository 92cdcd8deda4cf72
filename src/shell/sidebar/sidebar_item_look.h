#pragma once

#include "sidebar_entry.h"
#include "ui_kit/theme/app_colors.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>

namespace vesk {

// The colours of a sidebar entry in its state (enabled, selected, hovered, focused, pressed):
// its icon, its label and the pill behind it.
struct SidebarItemColors
{
    Q_GADGET
    QML_VALUE_TYPE(sidebarItemColors)
    Q_PROPERTY(QColor icon MEMBER icon CONSTANT)
    Q_PROPERTY(QColor label MEMBER label CONSTANT)
    Q_PROPERTY(QColor background MEMBER background CONSTANT)
    Q_PROPERTY(QColor dot MEMBER dot CONSTANT)

public:
    QColor icon;
    QColor label;
    // Transparent: no pill.
    QColor background = Qt::transparent;
    QColor dot;

    friend bool operator==(const SidebarItemColors &, const SidebarItemColors &) = default;
};

class SidebarItemLook : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    static SidebarItemLook *create(QQmlEngine *, QJSEngine *) { return new SidebarItemLook; }

    static SidebarItemColors colorsOf(const AppColors &palette, const SidebarEntry &entry,
                                      bool hovered, bool focused, bool pressed);
    Q_INVOKABLE vesk::SidebarItemColors look(const vesk::AppColors &palette,
                                             const vesk::SidebarEntry &entry, bool hovered,
                                             bool focused, bool pressed) const
    {
        return colorsOf(palette, entry, hovered, focused, pressed);
    }
    // A ColorRole's base colour, for the badges and icons the sidebar tints.
    Q_INVOKABLE QColor roleColor(const vesk::AppColors &palette, int role) const;
};

} // namespace vesk
