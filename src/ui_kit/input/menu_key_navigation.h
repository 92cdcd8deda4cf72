#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QVariant>
#include <QVariantList>

namespace vesk {

// Which row of a kit menu is marked and which the arrow keys move to: the selected row is the
// first whose value equals the menu's value, the keyboard starts on it (or on the first row)
// and the arrows wrap around the ends.
class MenuKeyNavigation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    static MenuKeyNavigation *create(QQmlEngine *, QJSEngine *) { return new MenuKeyNavigation(); }

    // The first option (an object with a "value") whose value equals `value`, or -1.
    Q_INVOKABLE int selectedIndex(const QVariantList &options, const QVariant &value) const;
    // Where the keyboard highlight starts when the menu opens.
    Q_INVOKABLE int startIndex(int selected, int count) const;
    // The row `delta` steps from `current` (-1: none yet), wrapping; -1 for an empty menu.
    Q_INVOKABLE int moved(int current, int count, int delta) const;
};

} // namespace vesk
