#pragma once

#include <QObject>
#include <QQmlEngine>

namespace vesk {

// The title bar's geometry and its pointer rules: the width its start group gives the sidebar,
// where the search box sits between the start and end groups, and which history move a mouse's
// side button asks for. Positions are physical (x from the left edge) in both directions.
class TitleBarLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr double kExpandedSidebar = 224;
    static constexpr double kCollapsedSidebar = 32;

    explicit TitleBarLayout(QObject *parent = nullptr) : QObject(parent) {}
    static TitleBarLayout *create(QQmlEngine *, QJSEngine *) { return new TitleBarLayout; }

    Q_INVOKABLE static double sidebarWidth(bool expanded);
    // The spacer after the sidebar toggle for the animated sidebar width w: 182 expanded, 4
    // collapsed, in proportion between.
    Q_INVOKABLE static double spacerWidth(double sidebarWidth);
    // The widest the search box may be beside start and end groups s and e wide.
    Q_INVOKABLE static double centerMaxWidth(double barWidth, double startWidth, double endWidth);
    // The search box (c wide) centred over the part of the bar beside the sidebar, kept 8 px
    // from both groups; when it does not fit it moves against the end group.
    Q_INVOKABLE static double centerX(double barWidth, double startWidth, double endWidth,
                                      double centerWidth, double sidebarWidth, bool rightToLeft);

    enum HistoryMove
    {
        NoMove = 0,
        Back = -1,
        Forward = 1
    };
    Q_ENUM(HistoryMove)
    // A press anywhere in the shell: the mouse's back button goes back when it can, else its
    // forward button goes forward when it can.
    Q_INVOKABLE static int mouseHistoryMove(int pressedButtons, bool canGoBack, bool canGoForward);
};

} // namespace vesk
