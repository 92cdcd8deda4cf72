/*
 * Supplies the translated texts, toasts and failure messages the workspace screens share, using
 * the translation service and an optional toast callback.
 */
#include "workspace_screen_services.h"

#include "core/i18n/translation_service.h"
#include "core/network/api_error.h"
#include "core/network/api_exception.h"

namespace vesk {

QString WorkspaceScreenServices::text(const char *key, const QStringList &arguments) const
{
    return translations.translate(QString::fromLatin1(key), arguments);
}

void WorkspaceScreenServices::toast(const QString &text, int colorRole) const
{
    // Calling an empty std::function throws std::bad_function_call, so without a slot the toast is
    // dropped.
    if (showToast)
        showToast(text, colorRole);
}

QString WorkspaceScreenServices::failureText(std::exception_ptr error,
                                             const char *fallbackKey) const
{
    QString message;
    try {
        // error must not be null. The typed catches stay ahead of std::exception, or a type
        // derived from it would end there and give what() instead.
        std::rethrow_exception(error);
    } catch (const ApiException &e) {
        message = e.message();
    } catch (const ApiError &e) {
        message = e.message();
    } catch (const std::exception &e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
    }
    const QString prefix = QStringLiteral("Exception: ");
    const qsizetype at = message.indexOf(prefix);
    // Removes the first prefix wherever it stands: "Load: Exception: timed out" becomes "Load:
    // timed out".
    if (at >= 0)
        message.remove(at, prefix.size());
    message = message.trimmed();
    return message.isEmpty() ? text(fallbackKey) : message;
}

} // namespace vesk
