// Sign-in area of the stand-in backend: one-time codes, token pairs, refresh, logout, the
// signed-in user with its avatar, the devices signed in to the account, and an authorised
// socket that checks the access token.

#include "devserver/auth_routes.h"
#include "devserver/dev_server.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrlQuery>
#include <QUuid>
#include <QWebSocket>

#include <memory>

namespace vesk::dev {

namespace {

// A random UUID without braces. It serves as a challenge id as it is, and as a token behind a
// prefix.
QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Brings the spellings of a number to one form, since the result is the key for challenges,
// tokens, profiles and devices. "912 345-6789" becomes "09123456789". Nothing is validated here:
// an empty input gives "0", and it is the caller that checks the pattern.
QString normalisedPhone(QString phone)
{
    phone.remove(QRegularExpression(QStringLiteral(R"([\s-])")));
    if (!phone.startsWith(QLatin1Char('0')))
        phone.prepend(QLatin1Char('0'));
    return phone;
}

// What a profile update may carry, and the names a complete profile must have.
constexpr const char *kProfileFields[] = {"first_name", "last_name", "username_handle", "email",
                                          "about_me",   "gender",    "birth_date"};
// Used twice: isComplete() needs these to be filled, and profileProblem() refuses to blank them. A
// name added here changes both, and must be in the list above too, or an update could not save it.
constexpr const char *kRequiredFields[] = {"first_name", "last_name", "username_handle"};

// A missing key and a value that is not text both read as an empty string, so either one makes the
// profile incomplete.
bool isComplete(const QJsonObject &user)
{
    for (const char *key : kRequiredFields)
        if (user.value(QLatin1String(key)).toString().isEmpty())
            return false;
    return true;
}

// The one 401 answer of the routes that need an access token, so that a client sees the same body
// from each of them.
DevResponse notSignedIn()
{
    return DevResponse::json({{QStringLiteral("detail"),
                               QStringLiteral("Authentication credentials were not provided.")}},
                             401);
}

// Builds the user afresh on each call, in layers: the base fields, then the demo account's seeded
// ones, then what was saved for the phone. Later layers win, so an edited name or uploaded picture
// replaces the seeded one. No user record is stored, and an unknown phone still gives a valid,
// incomplete user.
QJsonObject userFor(const AuthData &data, const QString &phone)
{
    const bool demo = phone == QLatin1String(DevServer::kDemoPhone);
    // The id depends on the phone alone, so an account keeps it across sign-ins. For 09123456789
    // it is "user-09123456789".
    QJsonObject user{
        {QStringLiteral("id"), demo ? QStringLiteral("7d0c3c52-1f5e-4d43-9a8c-2a1c0f1e9b01")
                                    : QStringLiteral("user-") + phone},
        {QStringLiteral("phone"), phone},
        {QStringLiteral("profile_complete"), demo}};
    if (demo) {
        user.insert(QStringLiteral("first_name"), QStringLiteral("سارا"));
        user.insert(QStringLiteral("last_name"), QStringLiteral("احمدی"));
        user.insert(QStringLiteral("username_handle"), QStringLiteral("sara"));
        user.insert(QStringLiteral("email"), QStringLiteral("sara@example.com"));
        user.insert(QStringLiteral("job_title"), QStringLiteral("Product designer"));
        user.insert(QStringLiteral("birth_date"), QStringLiteral("1990-03-21"));
        user.insert(QStringLiteral("avatar_url"), QStringLiteral("/media/avatars/demo.png"));
    }
    // A phone with nothing saved gives an empty object, and the loop adds nothing.
    const QJsonObject saved = data.profiles.value(phone);
    for (auto it = saved.begin(); it != saved.end(); ++it)
        user.insert(it.key(), it.value());
    // Computed after the merge and written over the first value, because saved names can complete
    // an account that started without any.
    user.insert(QStringLiteral("profile_complete"), isComplete(user));
    return user;
}

// New means that the profile still lacks a required name, not that the phone is unknown. An
// account that signs in again before filling in its names is still reported as new, and the demo
// account is not.
bool isNewUser(const AuthData &data, const QString &phone)
{
    return !isComplete(userFor(data, phone));
}

// The checks the server makes of a profile update: names, when sent, are non-blank texts; a
// user name holds only Latin letters, digits, "_" and ".", and belongs to no one else.
QString profileProblem(const AuthData &data, const QString &phone, const QJsonObject &body)
{
    // The type check comes first because toString() turns a number or a null into an empty text,
    // which the next loop would not see as blank text. An absent field is undefined and passes, so
    // an update may carry a few fields only. A null is refused.
    for (const char *key : kProfileFields) {
        const QJsonValue value = body.value(QLatin1String(key));
        if (!value.isUndefined() && !value.isString())
            return QStringLiteral("%1 must be text.").arg(QLatin1String(key));
    }
    // Only names that were sent are tested, so leaving one out is allowed while sending "  " is
    // not. Optional fields such as "email" may be emptied.
    for (const char *key : kRequiredFields) {
        const QJsonValue value = body.value(QLatin1String(key));
        if (value.isString() && value.toString().trimmed().isEmpty())
            return QStringLiteral("%1 may not be blank.").arg(QLatin1String(key));
    }
    // Static, so the pattern is compiled once. It takes 3 to 32 characters.
    static const QRegularExpression handle(QStringLiteral(R"(^[A-Za-z0-9_.]{3,32}$)"));
    if (body.contains(QLatin1String("username_handle"))) {
        // The text is tested as sent, before the trimming done on saving, so " sara" is refused
        // for its space.
        const QString wanted = body.value(QLatin1String("username_handle")).toString();
        if (!handle.match(wanted).hasMatch())
            return QStringLiteral("نام کاربری معتبر نیست.");
        // Goes through the saved profiles and ignores case, so "Sara" collides with a saved
        // "sara". The account's own entry is skipped, which lets it send its present name again or
        // change only the case.
        for (auto it = data.profiles.begin(); it != data.profiles.end(); ++it)
            if (it.key() != phone && it.value()
                                             .value(QLatin1String("username_handle"))
                                             .toString()
                                             .compare(wanted, Qt::CaseInsensitive) == 0)
                return QStringLiteral("این نام کاربری قبلاً گرفته شده است.");
    }
    return {};
}

// Every account starts with this computer and three other devices signed in.
QJsonArray seededDevices()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Times are given as an age in seconds, so 3 * 86400 is three days before the moment of
    // seeding. They are fixed from then on and do not move with the clock.
    auto stamp = [&now](qint64 secondsAgo) {
        return now.addSecs(-secondsAgo).toString(Qt::ISODate);
    };
    auto device = [](const char *id, const char *type, const char *kind, const char *name,
                     const char *platform, const char *os, const char *browser, const char *version,
                     const char *ip, const QString &seen, bool current) {
        QJsonObject object{{QStringLiteral("id"), QLatin1String(id)},
                           {QStringLiteral("auth_type"), QLatin1String(type)},
                           {QStringLiteral("device_type"), QLatin1String(kind)},
                           {QStringLiteral("device_name"), QLatin1String(name)},
                           {QStringLiteral("os_name"), QLatin1String(os)},
                           {QStringLiteral("browser_name"), QLatin1String(browser)},
                           {QStringLiteral("ip_address"), QLatin1String(ip)},
                           {QStringLiteral("last_seen_at"), seen},
                           {QStringLiteral("created_at"), seen},
                           {QStringLiteral("is_current"), current}};
        // An empty platform or version is sent as null, while other empty texts, such as the web
        // session's "device_name", stay empty strings. A client meets both forms of a missing
        // value in this list.
        object.insert(QStringLiteral("platform"),
                      *platform ? QJsonValue(QLatin1String(platform)) : QJsonValue());
        object.insert(QStringLiteral("app_version"),
                      *version ? QJsonValue(QLatin1String(version)) : QJsonValue());
        return object;
    };
    return {
        device("dev-desktop", "mobile_token", "desktop", "Vesk Desktop", "windows", "Windows 11",
               "", "0.1.2", "127.0.0.1", stamp(0), true),
        device("dev-pixel", "mobile_token", "mobile", "Pixel 8", "android", "Android 14", "",
               "0.1.2", "10.0.0.21", stamp(2 * 3600), false),
        device("dev-web", "web_session", "desktop", "", "", "", "Firefox", "", "10.0.0.35",
               stamp(3 * 86400), false),
        device("dev-tablet", "mobile_token", "tablet", "Galaxy Tab S9", "", "Android 13", "",
               "0.1.1", "10.0.0.48", stamp(20 * 86400), false),
    };
}

// Seeds on first use and returns a reference into the shared data, so a removal through it lasts.
// The test is for the key and not for an empty list: an account that removed its last device keeps
// an empty list and does not get the four back.
QJsonArray &devicesOf(AuthData &data, const QString &phone)
{
    if (!data.devices.contains(phone))
        data.devices.insert(phone, seededDevices());
    return data.devices[phone];
}

// Records both tokens under the phone before returning them, so they work at once. Pairs issued
// earlier are left alone, which lets an account be signed in several times. A caller that replaces
// a pair has to remove the old token itself.
QJsonObject issuePair(AuthData &data, const QString &phone)
{
    const QString access = QStringLiteral("acc-") + newId();
    const QString refresh = QStringLiteral("ref-") + newId();
    data.accessTokens.insert(access, phone);
    data.refreshTokens.insert(refresh, phone);
    return {{QStringLiteral("access_token"), access}, {QStringLiteral("refresh_token"), refresh}};
}

} // namespace

