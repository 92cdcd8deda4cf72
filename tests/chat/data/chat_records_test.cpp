// The chat records' readers and writers: defaults, synonyms, tolerant enumerations, strict
// kinds, the derived values (display names, file names, image tests, previews, addresses)
// and message merging.

#include "chat/data/chat_attachment_model.h"
#include "chat/data/chat_folder_model.h"
#include "chat/data/chat_local_files.h"
#include "chat/data/chat_member_model.h"
#include "chat/data/chat_message_model.h"
#include "chat/data/chat_poll_model.h"
#include "chat/data/chat_reaction_model.h"
#include "chat/data/chat_room_model.h"
#include "chat/data/chat_user_model.h"

#include "core/records/json_fields.h"
#include "core/records/record_read_hooks.h"
#include "support/json_text.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>

using namespace vesk;
using vesk::test::json;

namespace {

// Parses short JSON texts with the records' fromJson and compares the fields, and in the
// round-trip tests feeds toJson's output back into fromJson. The file-name and merge rules are
// called directly, without JSON. Table rows run under SCOPED_TRACE or print their input, so a
// failure names its row. The tests need no order among themselves: the one piece of shared state
// they change is the hook from recordReadHooks(), which the last test sets and clears again. This
// helper serves the checks where a missing or unreadable date becomes the time of reading.
bool nearNow(const QDateTime &value)
{
    // An invalid date has to be refused first, because msecsTo answers 0 for one and it would pass
    // as "now". The five seconds apply in both directions and leave room for a slow run between
    // the read and this check.
    return value.isValid() && qAbs(value.msecsTo(QDateTime::currentDateTime())) < 5000;
}

TEST(ChatRecords, EmptyRoomTakesEveryDefault)
{
    const ChatRoomModel room = ChatRoomModel::fromJson({});
    EXPECT_EQ(room.type, ChatRoomTypeModel::group);
    EXPECT_EQ(room.postPolicy, ChatPostPolicyModel::everyone);
    EXPECT_EQ(room.memberCount, 1);
    EXPECT_EQ(room.lastSeq, 0);
    // A missing key leaves these two optionals empty, while the plain fields above take a value.
    // "No membership" therefore stays distinct from a membership full of defaults, which the empty
    // object further down produces.
    EXPECT_FALSE(room.membership);
    EXPECT_FALSE(room.lastMessageStatus);
    EXPECT_TRUE(nearNow(room.createdAt));
    EXPECT_TRUE(nearNow(room.updatedAt));

    // The key is present but its object is empty, so a membership must exist. If the reader left
    // it out, value() would throw and fail the test here.
    const ChatRoomMembershipModel membership =
        ChatRoomModel::fromJson(json(R"({"membership": {}})")).membership.value();
    EXPECT_EQ(membership.role, "member");
    EXPECT_EQ(membership.status, "active");
    EXPECT_TRUE(membership.notificationsEnabled);
    EXPECT_TRUE(membership.canPost);
}

TEST(ChatRecords, EnumerationsAreTolerantAndWrittenByName)
{
    struct Row
    {
        const char *text;
        std::optional<ChatMessageStatusModel> status;
        const char *written; // nullptr: the key is left out
    };
    // The four rows cover four cases: a known word is trimmed and matched in any case, an unknown
    // word becomes sent, and null and a missing key both stay unset. The second row also shows
    // that the unknown word is not preserved: "read" goes in and "sent" is written out.
    const Row rows[] = {
        {R"({"last_message_status": "DELIVERED "})", ChatMessageStatusModel::delivered,
         "delivered"},
        {R"({"last_message_status": "read"})", ChatMessageStatusModel::sent, "sent"},
        {R"({"last_message_status": null})", std::nullopt, nullptr},
        {R"({})", std::nullopt, nullptr},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        const ChatRoomModel room = ChatRoomModel::fromJson(json(row.text));
        EXPECT_EQ(room.lastMessageStatus, row.status);
        const QJsonObject written = room.toJson();
        // Reading a missing key from a QJsonObject gives an empty text, so only contains() can
        // tell that the key was left out and not written as an empty or null value.
        if (row.written)
            EXPECT_EQ(written.value("last_message_status").toString(), row.written);
        else
            EXPECT_FALSE(written.contains("last_message_status"));
    }

    // The two enumerations name a picture differently, and each accepts the other's word: a
    // message's "image" becomes photo, while an attachment's "photo" becomes image. Writing uses
    // the enumeration's own name, so " Image" comes back out as "photo".
    const ChatMessageModel message =
        ChatMessageModel::fromJson(json(R"({"message_type": " Image", "status": "??"})"));
    EXPECT_EQ(message.messageType, ChatMessageTypeModel::photo);
    EXPECT_EQ(message.status, ChatMessageStatusModel::sent);
    EXPECT_EQ(message.toJson().value("message_type").toString(), "photo");
    EXPECT_EQ(ChatAttachmentModel::fromJson(json(R"({"kind": "PHOTO"})")).kind,
              ChatAttachmentKindModel::image);
    // An unknown attachment kind falls back to file, just as an unknown message status falls back
    // to sent above.
    EXPECT_EQ(ChatAttachmentModel::fromJson(json(R"({"kind": "sticker"})")).kind,
              ChatAttachmentKindModel::file);
    EXPECT_EQ(ChatRoomModel::fromJson(json(R"({"type": "SELF", "post_policy": "admins"})")).type,
              ChatRoomTypeModel::self);
}

TEST(ChatRecords, UserSynonymsAndDisplayName)
{
    struct Row
    {
        const char *text;
        // The first three are the stored fields and the last is what displayName("USER") answers.
        // The blank displayName of the second row is stored untouched as two spaces, yet the shown
        // name passes over it and takes "Ali".
        QString name, displayNameText, avatar, shown;
    };
    // The later rows fix the order of the fallbacks: a handle is shown when there is no name,
    // "img" wins over "avatar_url" when both are present, and the caller's text appears only when
    // nothing else is left. The avatar is trimmed, unlike the display name.
    const Row rows[] = {
        // display_name falls back to "name", not to "full_name".
        {R"({"full_name": "Support Desk"})", "Support Desk", "", "", "Support Desk"},
        {R"({"name": "Ali", "displayName": "  "})", "Ali", "  ", "", "Ali"},
        {R"({"avatar_url": "  /media/a.png  ", "handle": "sara"})", "", "", "/media/a.png", "sara"},
        {R"({"img": "x.png", "avatar_url": "y.png"})", "", "", "x.png", "USER"},
        {R"({})", "", "", "", "USER"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        const ChatUserModel user = ChatUserModel::fromJson(json(row.text));
        EXPECT_EQ(user.name, row.name);
        EXPECT_EQ(user.displayNameText, row.displayNameText);
        EXPECT_EQ(user.avatar, row.avatar);
        EXPECT_EQ(user.displayName("USER"), row.shown);
    }
    // Identifiers that arrive as numbers are read as their text; presence synonyms count.
    const ChatUserModel numbered = ChatUserModel::fromJson(json(R"({"user_id": 42, "isOnline": true,
                                                                 "lastSeenAt": "2024-05-01T10:00:00Z"})"));
    EXPECT_EQ(numbered.id, "42");
    EXPECT_TRUE(numbered.online);
    EXPECT_EQ(numbered.lastSeenAt, QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC));
    // Unlike a room's creation time, a missing last-seen time does not become the current time. It
    // stays unset and its key is not written.
    EXPECT_FALSE(ChatUserModel::fromJson({}).toJson().contains("last_seen_at"));
}

TEST(ChatRecords, WrongKindsFailTheReadButDatesNeverDo)
{
    const std::function<void(const QJsonObject &)> readMessage = [](const QJsonObject &o) {
        ChatMessageModel::fromJson(o);
    };
    // Each text holds one value of the wrong kind, at different depths. A bad vote count inside a
    // poll option must fail the whole message, so a nested reader may not swallow the error or put
    // a default in its place.
    const char *const failing[] = {
        R"({"seq": "5"})",
        R"({"sender": "someone"})",
        R"({"sender": {"online": "yes"}})",
        R"({"attachments": {}})",
        R"({"attachments": [1]})",
        R"({"attachments": [{"file_size": "10"}]})",
        R"({"attachments": [{"waveform": [1, "2"]}]})",
        R"({"metadata": []})",
        R"({"poll": {"options": [{"votes": true}]}})",
        R"({"reactions": [{"reacted_by_me": 1}]})",
    };
    for (const char *text : failing) {
        SCOPED_TRACE(text);
        EXPECT_THROW(readMessage(json(text)), JsonTypeError);
    }

    // The counterpart of the list above: text fields accept numbers, and dates that do not read
    // are dropped without an exception. The optional dates become unset, but created_at must hold
    // a value and takes the current time.
    const ChatMessageModel lenient = ChatMessageModel::fromJson(
        json(R"({"id": 7, "body": 12.5, "edited_at": "yesterday", "expire_at": 5,
                 "created_at": "not a date", "attachments": [{"waveform": [1.9, -2.7]}]})"));
    EXPECT_EQ(lenient.id, "7");
    EXPECT_EQ(lenient.body, "12.5");
    EXPECT_FALSE(lenient.editedAt);
    EXPECT_FALSE(lenient.expireAt);
    EXPECT_TRUE(nearNow(lenient.createdAt));
    // Fractions are cut towards zero: 1.9 gives 1 and -2.7 gives -2, where rounding would give 2
    // and -3.
    EXPECT_EQ(lenient.attachments.first().waveform, (QList<qint64>{1, -2}));
}

// Numbers where text belongs read as their number text, also beyond the 64-bit range, where
// the whole-number check used to cast first (undefined behaviour, stopped by the sanitizer
// build). The first row is the document the fuzzer found.
TEST(ChatRecords, NumbersBeyondTheWholeRangeReadAsNumberText)
{
    const struct
    {
        // The number as it stands in the JSON text. 9223372036854775808 is one above the largest
        // 64-bit value and -9223372036854775809 one below the smallest, so these two rows sit
        // right at the edges of the range.
        const char *value;
        // Whole numbers within the range keep all their digits, as 4096 does. Beyond it the text
        // has six significant digits, so 9223372036854775808 reads as 9.22337e+18.
        const char *text;
    } cases[] = {
        {"10777777777777777777777777777777777777777777777777777777777777777777777777777777777777777"
         "7"
         "777777777777777777777",
         "1.07778e+110"},
        {"-1e19", "-1e+19"},
        {"9223372036854775808", "9.22337e+18"},
        {"-9223372036854775809", "-9.22337e+18"},
        {"1e300", "1e+300"},
        {"4096", "4096"},
        {"-12", "-12"},
        {"2.5", "2.5"},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.value);
        const QString number = QString::fromLatin1(row.value);
        // The number goes in without quotes, so the parser sees a number and not a text. One arg()
        // call fills both places marked %1, which tests the identifier and the file name with the
        // same value.
        const QByteArray document =
            QStringLiteral(R"({"id": %1, "attachments": [{"id": "a", "file_name": %1}]})")
                .arg(number)
                .toUtf8();
        const ChatMessageModel message = ChatMessageModel::fromJson(json(document.constData()));
        EXPECT_EQ(message.id, QString::fromLatin1(row.text));
        // Stops the test before first() is called on an empty list.
        ASSERT_EQ(message.attachments.size(), 1);
        EXPECT_EQ(message.attachments.first().fileName, QString::fromLatin1(row.text));
    }
}

