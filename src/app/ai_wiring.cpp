#include "app/ai_wiring.h"

#include "ai/screens/ai_chat_view_model.h"
#include "ai/screens/ai_screens_services.h"
#include "ai/screens/project_ai_chat_view_model.h"
#include "app/shell_ai_link.h"
#include "core/providers/core_providers.h"
#include "shell/shell_view_model.h"

namespace vesk {

namespace {

// The AI view models' services with the link they refer to, made and let go together.
struct WindowAi
{
    WindowAi(AiSessionServices &session, ShellViewModel &shell, const AiWiring::Window &window,
             std::shared_ptr<AppLogger> logger)
        : link(shell, *window.connectivity, window.release),
          services{session.conversations, session.chats,        session.cache, session.maps,
                   session.storage,       session.translations, link,          std::move(logger)}
    {}

    ShellAiLink link;
    AiScreensServices services;
};

} // namespace

AiSessionServices::AiSessionServices(ApiClient &client, SecureStorageService &storage,
                                     LocalCacheService &localCache,
                                     const TranslationService &translations,
                                     std::shared_ptr<AppLogger> logger)
    : storage(storage), translations(translations), cache(localCache),
      conversations(client, storage, cache, maps, translations, logger),
      chats(client, storage, cache, maps, translations, logger)
{}

std::vector<ProviderOverride> AiWiring::overrides(std::function<AiSessionServices &()> session,
                                                  Window window)
{
    std::vector<ProviderOverride> list;
    list.push_back(overrideWith<AiScreensServices>(
        aiScreensServicesProvider, [session, window](ProviderContainer &c) {
            auto ai = std::make_shared<WindowAi>(session(), c.read(shellViewModelProvider), window,
                                                 c.readShared(appLoggerProvider));
            return std::shared_ptr<AiScreensServices>(ai, &ai->services);
        }));
    return list;
}

QCoro::Task<> AiWiring::refresh(ProviderContainer &container)
{
    std::vector<QCoro::Task<>> reloads;
    if (container.exists(projectAiChatViewModelProvider))
        reloads.push_back(container.read(projectAiChatViewModelProvider).loadInitialData(true));
    if (container.exists(aiChatViewModelProvider)) {
        // The open conversation, once the server knows it (a draft has nothing to reload).
        AiChatViewModel &chat = container.read(aiChatViewModelProvider);
        const std::optional<AiConversation> &open = chat.state().conversation;
        if (open && !AiChatViewModel::isDraftConversationId(open->id))
            reloads.push_back(chat.loadConversation(open->id, true));
    }
    for (QCoro::Task<> &reload : reloads)
        co_await std::move(reload);
}

} // namespace vesk
