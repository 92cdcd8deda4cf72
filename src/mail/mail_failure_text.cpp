/*
 * Rethrows the captured failure, which must not be null, to choose its text by type; anything
 * unrecognised gives a fixed key.
 */
#include "mail_failure_text.h"

#include "mail/data/mail_exception.h"

namespace vesk {

QString mailFailureText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const MailException &error) {
        return error.message();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("mail.network_error");
    }
}

} // namespace vesk
