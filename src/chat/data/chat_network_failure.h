#pragma once

#include <exception>

namespace vesk {

// Whether a failed chat read means the backend cannot be reached right now (connection,
// time-out, socket or TLS failures, 404, 408 and 5xx answers), as opposed to a refusal that
// the caller must see.
bool isTransientNetworkError(const std::exception &error);

} // namespace vesk
