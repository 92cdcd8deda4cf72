/*
 * Keeps one process-wide wait in a single slot: starting fills it, finishing empties it and
 * releases whoever awaits it.
 */
#include "ai_pending_creation.h"

#include "core/network/request_flight.h"

#include <memory>

namespace vesk {

namespace {

std::shared_ptr<RequestFlight<bool>> &pending()
{
    static std::shared_ptr<RequestFlight<bool>> flight;
    return flight;
}

} // namespace

void startPendingConversationCreation()
{
    if (pending() && !pending()->done)
        return;
    pending() = std::make_shared<RequestFlight<bool>>();
}

void finishPendingConversationCreation()
{
    // The slot is emptied before landing, so code that runs during the landing already finds no
    // wait pending.
    std::shared_ptr<RequestFlight<bool>> flight = std::exchange(pending(), nullptr);
    if (flight && !flight->done)
        flight->land(true, nullptr);
}

bool isConversationCreationPending()
{
    return pending() && !pending()->done;
}

QCoro::Task<> awaitPendingConversationCreation()
{
    // This copy keeps the flight alive across the suspension, even after finishing empties the
    // slot.
    std::shared_ptr<RequestFlight<bool>> flight = pending();
    if (!flight || flight->done)
        co_return;
    try {
        co_await joinFlight(flight);
    } catch (...) {
        // A failed creation still lets the reads go on.
    }
}

} // namespace vesk
