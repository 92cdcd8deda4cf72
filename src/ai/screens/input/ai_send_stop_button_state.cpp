/*
 * Keeps the button's three inputs, signalling only on a real change, and picks the tooltip by
 * precedence: stopping wins over the offline notice, which wins over sending.
 */
#include "ai_send_stop_button_state.h"

namespace vesk {

void AiSendStopButtonState::setCanSend(bool value)
{
    if (value == canSend_)
        return;
    canSend_ = value;
    Q_EMIT changed();
}

void AiSendStopButtonState::setIsGenerating(bool value)
{
    if (value == isGenerating_)
        return;
    isGenerating_ = value;
    Q_EMIT changed();
}

void AiSendStopButtonState::setOffline(bool value)
{
    if (value == offline_)
        return;
    offline_ = value;
    Q_EMIT changed();
}

// The key is empty when online and idle with nothing to send.
QString AiSendStopButtonState::tooltipKey() const
{
    if (isGenerating_)
        return QStringLiteral("ai.stop_generation");
    if (offline_)
        return QStringLiteral("ai.offline_guard");
    if (canSend_)
        return QStringLiteral("ai.send_prompt");
    return QString();
}

} // namespace vesk
