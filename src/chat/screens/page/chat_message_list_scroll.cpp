/*
 * Turns raw scroll offsets into flags for the view; onScroll asks for one update and then stays
 * quiet until frameDone arms it again.
 */
#include "chat_message_list_scroll.h"

#include <QtMath>

namespace vesk {

bool ChatMessageListScroll::onScroll(double offset, double maxExtent)
{
    if (!suppressBottomButton)
        showBottomButton = maxExtent - offset > kBottomButtonDistance;
    // Measured from the last finished frame, not the last event: from 0, events at 500 and 900
    // within one frame set it at 900.
    if (qAbs(offset - lastFrameOffset_) > kFastScrollJump)
        fastScroll = true;
    if (updatePending_)
        return false;
    updatePending_ = true;
    return true;
}

void ChatMessageListScroll::frameDone(double offset)
{
    updatePending_ = false;
    lastFrameOffset_ = offset;
    fastScroll = false;
    ++scrollTick;
}

bool ChatMessageListScroll::shouldScrollToEndOnOpen(const QString &roomId, int messageCount)
{
    if (roomId.isEmpty() || messageCount < 1)
        return false;
    scrolledRoom_ = roomId;
    return true;
}

} // namespace vesk
