#pragma once

#include "ui_kit/input/app_search_field_state.h"

namespace vesk {

// The text field keeps its controller and focus node by the search field's rules: the caller's
// when given, else its own. Its own controller starts from the initial value and takes each
// later value the caller binds, so a caller's binding is never cut by the field's own edits.
class AppTextFieldState : public vesk::AppSearchFieldState
{
    Q_OBJECT
    QML_ELEMENT

public:
    using AppSearchFieldState::AppSearchFieldState;
};

} // namespace vesk
