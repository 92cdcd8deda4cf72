#pragma once

#include "core/auth/auth_records.h"
#include "core/records/user_profile.h"

#include <QCoro/QCoroTask>

namespace vesk {

class ApiClient;
class SecureStorageService;

// The sign-in calls. None of them carries a token or is ever refreshed.
class AuthRepository
{
public:
    virtual ~AuthRepository() = default;

    virtual QCoro::Task<OtpChallenge> requestOtp(QString phone) = 0;
    // Stores the token pair and the user; returns the signed-in user.
    virtual QCoro::Task<UserProfile> verifyOtp(QString challengeId, QString code,
                                               QString phone) = 0;
    // Tells the server when a refresh token is stored, then clears the local session in every case.
    virtual QCoro::Task<> logout() = 0;
    // Saves the changed fields and refreshes the cached user; returns the saved user.
    virtual QCoro::Task<UserProfile> updateProfile(ProfileUpdate update) = 0;
};

class DioAuthRepository : public AuthRepository
{
public:
    DioAuthRepository(ApiClient &client, SecureStorageService &storage)
        : client_(client), storage_(storage)
    {}

    QCoro::Task<OtpChallenge> requestOtp(QString phone) override;
    QCoro::Task<UserProfile> verifyOtp(QString challengeId, QString code, QString phone) override;
    QCoro::Task<> logout() override;
    QCoro::Task<UserProfile> updateProfile(ProfileUpdate update) override;

private:
    ApiClient &client_;
    SecureStorageService &storage_;
};

} // namespace vesk
