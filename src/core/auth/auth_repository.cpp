#include "core/auth/auth_repository.h"
#include "core/storage/local_cache_service.h"

#include "core/i18n/translation_service.h"
#include "core/network/api_client.h"
#include "core/network/api_exception.h"
#include "core/network/api_path.h"
#include "core/network/connectivity_service.h"
#include "core/network/error_mapping.h"
#include "core/records/record_read_hooks.h"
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

// "<type>[ <status>]: <message>", the failure as the debug lines show it.
QString describe(const ApiError &error)
{
    QString text = apiErrorTypeName(error.type());
    if (error.status() != 0)
        text += QLatin1Char(' ') + QString::number(error.status());
    return text + QStringLiteral(": ") + error.message();
}

bool lostConnection(const ApiError &error)
{
    switch (error.type()) {
    case ApiErrorType::connectionError:
    case ApiErrorType::connectionTimeout:
    case ApiErrorType::sendTimeout:
    case ApiErrorType::receiveTimeout:
        return true;
    default:
        return false;
    }
}

} // namespace

QCoro::Task<OtpChallenge> DioAuthRepository::requestOtp(QString phone)
{
    const Liveness::Guard alive = liveness_.guard();
    QJsonObject body;
    body.insert(QStringLiteral("phone"), normalizePhone(phone));
    std::optional<ApiResponse> response;
    try {
        response =
            co_await client_.post(QStringLiteral("auth/request-otp/"), body, signInOptions());
    } catch (const ApiError &error) {
        alive.ensure();
        throw ApiException(mapErrorToMessage(error, translations_));
    }
    co_return OtpChallenge::fromJson(response->data.toObject());
}

QCoro::Task<UserProfile> DioAuthRepository::verifyOtp(QString challengeId, QString code,
                                                      QString phone)
{
    const Liveness::Guard alive = liveness_.guard();
    const QString normalized = normalizePhone(phone);
    const QString deviceId = co_await storage_.getDeviceId();
    alive.ensure();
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
        alive.ensure();
        throw ApiException(mapErrorToMessage(error, translations_));
    }
    alive.ensure();
    const AuthSession session = AuthSession::fromJson(response->data.toObject());
    // A session without an access token would look signed in and fail every call; one without
    // a user id could not tell whose cache it may read.
    if (session.accessToken.isEmpty() || session.user.id.isEmpty())
        throw ApiException(translations_.translate(QStringLiteral("common.unknown_error")));
    // A cache filled for someone else is emptied before this user can see any of it.
    cache_.claimForUser(session.user.id);
    co_await storage_.saveTokens(session.accessToken, session.refreshToken);
    alive.ensure();
    co_await storage_.saveCachedUser(session.user.toJson());
    alive.ensure();
    co_return session.user.toUserProfile(translations_);
}

QCoro::Task<> DioAuthRepository::logout()
{
    // The session leaves this machine before the backend is told: a client that quits while
    // the request is on its way must not start signed in again.
    // The session store is the process's and outlives the window.
    SecureStorageService &storage = storage_;
    const Liveness::Guard alive = liveness_.guard();
    const std::optional<QString> refresh = co_await storage.getRefreshToken();
    co_await storage.clearAll();
    // A window closed meanwhile took its client with it; the server's session then runs out
    // by itself.
    if (!alive || !refresh || refresh->isEmpty())
        co_return;
    try {
        QJsonObject body;
        body.insert(QStringLiteral("refresh_token"), *refresh);
        co_await client_.post(QStringLiteral("auth/mobile/logout/"), body, signInOptions());
    } catch (const std::exception &error) {
        if (!alive)
            co_return;
        qDebug().noquote() << QStringLiteral("Logout request notice: ") +
                                  mapErrorToMessage(error, translations_);
    }
}

QCoro::Task<UserProfile> DioAuthRepository::updateProfile(ProfileUpdate update)
{
    const Liveness::Guard alive = liveness_.guard();
    std::optional<ApiResponse> response;
    try {
        response = co_await client_.patch(QStringLiteral("auth/profile/"), update.toJson());
    } catch (const ApiError &error) {
        alive.ensure();
        throw ApiException(mapErrorToMessage(error, translations_));
    }
    alive.ensure();
    const AuthUser user = AuthUser::fromJson(profileUserObject(response->data.toObject()));
    // An answer that names no user is no user: it must not replace the one we know (an empty
    // cached user leaves the account without an id for every later call).
    if (user.id.isEmpty())
        throw ApiException(translations_.translate(QStringLiteral("common.unknown_error")));
    co_await storage_.saveCachedUser(user.toJson());
    alive.ensure();
    co_return user.toUserProfile(translations_);
}

QCoro::Task<std::optional<UserProfile>> DioAuthRepository::fetchCurrentProfile()
{
    const Liveness::Guard alive = liveness_.guard();
    if (profileFetch_) {
        const auto flight = profileFetch_;
        std::optional<UserProfile> shared = co_await joinFlight(flight);
        co_return shared;
    }
    const auto flight = std::make_shared<RequestFlight<std::optional<UserProfile>>>();
    profileFetch_ = flight;
    std::optional<UserProfile> result;
    std::exception_ptr error;
    try {
        result = co_await requestCurrentProfile();
    } catch (...) {
        error = std::current_exception();
    }
    // The flight is the waiters' own: they hear the answer even when the repository went.
    if (alive && profileFetch_ == flight)
        profileFetch_.reset();
    flight->land(std::optional<std::optional<UserProfile>>(result), error);
    if (error)
        std::rethrow_exception(error);
    co_return result;
}

