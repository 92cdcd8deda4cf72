#pragma once

#include <QStringList>

class QQuickView;

namespace vesk {

// Chooses the process mode from the arguments and starts it in the given window.
// Returns 0 when the start is under way (the event loop then runs), non-zero when the
// window could not be used.
int startProcess(QQuickView *window, const QStringList &arguments);

// What a start can do before its window is created: a start that shows the root view begins
// loading the view's types on the engine's loader thread, beside the window's creation.
void prepareProcess(QQuickView *window, const QStringList &arguments);

} // namespace vesk
