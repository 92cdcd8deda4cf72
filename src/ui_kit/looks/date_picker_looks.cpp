#include "date_picker_looks.h"

namespace vesk {

namespace {

constexpr int kMedium = 500;
constexpr int kSemiBold = 600;
constexpr int kBold = 700;

} // namespace

PickerCellLook DatePickerLooks::dayCell(const AppColors &palette, bool selected, bool enabled,
                                        bool marked, bool dotted, bool hovered, bool pressed)
{
    PickerCellLook look;
    if (!enabled) {
        // A disabled day carries no mark, only its faded number.
        look.label = colorWithTone(palette.text, 25);
        return look;
    }
    look.scale = pressed ? 0.9 : hovered ? 1.06 : 1;
    if (selected) {
        look.fill = colorWithTone(palette.primary, pressed ? 85 : hovered ? 92 : 100);
        // The filled role's own content colour: white on the primary fill in both themes.
        look.label = palette.onPrimary;
        look.weight = kBold;
        if (dotted)
            look.dot = palette.onPrimary;
        return look;
    }
    look.weight = marked ? kSemiBold : kMedium;
    // The error role's text colour, which keeps its contrast on the dark card.
    look.label = marked ? palette.errorSoftContent : palette.text80;
    if (dotted)
        look.dot = palette.error;
    if (pressed || hovered) {
        look.fill = pressed ? colorWithTone(palette.text, 14) : palette.text8;
        look.border = colorWithTone(palette.text, pressed ? 32 : 24);
        look.borderWidth = 1;
        look.label = palette.text;
    }
    return look;
}

PickerCellLook DatePickerLooks::monthCell(const AppColors &palette, bool selected, bool enabled,
                                          bool hovered)
{
    PickerCellLook look;
    look.weight = selected ? kBold : kMedium;
    if (selected) {
        look.fill = palette.primary;
        look.label = palette.onPrimary;
        return look;
    }
    if (!enabled) {
        look.label = colorWithTone(palette.text, 25);
        look.border = colorWithTone(palette.text, 6);
        look.borderWidth = 1;
        return look;
    }
    // Half the card under the hover tint of 6 % of the text colour.
    look.fill = hovered ? colorWithTone(palette.text, 6) : colorWithTone(palette.card, 50);
    look.label = palette.text;
    look.border = hovered ? colorWithTone(palette.text, 24) : palette.border;
    look.borderWidth = 1;
    return look;
}

PickerCellLook DatePickerLooks::yearCell(const AppColors &palette, bool selected, bool hovered)
{
    PickerCellLook look;
    if (selected) {
        look.fill = hovered ? colorWithTone(palette.primary, 20) : palette.primary12;
        // Content on the primary tint takes the role's soft-content colour.
        look.label = palette.primarySoftContent;
        look.weight = kBold;
        return look;
    }
    look.fill = hovered ? palette.text8 : QColor(Qt::transparent);
    look.label = hovered ? palette.text : palette.text80;
    look.weight = kMedium;
    return look;
}

} // namespace vesk
