/*
 * Makes a query's starting state, in which isLoading keeps its default of true.
 */
#include "mailbox_state.h"

namespace vesk {

MailboxState MailboxState::loading(const MailboxQuery &query, const MailCounts &counts)
{
    MailboxState state;
    state.counts = counts;
    state.query = query;
    return state;
}

} // namespace vesk
