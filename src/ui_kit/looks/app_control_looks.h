#pragma once

#include "ui_kit/theme/app_colors.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace vesk {

// The search field's box border and search icon.
struct SearchFieldLook
{
    Q_GADGET
    QML_VALUE_TYPE(searchFieldLook)
    Q_PROPERTY(QColor border MEMBER border CONSTANT)
    Q_PROPERTY(QColor icon MEMBER icon CONSTANT)

public:
    QColor border;
    QColor icon;

    friend bool operator==(const SearchFieldLook &, const SearchFieldLook &) = default;
};

// The on/off switch's track, border and thumb, and where the thumb sits in its track.
struct SwitchLook
{
    Q_GADGET
    QML_VALUE_TYPE(switchLook)
    Q_PROPERTY(QColor track MEMBER track CONSTANT)
    Q_PROPERTY(QColor border MEMBER border CONSTANT)
    Q_PROPERTY(QColor thumb MEMBER thumb CONSTANT)
    Q_PROPERTY(double thumbX MEMBER thumbX CONSTANT)

public:
    QColor track;
    QColor border;
    QColor thumb;
    double thumbX = 0;

    friend bool operator==(const SwitchLook &, const SwitchLook &) = default;
};

// The hover icon button: whether it acts, which of its highlights show, its opacity and
// whether its hint may show.
struct HoverIconButtonLook
{
    Q_GADGET
    QML_VALUE_TYPE(hoverIconButtonLook)
    Q_PROPERTY(bool interactive MEMBER interactive CONSTANT)
    Q_PROPERTY(bool shownHover MEMBER shownHover CONSTANT)
    Q_PROPERTY(bool shownPress MEMBER shownPress CONSTANT)
    Q_PROPERTY(bool highlighted MEMBER highlighted CONSTANT)
    Q_PROPERTY(double opacity MEMBER opacity CONSTANT)
    Q_PROPERTY(bool showsHint MEMBER showsHint CONSTANT)

public:
    bool interactive = false;
    bool shownHover = false;
    bool shownPress = false;
    bool highlighted = false;
    double opacity = 1;
    bool showsHint = false;

    friend bool operator==(const HoverIconButtonLook &, const HoverIconButtonLook &) = default;
};

// The edit or delete button at the end of a list row: its icon and colours, plain or hovered.
struct RowActionButtonLook
{
    Q_GADGET
    QML_VALUE_TYPE(rowActionButtonLook)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(QColor iconColor MEMBER iconColor CONSTANT)
    Q_PROPERTY(QColor background MEMBER background CONSTANT)

public:
    QString icon;
    QColor iconColor;
    QColor background;

    friend bool operator==(const RowActionButtonLook &, const RowActionButtonLook &) = default;
};

// The looks of the kit's small input controls in each of their states.
class AppControlLooks : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The switch's track and thumb sizes.
    static constexpr double kSwitchWidth = 32;
    static constexpr double kSwitchPadding = 2;
    static constexpr double kSwitchThumb = 14;

    using QObject::QObject;

    // Focus wins over hover.
    Q_INVOKABLE vesk::SearchFieldLook searchField(const vesk::AppColors &palette, bool focused,
                                                  bool hovered) const;
    // The thumb sits at the end of the track when on: on the right in left-to-right text, on
    // the left in right-to-left text.
    Q_INVOKABLE vesk::SwitchLook switchLook(const vesk::AppColors &palette, bool on, bool hovered,
                                            bool rightToLeft) const;
    // Interactive: enabled with an action. Hover shows only when interactive, press also
    // while active; the hint shows only when interactive and not active.
    Q_INVOKABLE vesk::HoverIconButtonLook hoverIconButton(bool enabled, bool hasAction, bool active,
                                                          bool hovered, bool pressed) const;
    // Pencil or cross; neutral until hovered, then the text's tint for edit and the error's
    // tint for delete.
    Q_INVOKABLE vesk::RowActionButtonLook rowActionButton(const vesk::AppColors &palette,
                                                          bool isDelete, bool hovered) const;
};

} // namespace vesk
