#pragma once

#include <QObject>
#include <QQmlEngine>

namespace vesk {

// Where a context menu opens: its corner's distance from the overlay's right edge when it
// opens to the left (`opensLeft`), else from the left edge, and from the bottom edge when it
// opens upwards (`opensUp`), else from the top; the distance not in use is 0. The origin is
// the scale origin of its opening motion.
struct MenuPlacement
{
    Q_GADGET
    QML_VALUE_TYPE(menuPlacement)
    Q_PROPERTY(bool opensLeft MEMBER opensLeft CONSTANT)
    Q_PROPERTY(bool opensUp MEMBER opensUp CONSTANT)
    Q_PROPERTY(double left MEMBER left CONSTANT)
    Q_PROPERTY(double right MEMBER right CONSTANT)
    Q_PROPERTY(double top MEMBER top CONSTANT)
    Q_PROPERTY(double bottom MEMBER bottom CONSTANT)
    Q_PROPERTY(double originX MEMBER originX CONSTANT)
    Q_PROPERTY(double originY MEMBER originY CONSTANT)

public:
    bool opensLeft = false;
    bool opensUp = false;
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
    double originX = 0;
    double originY = 0;

    friend bool operator==(const MenuPlacement &, const MenuPlacement &) = default;
};

} // namespace vesk
