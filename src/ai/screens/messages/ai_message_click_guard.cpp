#include "ai_message_click_guard.h"

#include <QDeadlineTimer>

namespace vesk {

namespace {

AiMessageClickGuard::Clock &clockOverride()
{
    static AiMessageClickGuard::Clock clock;
    return clock;
}

} // namespace

std::optional<qint64> &AiMessageClickGuard::lastMark()
{
    static std::optional<qint64> mark;
    return mark;
}

qint64 AiMessageClickGuard::now()
{
    if (const Clock &clock = clockOverride())
        return clock();
    return QDeadlineTimer::current().deadline();
}

void AiMessageClickGuard::mark()
{
    lastMark() = now();
}

bool AiMessageClickGuard::wasRecent()
{
    const std::optional<qint64> &mark = lastMark();
    return mark && now() - *mark < kRecentMs;
}

void AiMessageClickGuard::setClockForTesting(Clock clock)
{
    clockOverride() = std::move(clock);
}

void AiMessageClickGuard::resetForTesting()
{
    lastMark().reset();
}

} // namespace vesk
