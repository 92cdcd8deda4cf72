#pragma once

#include <QString>

#include <exception>

namespace vesk {

// A caught failure for a log line's error field: a request's type and status with its
// message, or any other failure's message, with addresses and tokens masked.
QString describeFailureForLog(std::exception_ptr failure);

} // namespace vesk
