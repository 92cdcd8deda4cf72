#pragma once

#include <QHash>
#include <QObject>
#include <QQmlComponent>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vesk {

// Components made from QML files beside the document that declares this object, each loaded
// the first time it is asked for and kept from then on. For hosts that a window makes at start
// to open dialogs and menus later: an inline Component would compile every dialog, and all
// the types it uses, together with the host.
class AppDeferredComponents : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;

    // The component of `file`, a path relative to the declaring document; null outside an
    // engine. A file that fails to load gives a component in the Error state, whose error the
    // opener reports.
    Q_INVOKABLE QQmlComponent *component(const QString &file);
    // The component of the type `name` of the QML module `module` (for a type of another
    // module, whose file lies elsewhere), made the same way.
    Q_INVOKABLE QQmlComponent *type(const QString &module, const QString &name);

private:
    QQmlComponent *keep(const QString &key, QQmlComponent *made);

    QHash<QString, QQmlComponent *> made_;
};

} // namespace vesk
