#pragma once

#include <QString>

#include <exception>
#include <optional>

namespace vesk {

// Whether a text names the workspace's mail plan as not active, as the backend says in its
// error message: the lower-cased text holds one of the phrases of the letter system, the
// secretariat, the plan or "is not active" (in Persian), "not active" or "secretariat".
// False for none.
bool isMailPlanInactiveMessage(const std::optional<QString> &text);

// The same for a failure, with one more condition: the phrases count only when they came in
// an HTTP error reply of a mail endpoint (a MailException with a status), so that no local
// text, transport failure or odd success can lock mail.
bool isMailPlanInactiveFailure(std::exception_ptr failure);

} // namespace vesk
