/*
 * Stores the focus flag and signals only when it changes.
 */
#include "app_focus_node.h"

namespace vesk {

void AppFocusNode::setHasFocus(bool hasFocus)
{
    if (hasFocus_ == hasFocus)
        return;
    hasFocus_ = hasFocus;
    emit hasFocusChanged();
}

} // namespace vesk
