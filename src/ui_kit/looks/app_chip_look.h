#pragma once

#include "ui_kit/theme/app_colors.h"

#include <QObject>
#include <QQmlEngine>
#include <QVariant>
#include <QVariantMap>

namespace vesk {

// The colours of the choice and filter pill by variant and selection; hovering changes only
// the border, to the foreground at 40 %.
class AppChipLook : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    static AppChipLook *create(QQmlEngine *, QJSEngine *) { return new AppChipLook(); }

    // background, foreground, border for a ColorRole variant (Neutral draws as Surface). Overrides
    // are optional (undefined = none).
    Q_INVOKABLE QVariantMap look(const vesk::AppColors &palette, int variant, bool selected,
                                 bool hovered, const QVariant &background = {},
                                 const QVariant &foreground = {},
                                 const QVariant &border = {}) const;
};

} // namespace vesk
