#pragma once

#include "core/i18n/translation_service.h"

#include <QString>

namespace vesk::test {

// The text of a translation key in the process's current language.
inline QString tr(const char *key)
{
    return TranslationService::instance().translate(QString::fromLatin1(key));
}

} // namespace vesk::test
