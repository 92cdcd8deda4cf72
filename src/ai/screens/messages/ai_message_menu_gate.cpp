#include "ai_message_menu_gate.h"

#include "ai_message_click_guard.h"

#include <QLineF>

namespace vesk {

bool AiMessageMenuGate::tryOpen()
{
    const qint64 now = AiMessageClickGuard::now();
    if (lastOpenedAt_ && now - *lastOpenedAt_ < kDebounceMs)
        return false;
    lastOpenedAt_ = now;
    return true;
}

void AiMessageMenuGate::touchDown(const QPointF &position)
{
    touchDownPosition_ = position;
    touchDownTime_ = AiMessageClickGuard::now();
    touchMoved_ = false;
}

void AiMessageMenuGate::touchMove(const QPointF &position)
{
    if (touchDownPosition_ && QLineF(*touchDownPosition_, position).length() > kTouchSlop)
        touchMoved_ = true;
}

void AiMessageMenuGate::touchCancel()
{
    touchDownPosition_.reset();
}

bool AiMessageMenuGate::touchUp()
{
    if (!touchDownPosition_ || touchMoved_)
        return false;
    touchDownPosition_.reset();
    return AiMessageClickGuard::now() - touchDownTime_ < kLongTouchMs;
}

} // namespace vesk
