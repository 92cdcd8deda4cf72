/*
 * Stores the text and signals only when it changes.
 */
#include "app_text_controller.h"

namespace vesk {

void AppTextController::setText(const QString &text)
{
    if (text_ == text)
        return;
    text_ = text;
    emit textChanged();
}

} // namespace vesk
