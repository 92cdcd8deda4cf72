#pragma once

#include "ui_kit/theme/color_parsing.h"
#include "ui_kit/theme/theme_palette.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QVariant>

namespace vesk {

// The colours that records carry as text (a palette name or a hexadecimal value), read and
// turned into the tints views draw, in the engine's current palette.
class ColorSets : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // No default constructor: QML would prefer it to create() and miss the engine's palette.
    explicit ColorSets(ThemePalette *palette, QObject *parent = nullptr);
    static ColorSets *create(QQmlEngine *engine, QJSEngine *);

    // The colour, or undefined when the value names none.
    Q_INVOKABLE QVariant parseColor(const QVariant &value) const;
    Q_INVOKABLE bool isDefaultColor(const QVariant &value) const;
    Q_INVOKABLE vesk::AccentColorSet accentColors(const QVariant &value) const;
    Q_INVOKABLE vesk::TagColorSet tagColors(const QVariant &value) const;
    Q_INVOKABLE vesk::TagColorSet labelColors(const QString &label) const;

private:
    const AppColors &colors() const;

    QPointer<ThemePalette> palette_;
};

} // namespace vesk