TEST(ChatRecords, SmallRecordDefaults)
{
    // A reaction without a count stands for one person's reaction, so the default is 1 and not 0.
    EXPECT_EQ(ChatReactionModel::fromJson(json(R"({"emoji": "👍"})")).count, 1);
    const ChatPollModel poll = ChatPollModel::fromJson({});
    EXPECT_TRUE(poll.isAnonymous);
    EXPECT_FALSE(poll.allowsMultiple);
    const ChatMemberModel member = ChatMemberModel::fromJson({});
    EXPECT_EQ(member.role, "member");
    EXPECT_TRUE(member.canPost);
    EXPECT_EQ(member.user, ChatUserModel());
    // List elements follow the same lenient rule as single text fields: 7 and true become their
    // texts, and neither is dropped or refused.
    EXPECT_EQ(ChatFolderModel::fromJson(json(R"({"room_ids": ["a", 7, true]})")).roomIds,
              (QStringList{"a", "7", "true"}));
}

TEST(ChatRecords, WrittenMessageReadsBackEqual)
{
    const ChatMessageModel message = ChatMessageModel::fromJson(json(R"({
        "id": "m1", "room_id": "r1", "seq": 12, "message_type": "file", "status": "delivered",
        "body": "سلام", "reply_to_id": "m0", "reply_preview": "p", "forward_of_id": "f",
        "forward_date": "2024-01-02T03:04:05.678Z", "metadata": {"task_id": "t", "n": [1]},
        "created_at": "2024-01-02T03:04:05+03:30", "edited_at": "2024-01-02T03:04:05",
        "sender": {"id": "u", "name": "N", "last_seen_at": "2024-01-01T00:00:00Z"},
        "attachments": [{"id": "a", "drive_file_id": "d", "url": "/media/x.png",
                         "kind": "image", "file_name": "202401021530_3_x.png", "width": 10,
                         "waveform": [1, 2], "is_voice": true}],
        "reactions": [{"emoji": "🔥", "count": 3, "reacted_by_me": true}],
        "poll": {"id": "p", "question": "q", "closed_at": "2024-02-02T00:00:00Z",
                 "options": [{"id": "o", "text": "t", "votes": 2}]}})"));
    // Compares records, not JSON texts, so the written form may differ from the input in synonyms,
    // key order or date format as long as it reads back to the same values.
    EXPECT_EQ(ChatMessageModel::fromJson(message.toJson()), message);
    // The prefix "202401021530_3_" came off in the first read. The equality above then shows that
    // writing and reading again leaves the remaining name alone.
    EXPECT_EQ(message.attachments.first().fileName, "x.png");

    const ChatRoomModel room = ChatRoomModel::fromJson(json(R"({
        "id": "r", "project_id": "p", "peer": {"id": "u"}, "peer_last_read_seq": 4,
        "membership": {"unread_count": 2, "muted_until": "2030-01-01T00:00:00Z"},
        "last_message_status": "failed", "last_message_sender": {"id": "s"}})"));
    EXPECT_EQ(ChatRoomModel::fromJson(room.toJson()), room);
}

