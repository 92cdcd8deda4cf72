#pragma once

#include "core/records/user_profile.h"

#include <QDate>
#include <QString>

#include <optional>

namespace vesk {

// The values the profile form edits, as typed (not yet trimmed).
struct ProfileFormValues
{
    QString firstName{};
    QString lastName{};
    QString username{};
    QString email{};
    QString phone{};
    QString bio{};
    std::optional<QDate> birthDate{};
    QString gender{};

    friend bool operator==(const ProfileFormValues &, const ProfileFormValues &) = default;
};

// What the form starts from for a user: trimmed values; names split from the display name when
// both are missing; the birth date read from the Jalali text when the date itself is missing.
ProfileFormValues profileBaseline(const UserProfile &user);
// A Jalali "y/m/d" (or with "." or "-") as a date; none unless it is three integers of a real
// day.
std::optional<QDate> jalaliTextToDate(const QString &text);

// The user name as it may be typed: Latin letters, digits, "_" and "." only.
QString filterUsername(const QString &typed);
bool isEmailAcceptable(const QString &email);
bool isUsernameAcceptable(const QString &username, const QString &baselineUsername);

// The error keys the fields show; empty for none. Name and user-name errors appear only once
// the form has changes; the e-mail's whenever it is not acceptable.
QString firstNameErrorKey(const ProfileFormValues &values, bool hasChanges);
QString lastNameErrorKey(const ProfileFormValues &values, bool hasChanges);
QString usernameErrorKey(const ProfileFormValues &values, const ProfileFormValues &baseline,
                         bool hasChanges);
QString emailErrorKey(const ProfileFormValues &values);

bool hasProfileChanges(const ProfileFormValues &values, const ProfileFormValues &baseline);
bool isProfileFormValid(const ProfileFormValues &values, const ProfileFormValues &baseline);

// What a save hands on: names and user name trimmed or none when empty; e-mail and bio
// trimmed and possibly empty, so that clearing them reaches the server.
struct ProfileSaveValues
{
    QString displayName{};
    std::optional<QString> firstName{};
    std::optional<QString> lastName{};
    std::optional<QString> username{};
    QString email{};
    std::optional<QString> phone{};
    QString bio{};
    std::optional<QDate> birthDate{};
    std::optional<QString> gender{};
    QString jobTitle{};
};

// None when there is nothing to save: no changes, an invalid form, or an empty display name.
std::optional<ProfileSaveValues> profileSaveValues(const ProfileFormValues &values,
                                                   const ProfileFormValues &baseline,
                                                   const UserProfile &user);

// The user after a save: the shell's user (or the answer when the shell has none) with the
// answer's names, e-mail and avatar where it has them, else the form's; birth date, phone,
// job title, bio and gender from the form when it has them, else from the answer.
UserProfile savedProfile(const std::optional<UserProfile> &shellUser, const UserProfile &answer,
                         const ProfileSaveValues &sent);

} // namespace vesk
