#pragma once

#include "workspaces/data/user_lookup_result.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace vesk {

// What a person row of the member search shows: the name, a first detail (the handle, else the
// identifier) and a second one (the phone, unless it repeats the first), and the picture.
struct UserRowLook
{
    Q_GADGET
    QML_VALUE_TYPE(userRowLook)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString firstDetail MEMBER firstDetail CONSTANT)
    Q_PROPERTY(QString secondDetail MEMBER secondDetail CONSTANT)
    Q_PROPERTY(bool separated READ separated CONSTANT)
    Q_PROPERTY(QString avatar MEMBER avatar CONSTANT)
    // The name the avatar takes its letter from: a handle standing in for the name gives its
    // first letter, not its "@".
    Q_PROPERTY(QString avatarName READ avatarName CONSTANT)

public:
    QString name;
    QString firstDetail;
    QString secondDetail;
    QString avatar;

    // The "•" between the details shows only when both are there.
    bool separated() const { return !firstDetail.isEmpty() && !secondDetail.isEmpty(); }
    QString avatarName() const;

    static UserRowLook of(const UserLookupResult &person);

    friend bool operator==(const UserRowLook &, const UserRowLook &) = default;
};

} // namespace vesk
