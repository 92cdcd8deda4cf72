#pragma once

#include "ai/quick_prompt/quick_prompt_standalone.h"
#include "plugins/window_channel.h"

#include <QPointer>

namespace vesk {

// The quick prompt as an extra window of the main process: the worker's window, look and
// input rules, but talking to the other windows of the process over the window channel
// "vesk_quick_prompt_channel" instead of the loopback ports. It takes "syncData", "show" and
// "hide" and sends "ready", "onHide" and "submit". No window of this program handles the
// channel, so its calls come back refused and are printed as suppressed; the window stays
// hidden until someone calls "show".
class QuickPromptSubWindow : public QuickPromptStandalone
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kBlurGrace{700};
    static constexpr std::chrono::milliseconds kRefocusDelay{60};
    static QString channelName() { return QStringLiteral("vesk_quick_prompt_channel"); }

    // `channelWindow` is this window on the channel (its handler's owner, the caller of its
    // calls).
    QuickPromptSubWindow(QuickPromptWindowHost &window, QObject *channelWindow, Hooks hooks,
                         std::shared_ptr<AppLogger> logger, QObject *parent = nullptr);
    ~QuickPromptSubWindow() override;

    // Puts handleChannelCall on the channel and says "ready", before the window is prepared.
    void start();
    // The window is prepared: "ready" again.
    void windowReady();

    plugins::WindowChannel::Result handleChannelCall(const QString &method,
                                                     const QVariant &argument);
    // Places the window at the bottom centre of the primary display's work area, shows and
    // focuses it; the error when the display is not known (there is no fallback here).
    std::optional<QString> show();
    // Sends at once, clears the input and hides; the other side's answer is not read.
    QCoro::Task<bool> handleSubmit() override;
    // A failure, returned or thrown, is printed to the debug output and goes no further.
    void invokeChannel(const QString &method, const QVariant &argument = {});

    void windowActiveChanged(bool active) override;

protected:
    void notifyHidden() override;

private:
    // After the next frame, and once more a little later for a window manager that hands
    // the focus over late.
    void focusInputSoon();

    QPointer<QObject> channelWindow_;
};

} // namespace vesk
