/*
 * Carries out the chat page's actions: sending what the composer holds, joining a channel, opening
 * a project's room and starting a new chat. A send empties the composer before it waits for the
 * room, and puts what did not go out back into the composer or the room's draft. Each action holds
 * a QPointer to the controller across its waits and checks it on resuming, because the page may be
 * gone or show another room by then. The helpers at the end decide from their arguments alone.
 */
#include "chat_page_controller.h"

#include "chat/screens/chat_inbox_view_model.h"
#include "chat/screens/chat_shell_link.h"
#include "chat/screens/room/chat_room_view_model.h"
#include "chat_upload_staging.h"
#include "core/i18n/translation_service.h"

#include <QPointer>

#include <algorithm>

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
    // While an upload runs, the call ends before the composer is touched, so its text and files
    // stay there.
    if (room_.state().isUploading)
        co_return;
    const QString roomId = room_.state().roomId;
    // Kept untrimmed beside the trimmed text, because the stored draft is compared with it later:
    // an equal draft is the text of this send, a different one was written since.
    const QString typed = composerText;
    const QString trimmed = typed.trimmed();
    const QList<AiPromptAttachment> staged = stagedAttachments;
    if (trimmed.isEmpty() && staged.isEmpty())
        co_return;
    // Emptied before the first wait, so that text typed during the send stays apart from it and a
    // second call does not send the same content again.
    composerText.clear();
    stagedAttachments.clear();

    QPointer<ChatPageController> self(this);
    QPointer<ChatRoomViewModel> room(&room_);
    // The composer belongs to this send's room only while this holds.
    const auto sameRoom = [&] { return self && mounted && room && room_.state().roomId == roomId; };
    // What did not go out comes back into the composer (before anything typed meanwhile) and
    // becomes the room's draft, so that nothing typed is lost.
    const auto joined = [](const QString &unsent, const QString &kept) {
        // "hello" unsent and "again" kept give two lines; with nothing kept, "hello" gets no
        // trailing line break.
        return kept.isEmpty() ? unsent : unsent + QLatin1Char('\n') + kept;
    };
    const auto giveBack = [&](const QString &unsent, const QList<AiPromptAttachment> &files) {
        if (sameRoom()) {
            if (!unsent.isEmpty())
                composerText = joined(unsent, composerText);
            // Returned files go ahead of those staged meanwhile: a and b returned while c was
            // added give a, b, c.
            stagedAttachments = files + stagedAttachments;
            room_.saveDraft(roomId, composerText);
        } else if (room && !unsent.isEmpty()) {
            // Another room is shown: the room's draft holds what was typed there after the send
            // (or still the sent text itself, which the unsent part replaces).
            QString kept = room_.draftFor(roomId);
            // Without this, a failed "hi" whose draft is still "hi" would be saved as "hi" twice.
            if (kept == typed)
                kept.clear();
            room_.saveDraft(roomId, joined(unsent, kept));
        }
    };

    // The send's staging folder goes when the send is over, whatever its outcome.
    ChatUploadStaging staging(temporaryFolder_);
    if (!staged.isEmpty()) {
        QStringList files;
        QStringList temporaryFiles;
        for (const AiPromptAttachment &attachment : staged) {
            const std::optional<QString> file = staging.fileFor(attachment);
            if (!file)
                continue;
            files.append(*file);
            // Only files inside the staging folder are passed on as temporary. The slash keeps a
            // sibling folder out: "/tmp/a1/x" does not match "/tmp/a".
            if (!staging.folder().isEmpty() &&
                file->startsWith(staging.folder() + QLatin1Char('/')))
                temporaryFiles.append(*file);
        }
        if (!sameRoom())
            co_return;
        // Files that could not be provided were skipped above, so a shorter list means at least
        // one is missing: with two of three ready, none goes out.
        if (files.size() < staged.size()) {
            // Nothing is sent; the user gets the text and the files back.
            giveBack(trimmed, staged);
            co_return;
        }
        // One picture among the files makes the message a picture message.
        const bool images = std::ranges::any_of(staged, [](const AiPromptAttachment &attachment) {
            return attachment.type == QLatin1String("image");
        });
        // The list cannot be empty here, as it is as long as the non-empty staged list.
        const QString first = files.takeFirst();
        const QString sendType = images ? QStringLiteral("image") : QStringLiteral("file");
        const bool sent =
            co_await room_.sendWithAttachments(first, files, trimmed, sendType, temporaryFiles);
        // The lines below use members of both objects, so both must still exist; a mere change of
        // room is handled by giveBack.
        if (!self || !room)
            co_return;
        // After a success the draft is cleared only if it is still the sent text, so a newer one
        // survives.
        if (!sent)
            giveBack(trimmed, staged);
        else if (room_.draftFor(roomId) == typed)
            room_.saveDraft(roomId, QString());
    } else {
        const std::optional<QString> remainder = co_await room_.sendText(trimmed);
        if (!self || !room)
            co_return;
        // The state's error counts only while this room is shown, since otherwise it belongs to
        // another room. An error without a remainder gives back the whole trimmed text.
        const bool failed = remainder || (sameRoom() && room_.state().error.has_value());
        if (failed)
            giveBack(remainder.value_or(trimmed), {});
        else if (room_.draftFor(roomId) == typed)
            room_.saveDraft(roomId, QString());
    }
    // Also reached after a failed send, but not from the early returns above.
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
    // Stays empty when the shell does not list the project; the room is then requested without a
    // name and no project is selected.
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
    // Reopening the shown room with its messages present leaves the loading flag alone.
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
    // The selected room's direct peer, if it has one, is handed to the dialog.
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

bool ChatPageController::projectRoomShown(const QString &projectId,
                                          const std::optional<ChatRoomModel> &open,
                                          const QList<ChatShellProject> &projects)
{
    if (open && open->projectId == projectId)
        return true;
    // A room without the matching project id still counts when its title equals the project's
    // name.
    return open && std::any_of(projects.cbegin(), projects.cend(), [&](const auto &project) {
               return project.id == projectId && project.name == open->title;
           });
}

bool ChatPageController::projectRoomShown(const QString &projectId,
                                          const std::optional<ChatRoomModel> &open,
                                          const QList<ChatRoomModel> &rooms)
{
    if (open && open->projectId == projectId)
        return true;
    // The open room's own copy may lack the project id, so the list's entry with the same room id
    // is asked too.
    return open && std::any_of(rooms.cbegin(), rooms.cend(), [&](const ChatRoomModel &room) {
               return room.id == open->id && room.projectId == projectId;
           });
}

bool ChatPageController::shouldLoadOlder(const ChatRoomState &state, double offset,
                                         double maxExtent)
{
    // Near the top, but only in a list long enough to scroll: offset 100 of 200 loads, offset 100
    // of 155 does not, as only 55 remain below.
    return !state.isLoading && !state.isLoadingOlder && state.hasMoreOlder &&
           !state.messages.isEmpty() && offset <= 100 && maxExtent - offset > 60 && maxExtent > 150;
}

} // namespace vesk
