#include "core/auth/auth_repository.h"
#include "core/storage/local_cache_service.h"

#include "core/i18n/translation_service.h"
#include "core/network/api_client.h"
#include "core/network/api_exception.h"
#include "core/network/error_mapping.h"
#include "core/storage/secure_storage_service.h"

#include <QDebug>

namespace vesk {

namespace {

RequestOptions signInOptions()
{
    RequestOptions options;
    options.extra.insert(QString::fromLatin1(RequestExtras::kRequiresAuth), false);
    return options;
}

} // namespace

QCoro::Task<OtpChallenge> DioAuthRepository::requestOtp(QString phone)
{
    QJsonObject body;
    body.insert(QStringLiteral("phone"), normalizePhone(phone));
    std::optional<ApiResponse> response;
    try {
        response =
            co_await client_.post(QStringLiteral("auth/request-otp/"), body, signInOptions());
    } catch (const ApiError &error) {
        throw ApiException(mapErrorToMessage(error, translations_));
    }
    co_return OtpChallenge::fromJson(response->data.toObject());
}

QCoro::Task<UserProfile> DioAuthRepository::verifyOtp(QString challengeId, QString code,
                                                      QString phone)
{
    const QString normalized = normalizePhone(phone);
    const QString deviceId = co_await storage_.getDeviceId();
    const DeviceInfo device = DeviceInfo::current(deviceId);
    QJsonObject body;
    body.insert(QStringLiteral("phone"), normalized);
    body.insert(QStringLiteral("challenge_id"), challengeId);
    body.insert(QStringLiteral("otp_code"), code);
    body.insert(QStringLiteral("device"), device.toJson());
    std::optional<ApiResponse> response;
    try {
        response =
            co_await client_.post(QStringLiteral("auth/mobile/verify-otp/"), body, signInOptions());
    } catch (const ApiError &error) {
        throw ApiException(mapErrorToMessage(error, translations_));
    }
    const AuthSession session = AuthSession::fromJson(response->data.toObject());
    // A session without an access token would look signed in and fail every call.
    if (session.accessToken.isEmpty())
        throw ApiException(translations_.translate(QStringLiteral("common.unknown_error")));
    // A cache filled for someone else is emptied before this user can see any of it.
    cache_.claimForUser(session.user.id);
    co_await storage_.saveTokens(session.accessToken, session.refreshToken);
    co_await storage_.saveCachedUser(session.user.toJson());
    co_return session.user.toUserProfile(translations_);
}

QCoro::Task<> DioAuthRepository::logout()
{
    // The session leaves this machine before the backend is told: a client that quits while
    // the request is on its way must not start signed in again.
    const std::optional<QString> refresh = co_await storage_.getRefreshToken();
    co_await storage_.clearAll();
    if (!refresh || refresh->isEmpty())
        co_return;
    try {
        QJsonObject body;
        body.insert(QStringLiteral("refresh_token"), *refresh);
        co_await client_.post(QStringLiteral("auth/mobile/logout/"), body, signInOptions());
    } catch (const std::exception &error) {
        qDebug().noquote() << QStringLiteral("Logout request notice: ") +
                                  mapErrorToMessage(error, translations_);
    }
}

QCoro::Task<UserProfile> DioAuthRepository::updateProfile(ProfileUpdate update)
{
    std::optional<ApiResponse> response;
    try {
        response = co_await client_.patch(QStringLiteral("auth/profile/"), update.toJson());
    } catch (const ApiError &error) {
        throw ApiException(mapErrorToMessage(error, translations_));
    }
    const AuthUser user = AuthUser::fromJson(profileUserObject(response->data.toObject()));
    co_await storage_.saveCachedUser(user.toJson());
    co_return user.toUserProfile(translations_);
}

} // namespace vesk
