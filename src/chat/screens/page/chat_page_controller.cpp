#include "chat_page_controller.h"

#include "chat/screens/chat_inbox_view_model.h"
#include "chat/screens/chat_shell_link.h"
#include "chat/screens/room/chat_room_view_model.h"
#include "chat_upload_staging.h"
#include "core/i18n/translation_service.h"

#include <QPointer>

namespace vesk {

ChatPageController::ChatPageController(ChatRoomViewModel &room, ChatInboxViewModel &inbox,
                                       ChatShellLink &shell, const TranslationService &translations,
                                       ChatPageHooks hooks, QString temporaryFolder,
                                       QObject *parent)
    : QObject(parent), room_(room), inbox_(inbox), shell_(shell), translations_(translations),
      hooks_(std::move(hooks)), temporaryFolder_(std::move(temporaryFolder))
{}

QCoro::Task<> ChatPageController::sendComposerContent()
{
    if (room_.state().isUploading)
        co_return;
    const QString roomId = room_.state().roomId;
    const QString typed = composerText;
    const QString trimmed = typed.trimmed();
    const QList<ChatStagedAttachment> staged = stagedAttachments;
    if (trimmed.isEmpty() && staged.isEmpty())
        co_return;
    composerText.clear();
    stagedAttachments.clear();

    QPointer<ChatPageController> self(this);
    QPointer<ChatRoomViewModel> room(&room_);
    std::optional<QString> remainder;
    // The staging folders go when the send is over, whatever its outcome.
    ChatUploadStaging staging(temporaryFolder_);
    if (!staged.isEmpty()) {
        QStringList files;
        for (const ChatStagedAttachment &attachment : staged)
            if (const std::optional<QString> file = staging.fileFor(attachment))
                files.append(*file);
        if (!self || !mounted || !room || room_.state().roomId != roomId)
            co_return;
        if (files.size() < staged.size()) {
            // Nothing is sent; the user gets the text and the files back.
            stagedAttachments = stagedAttachments + staged;
            composerText =
                composerText.isEmpty() ? trimmed : trimmed + QLatin1Char('\n') + composerText;
            co_return;
        }
        bool images = true;
        for (const ChatStagedAttachment &attachment : staged)
            images = images && attachment.type == QLatin1String("image");
        const QString first = files.takeFirst();
        const QString sendType = images ? QStringLiteral("image") : QStringLiteral("file");
        co_await room_.sendWithAttachments(first, files, trimmed, sendType);
    } else {
        auto rest = co_await room_.sendText(trimmed);
        remainder = rest;
    }
    if (!self || !room)
        co_return;
    const bool failed = room_.state().error.has_value();
    if (!failed && room_.draftFor(roomId) == typed)
        room_.saveDraft(roomId, QString());
    if (mounted && room_.state().roomId == roomId && failed && composerText.isEmpty())
        composerText = remainder.value_or(typed);
    if (remainder)
        room_.saveDraft(roomId, *remainder);
    if (hooks_.scrollToEnd)
        hooks_.scrollToEnd();
}

QCoro::Task<> ChatPageController::joinChannel()
{
    QPointer<ChatPageController> self(this);
    auto joined = co_await room_.joinChannel();
    if (self && mounted && joined && hooks_.showSuccessToast)
        hooks_.showSuccessToast(translations_.translate(QStringLiteral("chat.channel_joined")));
}

QCoro::Task<> ChatPageController::openProjectChat(QString projectId)
{
    QString name;
    for (const ChatShellProject &project : shell_.projects()) {
        if (project.id == projectId) {
            name = project.name;
            shell_.selectProject(projectId);
            break;
        }
    }
    QPointer<ChatPageController> self(this);
    auto found = co_await inbox_.ensureProjectRoom(projectId, name);
    if (!self || !mounted)
        co_return;
    if (!found) {
        room_.setLoading(false);
        co_return;
    }
    if (found->id != room_.state().roomId || room_.state().messages.isEmpty())
        room_.setLoading(true);
    composerText = room_.draftFor(found->id);
    stagedAttachments.clear();
    co_await room_.openRoom(found->id);
}

QCoro::Task<> ChatPageController::openInitialProjectChat(QString projectId)
{
    if (projectId.isEmpty())
        co_return;
    QPointer<ChatPageController> self(this);
    if (inbox_.state().rooms.isEmpty()) {
        co_await inbox_.loadRooms();
        if (!self || !mounted)
            co_return;
    }
    co_await openProjectChat(projectId);
}

QCoro::Task<> ChatPageController::startNewChat()
{
    if (!hooks_.showNewChatDialog)
        co_return;
    std::optional<QString> peer;
    if (const std::optional<ChatRoomModel> selected = inbox_.state().selectedRoom())
        peer = directPeerId(*selected);
    QPointer<ChatPageController> self(this);
    auto chosen = co_await hooks_.showNewChatDialog(peer);
    if (self && chosen)
        co_await room_.openRoom(chosen->id);
}

std::optional<QString> ChatPageController::directPeerId(const ChatRoomModel &room)
{
    return room.directPeerId();
}

bool ChatPageController::shouldLoadOlder(const ChatRoomState &state, double offset,
                                         double maxExtent)
{
    return !state.isLoading && !state.isLoadingOlder && state.hasMoreOlder &&
           !state.messages.isEmpty() && offset <= 100 && maxExtent - offset > 60 && maxExtent > 150;
}

} // namespace vesk
