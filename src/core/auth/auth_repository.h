#pragma once

#include "core/auth/auth_records.h"
#include "core/records/user_profile.h"

#include <QCoro/QCoroTask>

namespace vesk {

class ApiClient;
class LocalCacheService;
class SecureStorageService;
class TranslationService;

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
    // cache is claimed for the user who signs in; translations give the texts the records
    // and failures need.
    DioAuthRepository(ApiClient &client, SecureStorageService &storage, LocalCacheService &cache,
                      const TranslationService &translations)
        : client_(client), storage_(storage), cache_(cache), translations_(translations)
    {}

    QCoro::Task<OtpChallenge> requestOtp(QString phone) override;
    QCoro::Task<UserProfile> verifyOtp(QString challengeId, QString code, QString phone) override;
    QCoro::Task<> logout() override;
    QCoro::Task<UserProfile> updateProfile(ProfileUpdate update) override;

private:
    ApiClient &client_;
    SecureStorageService &storage_;
    LocalCacheService &cache_;
    const TranslationService &translations_;
};

} // namespace vesk
