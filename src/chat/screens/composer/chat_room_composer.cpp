#include "chat_room_composer.h"

#include "chat/screens/chat_inbox_view_model.h"
#include "chat/screens/chat_shell_link.h"
#include "chat/screens/page/chat_page_controller.h"
#include "chat/screens/room/chat_room_view_model.h"

#include <QPointer>

namespace vesk {

ChatRoomComposer::ChatRoomComposer(ChatRoomViewModel &room, ChatPageController &page,
                                   QObject *parent)
    : QObject(parent), room_(room), page_(page), wasUploading_(room.isUploading()),
      shownRoom_(room.roomId()), seenServerDraft_(room.state().serverDraft)
{
    // The page is built again for a room that stayed open (as on coming back to the chat): the
    // composer starts from that room's draft, or the first keystroke would overwrite it.
    QString shown = room_.roomId();
    if (shown.isEmpty())
        shown = page_.inbox().state().selectedRoomId.value_or(QString());
    if (!shown.isEmpty())
        page_.composerText = room_.draftFor(shown);
    connect(&room_, &ChatRoomViewModel::stateChanged, this, [this] {
        followRoom();
        if (room_.isUploading() == wasUploading_)
            return;
        wasUploading_ = room_.isUploading();
        Q_EMIT changed();
    });
    connect(&page_.shell(), &ChatShellLink::workspaceChanged, this,
            &ChatRoomComposer::onWorkspaceChanged);
    connect(&page_.shell(), &ChatShellLink::projectsChanged, this,
            [this] { keepProjectRoom(true); });
    seenRooms_ = page_.inbox().state().rooms;
    connect(&page_.inbox(), &ChatInboxViewModel::stateChanged, this, [this] {
        if (page_.inbox().state().rooms == seenRooms_)
            return;
        seenRooms_ = page_.inbox().state().rooms;
        keepProjectRoom(false);
    });
}

void ChatRoomComposer::keepProjectRoom(bool projectsChanged)
{
    if (projectId_.isEmpty() || projectOpenings_ > 0)
        return;
    std::optional<ChatRoomModel> open = room_.state().room;
    if (!open)
        open = page_.inbox().state().selectedRoom();
    if (projectsChanged) {
        const QList<ChatShellProject> projects = page_.shell().projects();
        if (projects.isEmpty() || ChatPageController::projectRoomShown(projectId_, open, projects))
            return;
    } else if (seenRooms_.isEmpty() ||
               ChatPageController::projectRoomShown(projectId_, open, seenRooms_)) {
        return;
    }
    runProjectOpening(page_.openProjectChat(projectId_));
}

void ChatRoomComposer::runProjectOpening(QCoro::Task<> opening)
{
    ++projectOpenings_;
    QCoro::connect(std::move(opening), this, [this] { --projectOpenings_; });
}

void ChatRoomComposer::followRoom()
{
    const std::optional<ChatDraftModel> serverDraft = room_.state().serverDraft;
    const bool draftArrived = serverDraft && serverDraft != seenServerDraft_;
    seenServerDraft_ = serverDraft;
    if (room_.roomId() != shownRoom_) {
        shownRoom_ = room_.roomId();
        showRoom();
        return;
    }
    // A draft from the server for the selected room; a local draft wins over it.
    if (draftArrived &&
        serverDraft->roomId == page_.inbox().state().selectedRoomId.value_or(QString())) {
        const QString draft = room_.draftFor(serverDraft->roomId);
        if (draft != page_.composerText) {
            page_.composerText = draft;
            Q_EMIT changed();
        }
    }
}

void ChatRoomComposer::onWorkspaceChanged(const QString &previous, const QString &current)
{
    if (previous.isEmpty() || current.isEmpty() || previous == current)
        return;
    // The room view and the inbox let go of the old workspace's room themselves.
    page_.composerText.clear();
    page_.stagedAttachments.clear();
    Q_EMIT changed();
    if (projectId_.isEmpty())
        page_.shell().clearSelectedProject();
    else
        runProjectOpening(page_.openProjectChat(projectId_));
}

void ChatRoomComposer::setProjectId(const QString &projectId)
{
    if (projectId == projectId_)
        return;
    const bool left = !projectId_.isEmpty() && projectId.isEmpty();
    projectId_ = projectId;
    Q_EMIT projectIdChanged();
    if (left)
        leaveProject();
    else if (!projectId_.isEmpty())
        runProjectOpening(page_.openInitialProjectChat(projectId_));
}

void ChatRoomComposer::leaveProject()
{
    const std::optional<ChatRoomModel> selected = page_.inbox().state().selectedRoom();
    const bool keep = selected && selected->projectId.value_or(QString()).isEmpty();
    page_.composerText = keep ? room_.draftFor(selected->id) : QString();
    page_.stagedAttachments.clear();
    if (!keep) {
        page_.inbox().clearSelectedRoom();
        QCoro::connect(room_.reset(), this, [] {});
    }
    page_.shell().clearSelectedProject();
    Q_EMIT changed();
}

void ChatRoomComposer::joinChannel()
{
    QCoro::connect(page_.joinChannel(), this, [] {});
}

QString ChatRoomComposer::text() const
{
    return page_.composerText;
}

QList<AiPromptAttachment> ChatRoomComposer::attachments() const
{
    return page_.stagedAttachments;
}

QVariantList ChatRoomComposer::attachmentValues() const
{
    QVariantList values;
    for (const AiPromptAttachment &attachment : page_.stagedAttachments)
        values.append(QVariant::fromValue(attachment));
    return values;
}

bool ChatRoomComposer::isSending() const
{
    return room_.isUploading();
}

void ChatRoomComposer::setText(const QString &text)
{
    if (text == page_.composerText)
        return;
    page_.composerText = text;
    const QString roomId = room_.roomId();
    if (!roomId.isEmpty()) {
        room_.saveDraft(roomId, text);
        // Spaces alone are no typing that the others should be told about.
        if (!text.trimmed().isEmpty())
            room_.notifyTyping();
    }
    Q_EMIT changed();
}

void ChatRoomComposer::addAttachment(const QVariant &attachment)
{
    if (!attachment.canConvert<AiPromptAttachment>())
        return;
    page_.stagedAttachments.append(attachment.value<AiPromptAttachment>());
    Q_EMIT changed();
}

void ChatRoomComposer::removeAttachment(const QVariant &attachment)
{
    if (!attachment.canConvert<AiPromptAttachment>())
        return;
    const QString id = attachment.value<AiPromptAttachment>().id;
    if (page_.stagedAttachments.removeIf(
            [&id](const AiPromptAttachment &staged) { return staged.id == id; }) > 0)
        Q_EMIT changed();
}

QCoro::Task<> ChatRoomComposer::sendNow()
{
    QPointer<ChatRoomComposer> self(this);
    auto sending = page_.sendComposerContent();
    // The page took the text and the files at once: the composer shows them gone.
    Q_EMIT changed();
    co_await std::move(sending);
    if (self)
        Q_EMIT changed();
}

void ChatRoomComposer::send()
{
    QCoro::connect(sendNow(), this, [] {});
}

void ChatRoomComposer::showRoom()
{
    page_.composerText = room_.draftFor(room_.roomId());
    page_.stagedAttachments.clear();
    Q_EMIT changed();
}

} // namespace vesk
