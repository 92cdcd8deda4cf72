#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vesk {

// The sign-in screen picks each step's form by this value.
namespace AuthFlowStep {
Q_NAMESPACE
QML_ELEMENT
enum class AuthFlowStepModel
{
    phone,
    otp,
    completeProfile
};
Q_ENUM_NS(AuthFlowStepModel)
} // namespace AuthFlowStep
using AuthFlowStep::AuthFlowStepModel;

// The sign-in flow's state; replaced whole through copyWith.
struct AuthState
{
    QString phone;
    AuthFlowStepModel step = AuthFlowStepModel::phone;
    bool isLoading = false;
    std::optional<QString> error;
    QString otpCode;
    int resendCountdown = 60;
    int otpExpiresIn = 60;
    bool isAuthenticated = false;
    QString challengeId;
    bool isNewUser = false;
    std::optional<QString> devCode;

    struct Changes
    {
        std::optional<QString> phone{};
        std::optional<AuthFlowStepModel> step{};
        std::optional<bool> isLoading{};
        std::optional<QString> error{};
        std::optional<QString> otpCode{};
        std::optional<int> resendCountdown{};
        std::optional<int> otpExpiresIn{};
        std::optional<bool> isAuthenticated{};
        std::optional<QString> challengeId{};
        std::optional<bool> isNewUser{};
        std::optional<std::optional<QString>> devCode{};
        bool clearError = false;
    };

    // Given values replace fields, absent ones keep them; clearError removes the error
    // whatever else is given.
    AuthState copyWith(const Changes &changes) const;

    friend bool operator==(const AuthState &, const AuthState &) = default;
};

} // namespace vesk
