// Thousands of mutated documents through every chat reader (and back through its writer and
// the derived values): a reader may refuse a document with JsonTypeError, which its callers
// handle, but nothing else may escape and nothing may crash.

#include "chat/data/chat_draft_model.h"
#include "chat/data/chat_folder_model.h"
#include "chat/data/chat_invite_link_model.h"
#include "chat/data/chat_join_request_model.h"
#include "chat/data/chat_local_files.h"
#include "chat/data/chat_member_model.h"
#include "chat/data/chat_message_model.h"
#include "chat/data/chat_pinned_message_model.h"
#include "chat/data/chat_room_model.h"

#include "core/records/json_fields.h"
#include "support/json_mutator.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>

using namespace vesk;

namespace {

// One well-formed document for each of eight record shapes: room, message, member, pinned message,
// draft, folder, join request and invite link. A seed must parse as a JSON object, because a
// syntax error would make object() return an empty one and the seed would then test nothing but
// defaults, without any failure.
const char *const kSeeds[] = {
    R"({"id": "r1", "business_id": "b", "project_id": "p", "type": "direct", "title": "t",
        "last_seq": 40, "last_message_status": "sent", "member_count": 2,
        "last_message_sender": {"id": "u", "name": "N"}, "peer": {"id": "u2", "online": true},
        "peer_last_read_seq": 39, "membership": {"unread_count": 2, "is_pinned": true},
        "created_at": "2024-01-01T00:00:00Z", "last_message_at": "2024-01-02T00:00:00.5Z"})",
    R"({"id": "m1", "room_id": "r1", "seq": 3, "message_type": "image", "status": "sending",
        "body": "hi", "sender": {"user_id": 4, "full_name": "F", "avatar_url": " /a.png "},
        "metadata": {"task_id": "t"}, "reply_to_id": "m0", "created_at": "2024-01-01",
        "attachments": [{"id": "a", "url": "/media/a.png", "kind": "photo", "width": 3,
                         "waveform": [1, 2, 3], "file_name": "202401010101_a.png"}],
        "reactions": [{"emoji": "x", "count": 2}],
        "poll": {"id": "p", "question": "q", "options": [{"id": "o", "votes": 1}]}})",
    R"({"id": "mem", "room_id": "r", "user": {"id": "u", "handle": "h"}, "role": "admin",
        "can_post": false, "last_read_seq": 5, "joined_at": "2024-01-01T00:00:00Z"})",
    R"({"id": "pin", "room_id": "r", "message": {"id": "m", "seq": 1}, "pinned_by": "u"})",
    R"({"room_id": "r", "body": "draft", "updated_at": "2024-01-01T00:00:00Z"})",
    R"({"id": "f", "name": "Work", "position": 2, "room_ids": ["r1", 2]})",
    R"({"id": "j", "room_id": "r", "user": {"id": "u"}, "status": "pending"})",
    R"({"id": "l", "room_id": "r", "token": "t", "usage_limit": 5, "usage_count": 1,
        "expires_at": "2030-01-01T00:00:00Z"})",
};

TEST(ChatRecordFuzz, MutatedDocumentsNeverCrashAReader)
{
    const ChatPreviewTexts texts{"V", "VID", "P", "F"};
    // The message reader captures this and the texts by reference, so both must outlive the array
    // of readers.
    const ChatLocalFiles files(QStringLiteral("/home/u/Downloads"), QStringLiteral("/tmp"));
    // The results are thrown away; apart from the id check, a reader passes by returning or by
    // throwing JsonTypeError. std::function lets lambdas with and without captures share one
    // array.
    const std::function<void(const QJsonObject &)> readers[] = {
        [](const QJsonObject &o) { ChatRoomModel::fromJson(ChatRoomModel::fromJson(o).toJson()); },
        [&](const QJsonObject &o) {
            const ChatMessageModel m = ChatMessageModel::fromJson(o);
            // The id has to survive being written and read again, for instance a number that the
            // first read turned into text. A JsonTypeError from either read leaves the lambda and
            // counts as a refusal.
            EXPECT_EQ(ChatMessageModel::fromJson(m.toJson()).id, m.id);
            chatMessagePreviewText(m, texts);
            // The same message stands in both lists and twice in the second, so merging meets
            // duplicate ids across the lists and within one.
            mergeChatMessages({m}, {m, m});
            for (const ChatAttachmentModel &a : m.attachments) {
                // Passing the record of own files makes the local path rules run on mutated
                // addresses instead of ending at the null case.
                a.previewUrl(&files);
                a.originalUrl(&files);
            }
        },
        [](const QJsonObject &o) { ChatUserModel::fromJson(o).displayName("U"); },
        [](const QJsonObject &o) { ChatAttachmentModel::fromJson(o).isImage(); },
        [](const QJsonObject &o) { ChatMemberModel::fromJson(o).toJson(); },
        [](const QJsonObject &o) { ChatPinnedMessageModel::fromJson(o).toJson(); },
        [](const QJsonObject &o) { ChatDraftModel::fromJson(o).toJson(); },
        [](const QJsonObject &o) { ChatFolderModel::fromJson(o).toJson(); },
        [](const QJsonObject &o) { ChatJoinRequestModel::fromJson(o).toJson(); },
        [](const QJsonObject &o) { ChatInviteLinkModel::fromJson(o).toJson(); },
        [](const QJsonObject &o) { ChatReactionModel::fromJson(o).toJson(); },
        [](const QJsonObject &o) { ChatPollModel::fromJson(o).toJson(); },
        [](const QJsonObject &o) { ChatRoomMembershipModel::fromJson(o).toJson(); },
    };

    // The arguments are constants, so they do not vary between runs. The names are keys found in
    // chat records; the texts are a date with month 13 and hour 99, a local file address and a
    // backslash path that climbs. The mutator is built once, outside the loops, so that its state
    // carries on from round to round.
    test::JsonMutator mutator(
        20240611, {"id",           "seq",         "type",        "status",     "membership",
                   "peer",         "sender",      "attachments", "reactions",  "poll",
                   "options",      "waveform",    "metadata",    "user",       "message",
                   "room_ids",     "file_name",   "kind",        "created_at", "is_voice",
                   "member_count", "usage_limit", "preview_url", "file_url",   "online"},
        {"2024-13-45T99:99:99Z", "file:///etc/passwd", "\\..\\..\\x"});
    int refused = 0;
    // 400 rounds over 8 seeds give 3200 documents, and 13 readers take each one, which makes 41600
    // reads.
    for (int round = 0; round < 400; ++round) {
        for (const char *seed : kSeeds) {
            // The seed is parsed afresh each time, so mutations do not pile up from one round to
            // the next.
            const QJsonObject document = mutator.mutate(QJsonDocument::fromJson(seed).object());
            // Every reader gets the same document, so most of them also meet a record of a shape
            // that is not their own.
            for (const auto &read : readers) {
                try {
                    read(document);
                } catch (const JsonTypeError &) {
                    // A refusal ends only this reader's turn; the next reader still gets the
                    // document. This handler stands before the general one because handlers are
                    // tried in order.
                    ++refused;
                } catch (const std::exception &error) {
                    // FAIL returns from the test, so the first offending document ends the run.
                    // Its compact JSON is printed so that it can be replayed as a fixed case.
                    FAIL() << "a reader let through " << error.what() << " for "
                           << QJsonDocument(document).toJson(QJsonDocument::Compact).toStdString();
                }
            }
        }
    }
    // The mutations reach the refusal paths too, not only the defaults.
    EXPECT_GT(refused, 0);
}

} // namespace
