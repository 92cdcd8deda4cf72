#pragma once

#include "core/records/user_profile.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace vesk {

// What the profile screens ask of the shell, which the window's scope fills: the current user,
// handing it a changed user (which every view of the user redraws from), forgetting a replaced
// picture, reading the user from the server when the shell holds none, signing out, and what
// follows a sign-out confirmed in the logout dialog (history reset, the sign-in page).
struct ProfileShellAccess
{
    std::function<std::optional<UserProfile>()> currentUser{};
    std::function<void(const UserProfile &)> updateCurrentUser{};
    std::function<void(const QString &)> evictImage{};
    std::function<QCoro::Task<UserProfile>()> fetchUserProfile{};
    std::function<QCoro::Task<>()> signOut{};
    std::function<void()> resetHistory{};
    std::function<void()> showSignIn{};
};

} // namespace vesk
