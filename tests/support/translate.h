#pragma once

#include "core/i18n/translation_service.h"

#include <QString>

namespace vesk::test {

// The translations a test hands to the code under test: its own, with no language loaded, so
// that each text reads as its key.
inline const TranslationService &translations()
{
    static const TranslationService service;
    return service;
}

// The text of a translation key as those translations give it.
inline QString tr(const char *key)
{
    return translations().translate(QString::fromLatin1(key));
}

} // namespace vesk::test