// The handlers hold the shared pointer by value, so the data lives as long as they do and they all
// see the same state. In order of use, a challenge leads to a token pair, and the access token
// then leads to the phone that keys profiles and devices.
void addAuthRoutes(DevServer &server, std::shared_ptr<AuthData> data)
{
    // A pointer, so that the avatar handler can capture it by value. It owns nothing, so the
    // server must outlive that handler.
    DevServer *media = &server;

    server.route(QStringLiteral("POST"), QStringLiteral("auth/request-otp/"),
                 [data](const DevRequest &request) {
                     const QString phone =
                         normalisedPhone(request.json().value(QLatin1String("phone")).toString());
                     // Eleven digits starting with 09. It runs on the normalised form, so "912 345
                     // 6789" passes, while a number with a country code gets a 0 in front and
                     // fails.
                     static const QRegularExpression mobile(QStringLiteral(R"(^09\d{9}$)"));
                     if (!mobile.match(phone).hasMatch())
                         return DevResponse::error(400, QStringLiteral("شماره موبایل معتبر نیست."));
                     const QString challenge = newId();
                     // The challenge is tied to the phone that asked for it. A second request adds
                     // another one and does not cancel the first.
                     data->challenges.insert(challenge, phone);
                     return DevResponse::json(
                         {{QStringLiteral("ok"), true},
                          {QStringLiteral("is_new_user"), isNewUser(*data, phone)},
                          {QStringLiteral("challenge_id"), challenge},
                          {QStringLiteral("expires_in"), 120},
                          {QStringLiteral("dev_code"), QString::fromLatin1(DevServer::kDemoCode)}});
                 });

    server.route(QStringLiteral("POST"), QStringLiteral("auth/mobile/verify-otp/"),
                 [data](const DevRequest &request) {
                     const QJsonObject body = request.json();
                     const QString phone =
                         normalisedPhone(body.value(QLatin1String("phone")).toString());
                     const QString challenge = body.value(QLatin1String("challenge_id")).toString();
                     // An unknown challenge looks up as an empty text. The normalised phone holds
                     // at least "0", so the two cannot be equal and the request is refused. A
                     // wrong phone, challenge or code gets the same answer, and the challenge
                     // stays usable for another try.
                     if (data->challenges.value(challenge) != phone ||
                         body.value(QLatin1String("otp_code")).toString() !=
                             QLatin1String(DevServer::kDemoCode))
                         return DevResponse::error(400, QStringLiteral("کد تأیید نادرست است."));
                     // Removed only on success, so a challenge signs in once. Sending the same
                     // request again gets the 400 above.
                     data->challenges.remove(challenge);
                     QJsonObject answer = issuePair(*data, phone);
                     answer.insert(QStringLiteral("ok"), true);
                     answer.insert(QStringLiteral("token_type"), QStringLiteral("Bearer"));
                     answer.insert(QStringLiteral("access_expires_in"), 900);
                     // Worked out in the same way as in the code request, so both steps agree
                     // unless the profile changed in between.
                     answer.insert(QStringLiteral("is_new_user"), isNewUser(*data, phone));
                     answer.insert(QStringLiteral("user"), userFor(*data, phone));
                     return DevResponse::json(answer);
                 });

    server.route(QStringLiteral("POST"), QStringLiteral("auth/mobile/refresh/"),
                 [data](const DevRequest &request) {
                     const QString refresh =
                         request.json().value(QLatin1String("refresh_token")).toString();
                     // Tested before the token is taken, so an unknown or already used one gets a
                     // 401 and no new pair is made.
                     if (!data->refreshTokens.contains(refresh))
                         return DevResponse::json({{QStringLiteral("detail"),
                                                    QStringLiteral("Token is invalid or expired")}},
                                                  401);
                     // Rotation: the old refresh token is spent.
                     const QString phone = data->refreshTokens.take(refresh);
                     return DevResponse::json(issuePair(*data, phone));
                 });

    server.route(QStringLiteral("POST"), QStringLiteral("auth/mobile/logout/"),
                 [data](const DevRequest &request) {
                     const QString refresh =
                         request.json().value(QLatin1String("refresh_token")).toString();
                     // take() gives an empty text for an unknown token. The sweep is then skipped
                     // and the answer is still ok, so logging out twice does no harm.
                     const QString phone = data->refreshTokens.take(refresh);
                     if (!phone.isEmpty()) {
                         // Drops every access token of the account, not only the one issued with
                         // this refresh token. erase() already returns the next position, so the
                         // iterator is advanced only when the entry stays. Advancing after an
                         // erase as well would skip an entry.
                         for (auto it = data->accessTokens.begin(); it != data->accessTokens.end();)
                             it =
                                 it.value() == phone ? data->accessTokens.erase(it) : std::next(it);
                     }
                     return DevResponse::json({{QStringLiteral("ok"), true}});
                 });

    server.route(QStringLiteral("GET"), QStringLiteral("auth/profile/"),
                 [data](const DevRequest &request) {
                     // A token that is not in the map looks up as an empty phone, so the one test
                     // below covers unknown tokens and those dropped by a logout. The other
                     // signed-in routes begin in the same way.
                     const QString phone = data->accessTokens.value(request.bearerToken());
                     if (phone.isEmpty())
                         return notSignedIn();
                     return DevResponse::json({{QStringLiteral("user"), userFor(*data, phone)}});
                 });

    server.route(QStringLiteral("PATCH"), QStringLiteral("auth/profile/"),
                 [data](const DevRequest &request) {
                     const QString phone = data->accessTokens.value(request.bearerToken());
                     if (phone.isEmpty())
                         return notSignedIn();
                     const QJsonObject body = request.json();
                     // The whole body is checked before anything is written, so a refused update
                     // leaves the profile as it was.
                     const QString problem = profileProblem(*data, phone, body);
                     if (!problem.isEmpty())
                         return DevResponse::error(400, problem);
                     // Creates the entry on the first update. Fields that were not sent keep their
                     // saved values.
                     QJsonObject &saved = data->profiles[phone];
                     // Copies known fields only, so a body cannot set "phone", "avatar_url" or
                     // "profile_complete". Values are trimmed on the way in, and " Sara " is saved
                     // as "Sara".
                     for (const char *key : kProfileFields)
                         if (body.contains(QLatin1String(key)))
                             saved.insert(QLatin1String(key),
                                          body.value(QLatin1String(key)).toString().trimmed());
                     // Built again after saving, so the answer shows the merged fields and a fresh
                     // "profile_complete".
                     return DevResponse::json({{QStringLiteral("user"), userFor(*data, phone)}});
                 });

    server.route(
        QStringLiteral("GET"), QStringLiteral("auth/devices/"), [data](const DevRequest &request) {
            const QString phone = data->accessTokens.value(request.bearerToken());
            if (phone.isEmpty())
                return notSignedIn();
            // The first call for an account creates its list, so a read may change the shared
            // data.
            return DevResponse::json({{QStringLiteral("devices"), devicesOf(*data, phone)}});
        });

    server.route(QStringLiteral("DELETE"), QStringLiteral("auth/devices/<id>/"),
                 [data](const DevRequest &request) {
                     const QString phone = data->accessTokens.value(request.bearerToken());
                     if (phone.isEmpty())
                         return notSignedIn();
                     // A reference is needed here: removing from a copy would answer 204 and leave
                     // the device listed.
                     QJsonArray &devices = devicesOf(*data, phone);
                     const QString id = request.params.value(QStringLiteral("id"));
                     for (qsizetype i = 0; i < devices.size(); ++i) {
                         if (devices.at(i).toObject().value(QLatin1String("id")).toString() != id)
                             continue;
                         // The loop ends with this removal, so the shifted indexes behind it are
                         // not used.
                         devices.removeAt(i);
                         return DevResponse{204, {}, {}};
                     }
                     return DevResponse::error(404, QStringLiteral("نشست پیدا نشد."));
                 });

    // The picture is served under /media/avatars/ from then on; the answer names it by a
    // server-relative path, as the backend does.
    server.route(QStringLiteral("POST"), QStringLiteral("auth/avatar/"),
                 [data, media](const DevRequest &request) {
                     const QString phone = data->accessTokens.value(request.bearerToken());
                     if (phone.isEmpty())
                         return notSignedIn();
                     // Takes the first part named "avatar" that has content and ignores the rest.
                     // If none qualifies, the loop runs out and the 400 below is sent.
                     for (const MultipartPart &part : request.multipart()) {
                         if (part.name != QLatin1String("avatar") || part.data.isEmpty())
                             continue;
                         // One flag picks the file ending and the content type, so the two cannot
                         // disagree.
                         const bool jpeg = part.fileName.endsWith(QLatin1String(".jpg"));
                         // The counter is raised before use and shared by all accounts, so a new
                         // upload does not reuse an earlier path. With the counter at 4, a PNG
                         // becomes "upload-5.png".
                         const QString path =
                             QStringLiteral("/media/avatars/upload-%1.%2")
                                 .arg(++data->avatarUploads)
                                 .arg(jpeg ? QStringLiteral("jpg") : QStringLiteral("png"));
                         media->serveMedia(path, part.data,
                                           jpeg ? QByteArrayLiteral("image/jpeg")
                                                : QByteArrayLiteral("image/png"));
                         // Saved in the profile, where userFor() lays it over the seeded picture,
                         // so later profile answers carry the new path.
                         data->profiles[phone].insert(QStringLiteral("avatar_url"), path);
                         return DevResponse::json({{QStringLiteral("avatar_url"), path}});
                     }
                     return DevResponse::error(400, QStringLiteral("تصویری فرستاده نشد."));
                 });

    // The notifications socket accepts the tokens this stand-in handed out; without a valid
    // one it is closed with 4401.
    server.notificationSockets().setTokenCheck(
        [data](const QString &token) { return data->accessTokens.contains(token); });
    // Each request is the account's whose token it carries.
    server.userScope().setTokenOwner(
        [data](const QString &token) { return data->accessTokens.value(token); });
}

} // namespace vesk::dev
