#pragma once

#include "ui_kit/theme/app_colors.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>

namespace vesk {

// The colours of a kit menu row by variant: the label, and the background a hovered, focused
// or selected row takes (transparent otherwise). Labels on a role's tint use the role's soft
// content colour, the one that reads on that tint.
class AppDropdownItemLook : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum Variant
    {
        Normal,
        Secondary,
        Success,
        Error
    };
    Q_ENUM(Variant)

    using QObject::QObject;
    static AppDropdownItemLook *create(QQmlEngine *, QJSEngine *)
    {
        return new AppDropdownItemLook();
    }

    Q_INVOKABLE QColor labelColor(const vesk::AppColors &palette, int variant) const;
    Q_INVOKABLE QColor background(const vesk::AppColors &palette, int variant,
                                  bool highlighted) const;
};

} // namespace vesk
