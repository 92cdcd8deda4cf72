#pragma once

#include <QDate>
#include <QHashFunctions>
#include <QMetaType>
#include <QObject>
#include <QString>

namespace vesk {

// The signed-in user as the screens hold it. Texts that the user may leave out (avatar, names,
// handle, Jalali birth date, gender) are empty when absent, and birthDate is invalid when
// absent. Two profiles are the same user when their ids match, whatever else changed.
struct UserProfile
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString displayName MEMBER displayName)
    Q_PROPERTY(QString email MEMBER email)
    Q_PROPERTY(QString phone MEMBER phone)
    Q_PROPERTY(QString avatarUrl MEMBER avatarUrl)
    Q_PROPERTY(QString firstName MEMBER firstName)
    Q_PROPERTY(QString lastName MEMBER lastName)
    Q_PROPERTY(bool isProfileComplete MEMBER isProfileComplete)
    Q_PROPERTY(QString username MEMBER username)
    Q_PROPERTY(QDate birthDate MEMBER birthDate)
    Q_PROPERTY(QString birthDateJalali MEMBER birthDateJalali)
    Q_PROPERTY(QString gender MEMBER gender)
    Q_PROPERTY(QString jobTitle MEMBER jobTitle)
    Q_PROPERTY(QString bio MEMBER bio)

public:
    QString id{};
    QString displayName{};
    QString email{};
    QString phone{};
    QString avatarUrl{};
    QString firstName{};
    QString lastName{};
    bool isProfileComplete = false;
    QString username{};
    QDate birthDate{};
    // Year, month and day of the Solar Hijri calendar as "yyyy/mm/dd".
    QString birthDateJalali{};
    QString gender{};
    QString jobTitle{};
    QString bio{};

    friend bool operator==(const UserProfile &a, const UserProfile &b) { return a.id == b.id; }
    friend bool operator!=(const UserProfile &a, const UserProfile &b) { return !(a == b); }
    friend size_t qHash(const UserProfile &profile, size_t seed = 0)
    {
        return ::qHash(profile.id, seed);
    }
};

} // namespace vesk

Q_DECLARE_METATYPE(vesk::UserProfile)
