#pragma once

#include <QCoro/QCoroTask>

namespace vesk {

// The process-wide wait that is open while a new conversation is being created on the server,
// so that conversation list reads made meanwhile come after it and list it. It outlives the
// view models.

// Opens a wait, unless one is open already (which is then kept).
void startPendingConversationCreation();
// Ends the open wait, if any, and forgets it in every case.
void finishPendingConversationCreation();
bool isConversationCreationPending();
// Returns at once when no wait is open; else once it ends.
QCoro::Task<> awaitPendingConversationCreation();

} // namespace vesk
