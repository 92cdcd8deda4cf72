#pragma once

#include "core/app/process_mode.h"

class QQuickView;

namespace vesk {

class SystemColorScheme;
class TranslationService;

// The quick prompt's windows: the worker process started by the main instance
// ("--mode=quick_prompt") and the extra-window form ("multi_window" with the quick prompt's
// argument), which talks over the window channel; no window of this program opens it or
// handles that channel, so its window stays hidden and what it sends is printed as suppressed.
namespace QuickPromptWiring {

void startWorker(QQuickView *window, TranslationService &translations,
                 SystemColorScheme *colorScheme, const ProcessStart &start);
void startSubWindow(QQuickView *window, TranslationService &translations,
                    SystemColorScheme *colorScheme);

} // namespace QuickPromptWiring

} // namespace vesk
