#include "ai_screens.h"

#include "ai_chat_view_model.h"
#include "project_ai_chat_view_model.h"

namespace vesk {

AiScreens::AiScreens(Services services, QObject *parent)
    : QObject(parent), services_(std::move(services))
{}

AiChatViewModel *AiScreens::chat() const
{
    if (!services_.chat)
        return nullptr;
    AiChatViewModel *viewModel = &services_.chat();
    QQmlEngine::setObjectOwnership(viewModel, QQmlEngine::CppOwnership);
    return viewModel;
}

ProjectAiChatViewModel *AiScreens::history() const
{
    if (!services_.history)
        return nullptr;
    ProjectAiChatViewModel *viewModel = &services_.history();
    QQmlEngine::setObjectOwnership(viewModel, QQmlEngine::CppOwnership);
    return viewModel;
}

} // namespace vesk
