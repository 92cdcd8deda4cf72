#pragma once

#include "core/auth/auth_view_model.h"

#include <QQmlEngine>

namespace vesk {

// The sign-in flow as the views see it: a typed property of the root view and the forms, made
// by the window's scope, never in QML.
struct AuthViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(vesk::AuthViewModel)
    QML_NAMED_ELEMENT(AuthViewModel)
    QML_UNCREATABLE("The sign-in flow belongs to the window's scope")
};

} // namespace vesk
