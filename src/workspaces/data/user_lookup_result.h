#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

#include <optional>

namespace vesk {

// A person found by a directory search or an exact look-up. The member search views read the
// person through the properties.
struct UserLookupResult
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString identifier MEMBER identifier)
    Q_PROPERTY(QString displayName READ displayName)
    Q_PROPERTY(QString handle READ handle)
    Q_PROPERTY(QString phone MEMBER phone)
    Q_PROPERTY(QString avatar MEMBER avatar)

public:
    QString id;
    QString identifier;
    QString rawDisplayName;
    QString fullName;
    QString usernameHandle;
    // Already resolved against the backend address.
    QString avatar;
    QString phone;
    bool showPhoneToColleagues = false;
    bool phoneHidden = true;
    QString gender;
    std::optional<QString> birthDate;
    QString aboutMe;
    // Some directory entries carry the person's e-mail address; it takes part only in the
    // exact match of a typed identifier.
    QString email;

    // Throws JsonTypeError when a key holds the wrong kind of value.
    static UserLookupResult fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    QString displayName() const;
    // "@handle", else "@identifier"; empty when both are blank.
    QString handle() const;
    // Whether the person is exactly the one the user typed: the handle (with or without its
    // "@"), the identifier, the phone number or the e-mail address, letter case aside. A
    // display name never matches: two people may share one.
    bool matchesExactly(const QString &typed) const;

    friend bool operator==(const UserLookupResult &, const UserLookupResult &) = default;
};

} // namespace vesk
