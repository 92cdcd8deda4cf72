#pragma once

#include <QObject>

class QWindow;

namespace vesk {

enum class AppLifecycleState
{
    resumed,
    inactive,
    hidden,
    paused,
    detached
};

// Whether the application is in the foreground, as the background work of a window sees it:
// hidden while its window is hidden or minimised (or the platform suspends the application),
// resumed when it is shown again.
class AppLifecycle : public QObject
{
    Q_OBJECT

public:
    explicit AppLifecycle(QObject *parent = nullptr);

    AppLifecycleState state() const { return state_; }
    void setState(AppLifecycleState state);
    // Follows the window's visibility and the application's state.
    void followWindow(QWindow *window);

Q_SIGNALS:
    void stateChanged(vesk::AppLifecycleState state);

private:
    void update();

    QWindow *window_ = nullptr;
    AppLifecycleState state_ = AppLifecycleState::resumed;
};

} // namespace vesk
