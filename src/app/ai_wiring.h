#pragma once

#include "ai/data/ai_cache_service.h"
#include "ai/data/ai_repository_maps.h"
#include "ai/data/dio_ai_chat_repository.h"
#include "ai/data/dio_ai_conversation_repository.h"
#include "core/providers/provider_container.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <vector>

namespace vesk {

class ApiClient;
class AppLogger;
class AppReleaseViewModel;
class ConnectivityService;
class LocalCacheService;
class SecureStorageService;
class TranslationService;

// The AI's services of the session, shared by every window of the process like the HTTP client
// they go through: the process maps behind both repositories, the AI cache and the two
// repositories.
struct AiSessionServices
{
    AiSessionServices(ApiClient &client, SecureStorageService &storage, LocalCacheService &cache,
                      const TranslationService &translations, std::shared_ptr<AppLogger> logger);

    SecureStorageService &storage;
    const TranslationService &translations;
    AiRepositoryMaps maps;
    AiCacheService cache;
    DioAiConversationRepository conversations;
    DioAiChatRepository chats;
};

// What one window gives the AI view models: the session's AI services and a ShellAiLink over
// the window's shell, the connectivity service and the process's release check, which gates
// the first load of the conversation history. The session services are asked for only when the
// AI is first used.
class AiWiring
{
public:
    struct Window
    {
        ConnectivityService *connectivity = nullptr;
        // None: nothing waits for a start-up check.
        AppReleaseViewModel *release = nullptr;
    };

    static std::vector<ProviderOverride> overrides(std::function<AiSessionServices &()> session,
                                                   Window window);

    // The AI's step of the shell's full refresh: the history of the current workspace and the
    // open conversation are read again from the server. View models the window never made
    // are not made for it. Never fails.
    static QCoro::Task<> refresh(ProviderContainer &container);
};

} // namespace vesk
