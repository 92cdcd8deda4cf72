#pragma once

#include <QColor>
#include <QObject>
#include <QQmlEngine>

namespace vesk {

// How one cell of the date picker (a day, a month or a year) draws in its state: fill, border
// (width 0 for none), label colour and weight, the holiday dot's colour and the cell's scale.
struct PickerCellLook
{
    Q_GADGET
    QML_VALUE_TYPE(pickerCellLook)
    Q_PROPERTY(QColor fill MEMBER fill CONSTANT)
    Q_PROPERTY(QColor border MEMBER border CONSTANT)
    Q_PROPERTY(double borderWidth MEMBER borderWidth CONSTANT)
    Q_PROPERTY(QColor label MEMBER label CONSTANT)
    Q_PROPERTY(int weight MEMBER weight CONSTANT)
    Q_PROPERTY(QColor dot MEMBER dot CONSTANT)
    Q_PROPERTY(double scale MEMBER scale CONSTANT)

public:
    QColor fill = Qt::transparent;
    QColor border = Qt::transparent;
    double borderWidth = 0;
    QColor label;
    int weight = 500;
    QColor dot = Qt::transparent;
    double scale = 1;

    friend bool operator==(const PickerCellLook &, const PickerCellLook &) = default;
};

} // namespace vesk
