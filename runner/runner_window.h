#pragma once

#include <QQuickView>

namespace vesk::runner {

// The main window: a top-level window whose engine runs the code image. It is created
// hidden; the code image shows it when its own start-up is done.
class RunnerWindow : public QQuickView
{
    Q_OBJECT

public:
    RunnerWindow();

    // Places the hidden window (logical units; Qt scales by the monitor's DPI), registers
    // the plug-ins in its engine and installs the extra-window hook. False when the window
    // or its engine could not be made.
    bool Create(const QString &title, QPoint origin, QSize size);
    // When set, a close that is let through ends the event loop with exit code 0.
    void SetQuitOnClose(bool quit) { quitOnClose_ = quit; }

protected:
    bool event(QEvent *event) override;

private:
    bool quitOnClose_ = false;
};

} // namespace vesk::runner
