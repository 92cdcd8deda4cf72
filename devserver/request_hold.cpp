#include "devserver/request_hold.h"

namespace vesk::dev {

void RequestHold::hold(const QString &pattern)
{
    patterns_.append(pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts));
}

void RequestHold::stopHolding()
{
    patterns_.clear();
}

bool RequestHold::holds(const QStringList &segments) const
{
    for (const QStringList &pattern : patterns_) {
        if (pattern.size() > segments.size())
            continue;
        bool matches = true;
        for (qsizetype i = 0; i < pattern.size() && matches; ++i)
            matches = pattern.at(i) == QLatin1String("*") || pattern.at(i) == segments.at(i);
        if (matches)
            return true;
    }
    return false;
}

void RequestHold::park(const QString &request, std::function<void()> answer)
{
    held_.append({request, std::move(answer)});
}

QStringList RequestHold::heldRequests() const
{
    QStringList requests;
    for (const Held &held : held_)
        requests.append(held.request);
    return requests;
}

void RequestHold::releaseAll()
{
    // An answer may make the client ask again at once; what it asks then is held anew, not
    // answered in this round.
    const QList<Held> due = std::exchange(held_, {});
    for (const Held &held : due)
        held.answer();
}

} // namespace vesk::dev
