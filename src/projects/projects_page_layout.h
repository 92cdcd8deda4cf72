#pragma once

#include <QObject>
#include <QQmlEngine>

namespace vesk {

// The projects page's measures by width, in logical pixels.
struct ProjectsPageLayout
{
    // Below it the page is compact: no toolbar, the header carries the filter and the sort.
    static constexpr double kCompactBelow = 600;
    static constexpr double kTileHeight = 124;
    static constexpr double kSpacing = 12;

    // Tiles of the grid for the page body's width: 4 from 1440, 3 from 1080, 2 from 700, else 1.
    static int gridColumns(double bodyWidth);
    static bool isCompact(double windowWidth) { return windowWidth < kCompactBelow; }
    // The statistics card puts its four tiles in one row from 700, else in two rows of two.
    static bool statsInOneRow(double width) { return width >= 700; }
    // The new-project button shows its label from a 1000 wide window, else only its icon.
    static bool newProjectButtonShowsLabel(double windowWidth) { return windowWidth >= 1000; }

    // A project's action menu needs this much room under its button.
    static constexpr double kActionMenuRoom = 250;
    // The menu opens above its button when the room under the button passes the window's
    // bottom and the room above it stays inside the window.
    static bool actionMenuOpensUpward(double buttonTop, double buttonHeight, double windowHeight)
    {
        return buttonTop + buttonHeight + kActionMenuRoom > windowHeight &&
               buttonTop > kActionMenuRoom;
    }
};

// The page's measures for the views that have no page model at hand (a card's menu button).
class ProjectsPageRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static bool actionMenuOpensUpward(double buttonTop, double buttonHeight,
                                                  double windowHeight)
    {
        return ProjectsPageLayout::actionMenuOpensUpward(buttonTop, buttonHeight, windowHeight);
    }
};

} // namespace vesk