TEST(ChatRecords, DisplayFileNameDropsOnlyTheStoredPrefix)
{
    // The prefix is a long run of digits with "_", then optionally a shorter number with "_". Five
    // digits are too few, and a letter among the digits rules the prefix out. Something must
    // remain: "202401021530_" is kept whole, and "202401021530_3_" loses only its first part and
    // gives "3_". In the row with "x_y" the "x" is no number, so it belongs to the name.
    const std::pair<const char *, const char *> rows[] = {
        {"202401021530_3_report.pdf", "report.pdf"},
        {"  202401021530_report.pdf ", "report.pdf"},
        {"12345_report.pdf", "12345_report.pdf"},
        {"202401021530_", "202401021530_"},
        {"202401021530_3_", "3_"},
        {"2024010215301_12_a_b.txt", "a_b.txt"},
        {"202401021530_x_y", "x_y"},
        {"20240102153a_3_x", "20240102153a_3_x"},
        {"   ", ""},
        {"plain name.txt", "plain name.txt"},
    };
    for (const auto &[input, shown] : rows)
        EXPECT_EQ(displayFileName(input), shown) << input;
}

TEST(ChatRecords, AShownFileNameKeepsItsDigitsThroughTheCache)
{
    // The server's prefix comes off once; the name the user gave the file may itself begin
    // with digits and "_", and stays whole however often the record is written and read.
    ChatAttachmentModel attachment = ChatAttachmentModel::fromJson(
        json(R"({"file_name": "1767100000000_1_20261230153012_scan.pdf"})"));
    // What remains after "1767100000000_1_" looks like a prefix itself. A second stripping would
    // leave "scan.pdf", which is what the rounds below would reveal.
    ASSERT_EQ(attachment.fileName, "20261230153012_scan.pdf");
    // Several rounds are needed because the first read has already stripped the name. The written
    // record has to tell the next reader so, and each rewrite has to pass that on.
    for (int round = 0; round < 3; ++round)
        attachment = ChatAttachmentModel::fromJson(attachment.toJson());
    EXPECT_EQ(attachment.fileName, "20261230153012_scan.pdf");
    // A name this client wrote still loses its direction controls.
    EXPECT_EQ(
        ChatAttachmentModel::fromJson(json(R"({"file_name": "a\u202eb", "file_name_shown": true})"))
            .fileName,
        "ab");
}

