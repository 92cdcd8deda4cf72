#pragma once

#include "core/providers/provider_container.h"

#include <QDateTime>

#include <functional>
#include <memory>

namespace vesk {

class AiCacheService;
class AiChatRepository;
class AiConversationRepository;
class AiShellLink;
class AppLogger;
class SecureStorageService;
class TranslationService;
struct AiRepositoryMaps;

// What the AI view models use of the session and the window: the two AI repositories, the AI
// cache and the process maps behind them, the session store, the translations, the window's
// shell link and the logger. The window's start fills it; tests fill it with the repositories
// over the stand-in and a link of their own.
struct AiScreensServices
{
    AiConversationRepository &conversations;
    AiChatRepository &chats;
    AiCacheService &cache;
    AiRepositoryMaps &maps;
    SecureStorageService &storage;
    const TranslationService &translations;
    AiShellLink &shell;
    std::shared_ptr<AppLogger> logger{};
    // The local time of "now" (tests fix it).
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
};

// Filled by each window's start; reading it without that override is a wiring error.
extern const Provider<AiScreensServices> aiScreensServicesProvider;

} // namespace vesk
