#include "ai/screens/ai_chat_view_model.h"
#include "ai/screens/project_ai_chat_view_model.h"
#include "app/chat_wiring.h"
#include "app/session_wiring.h"
#include "app/window_chat_ai_link.h"
#include "app/window_scope.h"
#include "chat/screens/chat_inbox_view_model.h"
#include "chat/screens/chat_selected_room.h"
#include "chat/screens/page/chat_ai_attachment_loader.h"
#include "chat/screens/page/chat_screens.h"
#include "chat/screens/room/chat_room_view_model.h"
#include "chat/screens/sidebar/chat_sidebar_state.h"
#include "core/navigation/app_router.h"
#include "core/network/api_client.h"
#include "core/providers/core_providers.h"
#include "media/data/downloads_view_model.h"
#include "media/media_session.h"
#include "shell/menus/app_menu_actions.h"
#include "tasks/data/task_repository_provider.h"
#include "tasks/task_dialog_openers.h"
#include "ui_kit/input/clipboard_copy.h"
#include "workspaces/data/shell_repository_provider.h"

#include <QGuiApplication>
#include <QQuickView>

namespace vesk::app {

// The chat page's way into the window's inbox, open room and workspace members; its
// message actions reach the window's AI chat, downloads, clipboard and task dialogs.
void WindowScope::makeChatScreens(QQuickView *window)
{
    ChatScreensServices services;
    services.inbox = [this]() -> ChatInboxViewModel & {
        ChatInboxViewModel &inbox = container.read(chatInboxViewModelProvider);
        linkModuleCounts();
        return inbox;
    };
    services.inboxServices = [this]() -> ChatInboxServices & {
        return container.read(chatInboxServicesProvider);
    };
    services.room = [this]() -> ChatRoomViewModel & {
        return container.read(chatRoomViewModelProvider);
    };
    services.selectedRoom = [this]() -> ChatSelectedRoom & {
        return container.read(chatSelectedRoomProvider);
    };
    services.category = [this]() -> ChatFilterCategoryHolder & {
        return container.read(chatFilterCategoryProvider);
    };
    services.loadMembers = [this](QString workspaceId) {
        return container.read(shellRepositoryProvider).getWorkspaceMembers(workspaceId);
    };
    services.webAppBaseUrl = AppMenuActions::buildWebsite();
    chatAiLink = std::make_unique<WindowChatAiLink>(
        [this]() -> AiChatViewModel & { return container.read(aiChatViewModelProvider); },
        [this]() -> ProjectAiChatViewModel & {
            return container.read(projectAiChatViewModelProvider);
        },
        [this](const QString &location) { router->go(location); });
    chatAttachmentsForAi =
        std::make_unique<ChatAiAttachmentLoader>(sessionServices().api, backendBaseUrl());
    QPointer<QQuickView> view(window);
    services.completeMessageActions = [this, view](ChatMessageListServices &actions) {
        actions.ai = chatAiLink.get();
        const auto downloads = [view]() -> DownloadsViewModel * {
            return view ? &MediaSession::of(view->engine()).downloads() : nullptr;
        };
        actions.downloadedFile = [downloads](const QString &id) -> std::optional<QString> {
            DownloadsViewModel *files = downloads();
            if (!files)
                return std::nullopt;
            const DownloadItem item = files->item(id);
            if (item.status != DownloadStatus::completed || !item.filePath)
                return std::nullopt;
            return item.filePath;
        };
        actions.revealInFolder = [downloads](const QString &path) {
            DownloadsViewModel *files = downloads();
            return files && files->revealInFolder(path);
        };
        std::shared_ptr<AppLogger> logger = container.readShared(appLoggerProvider);
        actions.copyText = [logger](const QString &text) {
            return copyTextToClipboard(QGuiApplication::clipboard(), text, *logger);
        };
        actions.copyFiles = [](const QStringList &paths) {
            ChatMessageListState::putFilesOnClipboard(QGuiApplication::clipboard(), paths);
        };
        ChatAiAttachmentLoader *loader = chatAttachmentsForAi.get();
        actions.loadAiAttachments = [loader](QList<ChatAttachmentModel> attachments) {
            return loader->loadForPrompt(std::move(attachments));
        };
        actions.getTask = [this](QString taskId, QString workspaceId) {
            return container.read(taskRepositoryProvider).getTask(taskId, workspaceId);
        };
        actions.showTaskDetail = [this, view](const QString &taskId, const TaskItem &task,
                                              std::function<void()> closed) {
            TaskDialogOpeners *openers = view ? taskOpenersFor(view) : nullptr;
            if (!openers) {
                closed();
                return;
            }
            openers->showTaskDetailDialog(view->contentItem(), taskId, task,
                                          [closed](const std::optional<TaskItem> &) { closed(); });
        };
    };
    chatScreens = std::make_unique<ChatScreens>(std::move(services));
    ConnectivityService &connectivity = sessionServices().connectivity;
    chatScreens->setOffline(connectivity.isOffline());
    QObject::connect(&connectivity, &ConnectivityService::isOfflineChanged, chatScreens.get(),
                     [screens = chatScreens.get(), &connectivity] {
                         screens->setOffline(connectivity.isOffline());
                     });
}

} // namespace vesk::app