QCoro::Task<std::optional<UserProfile>> DioAuthRepository::requestCurrentProfile()
{
    const Liveness::Guard alive = liveness_.guard();
    const std::optional<QString> token = co_await storage_.getAccessToken();
    alive.ensure();
    if (!token || token->isEmpty())
        co_return std::nullopt;

    ApiRequest request = ApiRequest::get(QStringLiteral("auth/profile/"));
    request.setHeader("Authorization", "Bearer " + token->toUtf8());
    // Four seconds to send and four to answer: a dead link must not hold the caller.
    request.sendTimeout = std::chrono::seconds(4);
    request.receiveTimeout = std::chrono::seconds(4);
    std::optional<AuthUser> fresh;
    bool rejected = false;
    try {
        const ApiResponse response = co_await client_.send(request);
        if (response.status != 200)
            co_return std::nullopt;
        const AuthUser user = AuthUser::fromJson(profileUserObject(response.data.toObject()));
        // A user without an id is no user: the cached one stays and is answered.
        if (!user.id.isEmpty())
            fresh = user;
        else
            qDebug().noquote() << QStringLiteral(
                "Fetching current profile answered without a user id, falling back to cache.");
    } catch (const ApiError &error) {
        alive.ensure();
        if (error.status() == 401 || error.status() == 403) {
            qDebug().noquote() << QStringLiteral(
                                      "Fetching current profile rejected with auth error (%1).")
                                      .arg(error.status());
            rejected = true;
        } else {
            qDebug().noquote() << QStringLiteral(
                                      "Fetching current profile encountered error, falling back to "
                                      "cache: ") +
                                      describe(error);
            if (lostConnection(error))
                connectivity_.markOffline(describe(error));
        }
    } catch (const std::exception &error) {
        qDebug().noquote() << QStringLiteral(
                                  "Fetching current profile encountered error, falling back to "
                                  "cache: ") +
                                  QString::fromUtf8(error.what());
    }
    alive.ensure();
    if (rejected)
        co_return std::nullopt;
    if (fresh) {
        co_await storage_.saveCachedUser(fresh->toJson());
        alive.ensure();
        connectivity_.markOnline();
        co_return fresh->toUserProfile(translations_);
    }
    const std::optional<QJsonObject> cached = co_await storage_.loadCachedUser();
    alive.ensure();
    if (!cached)
        co_return std::nullopt;
    try {
        co_return AuthUser::fromJson(*cached).toUserProfile(translations_);
    } catch (const AuthRecordError &) {
        co_return std::nullopt;
    }
}

QCoro::Task<QList<DeviceSession>> DioAuthRepository::getDevices()
{
    const Liveness::Guard alive = liveness_.guard();
    std::optional<ApiResponse> response;
    try {
        response = co_await client_.get(QStringLiteral("auth/devices/"));
    } catch (const ApiError &error) {
        alive.ensure();
        throw ApiException(mapErrorToMessage(error, translations_));
    }
    if (!response->data.isObject())
        throw std::runtime_error("the devices answer is not an object");
    co_return deviceSessionsFromJson(response->data.toObject());
}

QCoro::Task<> DioAuthRepository::removeDevice(QString sessionId)
{
    const Liveness::Guard alive = liveness_.guard();
    // The identifier is one path segment, whatever it holds.
    const QString path =
        QStringLiteral("auth/devices/") + ApiPath::segment(sessionId) + QLatin1Char('/');
    try {
        co_await client_.del(path);
    } catch (const ApiError &error) {
        alive.ensure();
        throw ApiException(mapErrorToMessage(error, translations_));
    }
}

QCoro::Task<QString> DioAuthRepository::uploadAvatar(QByteArray bytes, QString fileName)
{
    const Liveness::Guard alive = liveness_.guard();
    ApiRequest request;
    request.method = "POST";
    request.path = QStringLiteral("auth/avatar/");
    request.multipart = QList<MultipartField>{{QStringLiteral("avatar"), bytes, fileName, {}}};
    std::optional<ApiResponse> response;
    try {
        response = co_await client_.send(request);
    } catch (const ApiError &error) {
        alive.ensure();
        throw ApiException(mapErrorToMessage(error, translations_));
    }
    // Every answer, an empty address too, tells a caller whose window went that it did: the
    // caller's next step (reading the profile back) would use this repository.
    alive.ensure();
    if (!response->data.isObject())
        throw std::runtime_error("the avatar answer is not an object");
    const QJsonValue raw = response->data.toObject().value(QLatin1String("avatar_url"));
    const QString trimmed = raw.isString() ? raw.toString().trimmed() : QString();
    const QString address = trimmed.isEmpty() ? QString() : recordReadHooks().mediaUrl(trimmed);
    // An answer without an address leaves the cached user alone: an empty address there would
    // drop the picture the server still has.
    if (!address.isEmpty()) {
        std::optional<QJsonObject> cached = co_await storage_.loadCachedUser();
        alive.ensure();
        if (cached) {
            cached->insert(QStringLiteral("avatar_url"), address);
            co_await storage_.saveCachedUser(*cached);
            alive.ensure();
        }
    }
    co_return address;
}

} // namespace vesk
