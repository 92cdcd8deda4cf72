#pragma once

#include <QString>

#include <exception>

namespace vesk {

// The text form of a failure as the mail view models keep it: a MailException's message, an
// exception's own text otherwise.
QString mailFailureText(std::exception_ptr failure);

} // namespace vesk
