/*
 * Decides by phrase search whether a failure's text speaks of an inactive mail plan; one phrase
 * found anywhere in the text is enough.
 */
#include "mail_plan_status.h"

#include "mail_exception.h"

#include <QStringList>

namespace vesk {

bool isMailPlanInactiveMessage(const std::optional<QString> &text)
{
    if (!text)
        return false;
    // The text is lowered before the search, so a phrase added here has to be in lower case.
    // 0x200C is the zero-width non-joiner, which is invisible when typed directly.
    static const QStringList phrases{QStringLiteral("سیستم نامه") + QChar(0x200C) +
                                         QStringLiteral("نگاری"),
                                     QStringLiteral("دبیرخانه"),
                                     QStringLiteral("پلن"),
                                     QStringLiteral("فعال نیست"),
                                     QStringLiteral("not active"),
                                     QStringLiteral("secretariat")};
    const QString lower = text->toLower();
    for (const QString &phrase : phrases)
        if (lower.contains(phrase))
            return true;
    return false;
}

bool isMailPlanInactiveFailure(std::exception_ptr failure)
{
    if (!failure)
        return false;
    // An exception_ptr shows the type it holds only when rethrown.
    try {
        std::rethrow_exception(failure);
    } catch (const MailException &error) {
        // A failure without an HTTP status does not count, even if its text matches.
        return error.statusCode().has_value() && isMailPlanInactiveMessage(error.message());
    } catch (...) {
        return false;
    }
}

} // namespace vesk