TEST(ChatRecords, ImageAndSvgTests)
{
    struct Row
    {
        const char *text;
        bool svg, image;
    };
    // SVG is decided first and excludes the image test, even with kind "image". The file extension
    // counts in any case, so "scan.HEIC" is an image although its kind says file. A MIME type is
    // matched without regard to case, outer spaces or parameters such as the charset.
    const Row rows[] = {
        {R"({"file_name": "logo.SVG", "kind": "image"})", true, false},
        {R"({"mime_type": " Image/SVG+xml; charset=utf-8", "kind": "image"})", true, false},
        {R"({"file_name": "scan.HEIC", "kind": "file"})", false, true},
        {R"({"mime_type": "image/png"})", false, true},
        {R"({"kind": "photo"})", false, true},
        {R"({"file_name": "notes.pdf", "mime_type": "application/pdf"})", false, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        const ChatAttachmentModel attachment = ChatAttachmentModel::fromJson(json(row.text));
        EXPECT_EQ(attachment.isSvg(), row.svg);
        EXPECT_EQ(attachment.isImage(), row.image);
    }
    // An attachment with only "url" has it as both its file and its download address.
    const ChatAttachmentModel only = ChatAttachmentModel::fromJson(json(R"({"url": "u"})"));
    EXPECT_EQ(only.fileUrl, "u");
    EXPECT_EQ(only.downloadUrl, "u");
}

TEST(ChatRecords, PreviewTextFollowsTheFirstRuleThatApplies)
{
    // The labels are in capitals so that a row's result shows whether it came from a label or from
    // the message's own text.
    const ChatPreviewTexts texts{"VOICE", "VIDEO", "PHOTO", "FILE"};
    const QString mic = QString::fromUtf8("\U0001F3A4 ");
    const QString cam = QString::fromUtf8("\U0001F3A5 ");
    const QString pic = QString::fromUtf8("\U0001F5BC ");
    // The rows trace the order of the rules. Voice, video and picture win over the text, so a
    // caption beside a.png gives the photo label, while the text wins over a plain file's name.
    // Message type photo counts when there is no attachment; with a.pdf attached, the file name is
    // shown. A blank body lets the poll's question through, and a file without a name gets the
    // file label.
    const std::pair<const char *, QString> rows[] = {
        {R"({"message_type": "voice", "body": "hi"})", mic + "VOICE"},
        {R"({"body": "hi", "attachments": [{"kind": "audio"}]})", mic + "VOICE"},
        {R"({"attachments": [{"kind": "file", "is_voice": true}]})", mic + "VOICE"},
        // A voice-kind attachment without is_voice is just a file.
        {R"({"message_type": "voice2", "attachments": [{"kind": "voice", "file_name": "v.ogg"}]})",
         "v.ogg"},
        {R"({"attachments": [{"kind": "video"}, {"kind": "image"}]})", cam + "VIDEO"},
        {R"({"message_type": "photo"})", pic + "PHOTO"},
        {R"({"message_type": "photo", "attachments": [{"file_name": "a.pdf"}]})", "a.pdf"},
        {R"({"body": "caption", "attachments": [{"file_name": "a.png"}]})", pic + "PHOTO"},
        {R"({"body": "  hello  ", "attachments": [{"file_name": "a.pdf"}]})", "hello"},
        {R"({"body": " ", "poll": {"question": "Lunch?"}})", "Lunch?"},
        {R"({"body": ""})", ""},
        {R"({"attachments": [{"file_name": ""}]})", "FILE"},
    };
    for (const auto &[text, preview] : rows)
        EXPECT_EQ(chatMessagePreviewText(ChatMessageModel::fromJson(json(text)), texts), preview)
            << text;

    // A megabyte body previews as its first line's worth.
    ChatMessageModel huge;
    huge.body = QStringLiteral("word ").repeated(200000);
    const QString preview = chatMessagePreviewText(huge, texts);
    // The body is 200000 times five characters, a million in all. Only an upper bound is checked,
    // and the start of the text after it, so that an empty preview would not pass.
    EXPECT_LE(preview.size(), 301);
    EXPECT_TRUE(preview.startsWith(QStringLiteral("word word")));
}

TEST(ChatRecords, MergeReplacesByIdAndSortsBySeq)
{
    const auto message = [](const char *id, qint64 seq, const char *body = "") {
        ChatMessageModel m;
        m.id = id;
        m.seq = seq;
        m.body = body;
        return m;
    };
    // Both lists hold "b", and the second list's copy must win. Sorting by seq then puts "c" (6)
    // between "a" (5) and "b" (7), although it arrived last; simply appending would give a, b, c.
    const QList<ChatMessageModel> merged = mergeChatMessages(
        {message("a", 5), message("b", 7, "old")}, {message("b", 7, "new"), message("c", 6)});
    ASSERT_EQ(merged.size(), 3);
    EXPECT_EQ(merged[0].id, "a");
    EXPECT_EQ(merged[1].id, "c");
    EXPECT_EQ(merged[2].id, "b");
    EXPECT_EQ(merged[2].body, "new");
}

// Attachment addresses: server paths are completed, web addresses kept, and a local path is
// used only for a file this client made; otherwise the next candidate is taken.
TEST(ChatRecords, LocalPathsInAttachmentsAreHonouredOnlyForOwnFiles)
{
    // The hook must be in place before the records below are read. It completes only "/media/"
    // paths and returns others unchanged, so web addresses and local paths reach the check for own
    // files as they were written.
    recordReadHooks().resolveMediaUrl = [](const QString &path) {
        return path.startsWith("/media/") ? "http://backend" + path : path;
    };
    // The two folders are the one for downloads and the one for temporary files. A file elsewhere,
    // such as the picture in the next line, counts as this client's own only once it has been
    // remembered as an upload.
    ChatLocalFiles files(QStringLiteral("/home/u/Downloads/Vesk Downloads"),
                         QStringLiteral("/tmp"));
    files.rememberUpload(QStringLiteral("/home/u/Pictures/cat.png"));

    struct Row
    {
        // Goes into a JSON text as it stands, so a backslash is escaped twice: four in the source
        // are two in the JSON and one in the path that is read.
        const char *preview;
        QString shown;
    };
    const Row rows[] = {
        {"/media/p.png", "http://backend/media/p.png"},
        {"https://cdn.example/p.png", "https://cdn.example/p.png"},
        {"file:///etc/passwd", "http://backend/media/f.png"},
        {"/home/u/.ssh/id_rsa", "http://backend/media/f.png"},
        {"C:\\\\Users\\\\u\\\\secret.txt", "http://backend/media/f.png"},
        {"/tmp/vesk_upload_1/../../etc/passwd", "http://backend/media/f.png"},
        {"/tmp/elsewhere.png", "http://backend/media/f.png"},
        {"/home/u/Pictures/cat.png", "/home/u/Pictures/cat.png"},
        {"file:///home/u/Downloads/Vesk%20Downloads/r.pdf",
         "file:///home/u/Downloads/Vesk%20Downloads/r.pdf"},
        {"/tmp/vesk_upload_17_0/photo.jpg", "/tmp/vesk_upload_17_0/photo.jpg"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.preview);
        const ChatAttachmentModel attachment = ChatAttachmentModel::fromJson(
            json(QStringLiteral(R"({"preview_url": "%1", "file_url": "/media/f.png"})")
                     .arg(QString::fromUtf8(row.preview))
                     .toUtf8()
                     .constData()));
        EXPECT_EQ(attachment.previewUrl(&files), row.shown);
    }
    // Without a record of own files, no local path is used at all.
    const ChatAttachmentModel local =
        ChatAttachmentModel::fromJson(json(R"({"download_url": "/home/u/Pictures/cat.png"})"));
    // The refused path was the only candidate, so the answer is an empty text. The next line asks
    // the same record again with the list of own files and gets the path: the choice is made when
    // the address is asked for, not when the record is read.
    EXPECT_EQ(local.originalUrl(nullptr), "");
    EXPECT_EQ(local.originalUrl(&files), "/home/u/Pictures/cat.png");
    // The hook belongs to the whole process, so leaving it set would change the addresses in tests
    // that run afterwards.
    recordReadHooks().resolveMediaUrl = nullptr;
}

} // namespace
