#pragma once

#include "core/navigation/route_table.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace vesk {

// What stands on a routed page whose feature is not in the client: the features that are
// announced (cloud, a project's calendar, search) show an empty-state card saying what they
// will be; the pages of modules not built yet name the module and say that it is not ready.
struct ModulePlaceholder
{
    Q_GADGET
    QML_VALUE_TYPE(modulePlaceholder)
    Q_PROPERTY(bool announced MEMBER announced CONSTANT)
    Q_PROPERTY(QString titleKey MEMBER titleKey CONSTANT)
    Q_PROPERTY(QString descriptionKey MEMBER descriptionKey CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(int colorRole MEMBER colorRole CONSTANT)

public:
    // True: an announced feature's card; false: a module that is not built yet.
    bool announced = false;
    QString titleKey;
    QString descriptionKey;
    QString icon;
    // A ColorRole::Role for the icon.
    int colorRole = 0;

    friend bool operator==(const ModulePlaceholder &, const ModulePlaceholder &) = default;
};

class ModulePlaceholders : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    static ModulePlaceholders *create(QQmlEngine *, QJSEngine *) { return new ModulePlaceholders; }

    // The placeholder of a routed page at a location ("/search" has no page kind of its own).
    static ModulePlaceholder forPage(RoutePage::Kind kind, const QString &location);
    // The placeholder of the page a location shows.
    static ModulePlaceholder forLocation(const QString &location);
    Q_INVOKABLE vesk::ModulePlaceholder placeholderFor(const QString &location) const
    {
        return forLocation(location);
    }
};

} // namespace vesk
