#pragma once

#include "workspaces/data/user_lookup_result.h"
#include "workspaces/user_row_look.h"

#include <QJsonObject>
#include <QObject>
#include <QQmlEngine>

namespace vesk {

// The people views' helper: how a person row looks, and a person read from its wire record
// (for lists QML holds as JSON).
class UserRows : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    static UserRows *create(QQmlEngine *, QJSEngine *) { return new UserRows(); }

    Q_INVOKABLE vesk::UserRowLook look(const vesk::UserLookupResult &person) const
    {
        return UserRowLook::of(person);
    }
    Q_INVOKABLE vesk::UserLookupResult person(const QJsonObject &record) const;
};

// UserLookupResult as the value type QML calls "userLookupResult".
struct UserLookupResultForeign
{
    Q_GADGET
    QML_FOREIGN(vesk::UserLookupResult)
    QML_VALUE_TYPE(userLookupResult)
};

} // namespace vesk
