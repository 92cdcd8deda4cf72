#include "desktop_global_hotkey_service.h"

#include "core/app/window_service.h"
#include "core/logging/app_logger.h"
#include "plugins/hotkeys_plugin.h"

#include <QKeyEvent>
#include <QUuid>
#include <QWindow>

namespace vesk {

namespace {

// The Space key's scan code: X11 key code 65 (evdev 57 + 8); on Windows the set-1 scan code.
#ifdef Q_OS_WIN
constexpr quint32 kSpaceScanCode = 0x39;
#else
constexpr quint32 kSpaceScanCode = 65;
#endif

} // namespace

DesktopGlobalHotkeyService::DesktopGlobalHotkeyService(plugins::HotkeysPlugin *hotkeys,
                                                       WindowService &window,
                                                       std::shared_ptr<AppLogger> logger,
                                                       Hooks hooks, QObject *parent)
    : QObject(parent), hotkeys_(hotkeys), window_(window), logger_(std::move(logger)),
      hooks_(std::move(hooks))
{}

DesktopGlobalHotkeyService::~DesktopGlobalHotkeyService()
{
    dispose();
}

void DesktopGlobalHotkeyService::registerQuickPromptHotkey(QWindow *window)
{
    if (registered_)
        return;
    // The window's own handler serves while the desktop's grab is missing (Wayland has none),
    // so it is installed whatever the grab answers, and once.
    if (window && keyWindow_ != window) {
        if (keyWindow_)
            keyWindow_->removeEventFilter(this);
        keyWindow_ = window;
        window->installEventFilter(this);
    }
    const auto failed = [this](const QString &error) {
        // Not registered: the next call (the window's next activation) tries again.
        logger_->warning(QStringLiteral("DesktopGlobalHotkeyService failed to register hotkey: ") +
                         error);
    };
    if (!hotkeys_) {
        failed(QStringLiteral("no hotkey facility in this window"));
        return;
    }
    // Whatever an earlier attempt of this process left is cleared first.
    hotkeys_->unregisterAll();
    hotkeyId_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!hotkeys_->registerHotkey(hotkeyId_, QString::fromLatin1(kKeySequence))) {
        failed(QStringLiteral("the desktop did not grant ") + QLatin1String(kKeySequence) +
               QStringLiteral(" (no system-wide grab here, or another program holds it)"));
        return;
    }
    systemHotkey_ = true;
    if (!pressConnection_)
        pressConnection_ = connect(hotkeys_, &plugins::HotkeysPlugin::hotkeyPressed, this,
                                   [this](const QString &id) {
                                       if (id == hotkeyId_)
                                           onHotkey();
                                   });
    registered_ = true;
    logger_->info(QStringLiteral("DesktopGlobalHotkeyService registered system-wide Quick AI "
                                 "Prompt hotkey."));
    if (hooks_.prewarm)
        hooks_.prewarm();
}

bool DesktopGlobalHotkeyService::isQuickPromptKey(const QKeyEvent &event)
{
    if (event.type() != QEvent::KeyPress)
        return false;
    const bool space = event.key() == Qt::Key_Space || event.key() == 0x200C ||
                       event.text() == QString(QChar(0x200C)) ||
                       event.nativeScanCode() == kSpaceScanCode;
    const Qt::KeyboardModifiers held = event.modifiers();
    return space && (held & Qt::ControlModifier) && (held & Qt::ShiftModifier);
}

bool DesktopGlobalHotkeyService::handleKeyEvent(const QKeyEvent &event)
{
    if (!isQuickPromptKey(event))
        return false;
    onHotkey();
    return true;
}

bool DesktopGlobalHotkeyService::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == keyWindow_ && event->type() == QEvent::KeyPress &&
        handleKeyEvent(*static_cast<QKeyEvent *>(event)))
        return true;
    return QObject::eventFilter(watched, event);
}

bool DesktopGlobalHotkeyService::releaseBlocks(const AppReleaseState &state, ReleaseGateStatus gate)
{
    if (state.status == AppReleaseStatus::maintenance ||
        state.status == AppReleaseStatus::forceUpdate || gate == ReleaseGateStatus::blocked)
        return true;
    return state.checkResult &&
           (state.checkResult->isMaintenance() || state.checkResult->isForceUpdate());
}

QCoro::Task<> DesktopGlobalHotkeyService::onHotkey()
{
    if (hooks_.isSignedIn && !hooks_.isSignedIn()) {
        logger_->info(QStringLiteral("Quick AI prompt shortcut triggered while unauthenticated: "
                                     "focusing main window."));
        window_.show();
        window_.focus();
        window_.restore();
        co_return;
    }
    const AppReleaseState release = hooks_.releaseState ? hooks_.releaseState() : AppReleaseState();
    const ReleaseGateStatus gate =
        hooks_.gateStatus ? hooks_.gateStatus() : ReleaseGateStatus::approved;
    if (releaseBlocks(release, gate)) {
        logger_->info(QStringLiteral("Quick AI prompt shortcut ignored: application is in "
                                     "maintenance or force update mode."));
        co_return;
    }
    if (hooks_.showQuickPrompt)
        co_await hooks_.showQuickPrompt();
}

void DesktopGlobalHotkeyService::dispose()
{
    if (keyWindow_)
        keyWindow_->removeEventFilter(this);
    keyWindow_.clear();
    if (hotkeys_ && systemHotkey_)
        hotkeys_->unregisterHotkey(hotkeyId_);
    disconnect(pressConnection_);
    pressConnection_ = {};
    systemHotkey_ = false;
    registered_ = false;
}

} // namespace vesk
