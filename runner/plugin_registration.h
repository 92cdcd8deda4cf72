#pragma once

class QQuickView;

namespace vesk::runner {

// Registers the native plug-ins in the window's engine, strictly in their fixed order.
void RegisterPlugins(QQuickView *window);

// The extra-window plug-in's window-created hook: every extra window's engine gets the
// same plug-ins as the main window's.
void OnSubWindowCreated(QQuickView *window);

} // namespace vesk::runner
