/*
 * Derives the next sign-in state from a copy of the current one, so the original stays untouched
 * and can still be compared with the result.
 */
#include "core/auth/auth_state.h"

namespace vesk {

AuthState AuthState::copyWith(const Changes &changes) const
{
    AuthState next = *this;
    if (changes.phone)
        next.phone = *changes.phone;
    if (changes.step)
        next.step = *changes.step;
    if (changes.isLoading)
        next.isLoading = *changes.isLoading;
    if (changes.error)
        next.error = changes.error;
    if (changes.otpCode)
        next.otpCode = *changes.otpCode;
    if (changes.resendCountdown)
        next.resendCountdown = *changes.resendCountdown;
    if (changes.otpExpiresIn)
        next.otpExpiresIn = *changes.otpExpiresIn;
    if (changes.isAuthenticated)
        next.isAuthenticated = *changes.isAuthenticated;
    if (changes.challengeId)
        next.challengeId = *changes.challengeId;
    if (changes.isNewUser)
        next.isNewUser = *changes.isNewUser;
    // An optional inside an optional: an outer value holding an empty inner one erases the stored
    // code, an empty outer one keeps it.
    if (changes.devCode)
        next.devCode = *changes.devCode;
    if (changes.clearError)
        next.error.reset();
    return next;
}

} // namespace vesk
