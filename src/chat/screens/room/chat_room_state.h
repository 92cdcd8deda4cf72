#pragma once

#include "chat/data/chat_draft_model.h"
#include "chat/data/chat_member_model.h"
#include "chat/data/chat_message_model.h"
#include "chat/data/chat_pinned_message_model.h"
#include "chat/data/chat_room_model.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace vesk {

// The open room as the chat page shows it. Immutable: every change is a copy made by copyWith,
// which never changes the room id (a state for another room is made by forRoom).
struct ChatRoomState
{
    QString roomId{};
    // A full load runs and nothing cached is shown.
    bool isLoading = false;
    bool isLoadingOlder = false;
    std::optional<ChatRoomModel> room{};
    // Ascending seq.
    QList<ChatMessageModel> messages{};
    std::optional<ChatMessageModel> replyTo{};
    std::optional<ChatMessageModel> forwardMessage{};
    QList<ChatPinnedMessageModel> pins{};
    std::optional<ChatDraftModel> serverDraft{};
    QList<ChatMemberModel> members{};
    // User id -> display name of the people typing now.
    QMap<QString, QString> typingUsers{};
    bool isUploading = false;
    // 0 to 1, of the file being uploaded.
    double uploadProgress = 0.0;
    qint64 uploadSentBytes = 0;
    qint64 uploadTotalBytes = 0;
    bool uploadProgressKnown = false;
    // The first file of the running attachment send.
    QString uploadFileName{};
    bool isSocketConnected = false;
    bool hasMoreOlder = true;
    // The text shown for the last failed load or send.
    std::optional<QString> error{};

    struct Changes
    {
        std::optional<bool> isLoading{};
        std::optional<bool> isLoadingOlder{};
        std::optional<ChatRoomModel> room{};
        std::optional<QList<ChatMessageModel>> messages{};
        std::optional<ChatMessageModel> replyTo{};
        std::optional<ChatMessageModel> forwardMessage{};
        std::optional<QList<ChatPinnedMessageModel>> pins{};
        std::optional<ChatDraftModel> serverDraft{};
        std::optional<QList<ChatMemberModel>> members{};
        std::optional<QMap<QString, QString>> typingUsers{};
        std::optional<bool> isUploading{};
        std::optional<double> uploadProgress{};
        std::optional<qint64> uploadSentBytes{};
        std::optional<qint64> uploadTotalBytes{};
        std::optional<bool> uploadProgressKnown{};
        std::optional<QString> uploadFileName{};
        std::optional<bool> isSocketConnected{};
        std::optional<bool> hasMoreOlder{};
        std::optional<QString> error{};
        // Win over a value given for the same field.
        bool clearReplyTo = false;
        bool clearForwardMessage = false;
        bool clearServerDraft = false;
        bool clearError = false;
    };

    static ChatRoomState forRoom(const QString &roomId);
    ChatRoomState copyWith(const Changes &changes) const;

    // The seq of the newest and of the oldest loaded message; none without messages.
    std::optional<qint64> lastSeq() const;
    std::optional<qint64> firstSeq() const;

    friend bool operator==(const ChatRoomState &, const ChatRoomState &) = default;
};

} // namespace vesk
