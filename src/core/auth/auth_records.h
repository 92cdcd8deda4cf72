#pragma once

#include "core/records/user_profile.h"

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <optional>
#include <stdexcept>

namespace vesk {

class TranslationService;

// A sign-in answer of the wrong shape: a value of the wrong JSON kind.
class AuthRecordError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Spaces and dashes removed, a leading "0" ensured.
QString normalizePhone(const QString &phone);

// Answer of "auth/request-otp/".
struct OtpChallenge
{
    bool isNewUser = false;
    QString challengeId;
    int expiresIn = 120;
    std::optional<QString> devCode;
    std::optional<QString> devOtp;

    static OtpChallenge fromJson(const QJsonObject &json);
};

// This installation as the server sees it at sign-in.
struct DeviceInfo
{
    QString id;
    QString name;
    QString platform = QStringLiteral("windows");
    QString osVersion;
    QString appVersion = QStringLiteral("0.1.2");

    // The computer name from "COMPUTERNAME", else "Windows PC".
    static DeviceInfo current(const QString &deviceId);
    QJsonObject toJson() const;
};

struct AuthUser
{
    QString id;
    QString phone;
    QString firstName;
    QString lastName;
    QString username;
    QString email;
    QString avatarUrl;
    std::optional<QString> jobTitle;
    std::optional<QString> bio;
    std::optional<QDate> birthDate;
    std::optional<QString> birthDateJalali;
    std::optional<QString> gender;
    bool profileComplete = false;

    // Throws AuthRecordError for a value of the wrong kind.
    static AuthUser fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    // translations give the default job title of a user who has none.
    UserProfile toUserProfile(const TranslationService &translations) const;

    friend bool operator==(const AuthUser &, const AuthUser &) = default;
};

// Answer of "auth/mobile/verify-otp/". Token lifetimes are checked for their kind and not kept:
// the client refreshes only when the server answers 401.
struct AuthSession
{
    QString accessToken;
    QString refreshToken;
    AuthUser user;

    static AuthSession fromJson(const QJsonObject &json);
};

// The changed fields of a profile update (PATCH "auth/profile/"); absent fields are not sent.
struct ProfileUpdate
{
    std::optional<QString> firstName{};
    std::optional<QString> lastName{};
    std::optional<QString> username{};
    std::optional<QString> email{};
    std::optional<QDate> birthDate{};
    std::optional<QString> bio{};
    std::optional<QString> gender{};

    // Names go trimmed and only when not blank; e-mail, bio and gender whenever given, even
    // empty, so that the user can clear them; the birth date as "yyyy-mm-dd".
    QJsonObject toJson() const;
};

// The user object of a profile answer: "user" when it is an object, else the body itself when
// it carries an "id", else an empty object.
QJsonObject profileUserObject(const QJsonObject &body);

} // namespace vesk
