#pragma once

#include "ui_kit/looks/picker_cell_look.h"
#include "ui_kit/theme/app_colors.h"

#include <QObject>
#include <QQmlEngine>

namespace vesk {

// What the date picker's day, month and year cells look like when selected, disabled, hovered
// or pressed, decided here so that the cells only draw it.
class DatePickerLooks : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    static DatePickerLooks *create(QQmlEngine *, QJSEngine *) { return new DatePickerLooks(); }

    // `marked`: a holiday or a weekend day; `dotted`: a holiday that is not a weekend day.
    Q_INVOKABLE static vesk::PickerCellLook dayCell(const vesk::AppColors &palette, bool selected,
                                                    bool enabled, bool marked, bool dotted,
                                                    bool hovered, bool pressed);
    Q_INVOKABLE static vesk::PickerCellLook monthCell(const vesk::AppColors &palette, bool selected,
                                                      bool enabled, bool hovered);
    Q_INVOKABLE static vesk::PickerCellLook yearCell(const vesk::AppColors &palette, bool selected,
                                                     bool hovered);
};

} // namespace vesk
