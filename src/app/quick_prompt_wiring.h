#pragma once

#include "core/app/process_mode.h"

#include <QtGlobal>

class QQuickView;

namespace vesk {

class SystemColorScheme;
class TranslationService;

// The quick prompt's processes: the worker started by the main instance ("--mode=quick_prompt")
// and the extra-window form ("multi_window" with the quick prompt's argument), which no window
// of this program opens and which therefore has nobody to talk to: its window stays hidden and
// what it would send is logged as suppressed.
namespace QuickPromptWiring {

void startWorker(QQuickView *window, TranslationService &translations,
                 SystemColorScheme *colorScheme, const ProcessStart &start);
void startSubWindow(QQuickView *window, TranslationService &translations,
                    SystemColorScheme *colorScheme);

// Lets the process take the foreground when it shows its window (Windows only; elsewhere the
// window manager decides and this does nothing).
void allowForegroundWindow(qint64 processId);

} // namespace QuickPromptWiring

} // namespace vesk
