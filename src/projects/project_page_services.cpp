#include "project_page_services.h"

#include "core/i18n/translation_service.h"
#include "core/network/connectivity_service.h"
#include "core/network/error_mapping.h"
#include "ui_kit/theme/app_colors.h"

namespace vesk {

QString ProjectPageServices::text(const char *key) const
{
    return translations.translate(QString::fromLatin1(key));
}

void ProjectPageServices::toastKey(const char *key, int colorRole) const
{
    if (showToast)
        showToast(text(key), colorRole);
}

QString ProjectPageServices::errorText(std::exception_ptr error) const
{
    QString message = mapErrorToMessage(error, translations);
    const QString prefix = QStringLiteral("Exception: ");
    if (message.startsWith(prefix))
        message.remove(0, prefix.size());
    return message.trimmed();
}

void ProjectPageServices::errorToast(std::exception_ptr error) const
{
    if (showToast)
        showToast(errorText(error), ColorRole::Error);
}

bool ProjectPageServices::refusedOffline() const
{
    if (!connectivity.isOffline())
        return false;
    toastKey("projects.offline_guard", ColorRole::Warning);
    return true;
}

} // namespace vesk
