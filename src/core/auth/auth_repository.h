#pragma once

#include "core/app/liveness.h"
#include "core/auth/auth_records.h"
#include "core/auth/device_session.h"
#include "core/network/request_flight.h"
#include "core/records/user_profile.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace vesk {

class ApiClient;
class ConnectivityService;
class LocalCacheService;
class SecureStorageService;
class TranslationService;

// The account calls under "auth/": the sign-in calls (which carry no token and are never
// refreshed), the profile, the signed-in devices and the avatar.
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

    // The signed-in user from the server, refreshing the cached user. Calls made while one
    // runs share its request. Nothing without an access token or when the server rejects the
    // credentials; the cached user when the server cannot be read. Never throws for a
    // transport or server failure.
    virtual QCoro::Task<std::optional<UserProfile>> fetchCurrentProfile() = 0;
    // The devices signed in to the account, in the server's order.
    virtual QCoro::Task<QList<DeviceSession>> getDevices() = 0;
    virtual QCoro::Task<> removeDevice(QString sessionId) = 0;
    // Uploads the picture and returns the new avatar address, absolute, or empty when the
    // answer names none. A new address is written into the cached user; an empty one is not.
    virtual QCoro::Task<QString> uploadAvatar(QByteArray bytes, QString fileName) = 0;
};

class DioAuthRepository : public AuthRepository
{
public:
    // cache is claimed for the user who signs in; translations give the texts the records
    // and failures need.
    DioAuthRepository(ApiClient &client, SecureStorageService &storage, LocalCacheService &cache,
                      ConnectivityService &connectivity, const TranslationService &translations)
        : client_(client), storage_(storage), cache_(cache), connectivity_(connectivity),
          translations_(translations)
    {}

    QCoro::Task<OtpChallenge> requestOtp(QString phone) override;
    QCoro::Task<UserProfile> verifyOtp(QString challengeId, QString code, QString phone) override;
    QCoro::Task<> logout() override;
    QCoro::Task<UserProfile> updateProfile(ProfileUpdate update) override;
    QCoro::Task<std::optional<UserProfile>> fetchCurrentProfile() override;
    QCoro::Task<QList<DeviceSession>> getDevices() override;
    QCoro::Task<> removeDevice(QString sessionId) override;
    QCoro::Task<QString> uploadAvatar(QByteArray bytes, QString fileName) override;

    // The profile fetch that is running now, if any: the shell's own profile read joins it.
    std::shared_ptr<RequestFlight<std::optional<UserProfile>>> profileFetchInFlight() const
    {
        return profileFetch_;
    }

private:
    QCoro::Task<std::optional<UserProfile>> requestCurrentProfile();

    ApiClient &client_;
    SecureStorageService &storage_;
    LocalCacheService &cache_;
    ConnectivityService &connectivity_;
    const TranslationService &translations_;
    std::shared_ptr<RequestFlight<std::optional<UserProfile>>> profileFetch_;
    // False once the repository is gone: a sign-out outlives the window that started it.
    Liveness liveness_;
};

} // namespace vesk
