// The names, pictures, presence and typing texts of rooms, and the peer of a one-to-one room.

#include "chat/screens/chat_room_texts.h"
#include "chat/screens/room/chat_room_state.h"
#include "chat/screens/thread/chat_thread_looks.h"
#include "support/translate.h"

#include <gtest/gtest.h>

namespace vesk {
// Readable failures.
inline void PrintTo(const ChatTextKey &text, std::ostream *out)
{
    *out << text.key.toStdString() << " [" << text.args.join(QStringLiteral(", ")).toStdString()
         << "]";
}
} // namespace vesk

namespace vesk::test {
namespace {

ChatUserModel person(const QString &id, const QString &name, const QString &avatar = {})
{
    ChatUserModel user;
    user.id = id;
    user.displayNameText = name;
    user.avatar = avatar;
    return user;
}

ChatRoomModel room(ChatRoomTypeModel type, const QString &title = {},
                   std::optional<ChatUserModel> peer = std::nullopt)
{
    ChatRoomModel r;
    r.id = QStringLiteral("r1");
    r.type = type;
    r.title = title;
    r.peer = std::move(peer);
    return r;
}

TEST(ChatRoomTexts, DisplayTitleTakesTheFirstRuleThatApplies)
{
    using Type = ChatRoomTypeModel;
    struct Case
    {
        const char *name;
        ChatRoomModel room;
        QString title;
    };
    const Case cases[] = {
        {"self, even with a title", room(Type::self, QStringLiteral("Notes")),
         tr("modules.chat.room_types.self")},
        {"direct with peer", room(Type::direct, QStringLiteral("x"), person("u2", "Sara")),
         QStringLiteral("Sara")},
        {"convo with a nameless peer", room(Type::convo, QString(), person("u2", "")),
         tr("common.user")},
        {"group title trimmed", room(Type::group, QStringLiteral("  Team ")),
         QStringLiteral("Team")},
        {"direct without peer or title", room(Type::direct, QStringLiteral(" ")),
         tr("modules.chat.room_types.direct")},
        {"direct without peer, titled", room(Type::direct, QStringLiteral("Old")),
         QStringLiteral("Old")},
        {"channel without title", room(Type::channel), tr("chat.room_title")},
    };
    for (const Case &row : cases)
        EXPECT_EQ(chatRoomDisplayTitle(row.room, translations()), row.title) << row.name;
}

TEST(ChatRoomTexts, AvatarIsThePeersPictureOnlyInOneToOneRooms)
{
    const auto resolve = [](const QString &path) { return QStringLiteral("https://b") + path; };
    ChatRoomModel direct = room(ChatRoomTypeModel::direct, {}, person("u2", "S", "/p.png"));
    direct.img = QStringLiteral("/room.png");
    EXPECT_EQ(chatRoomAvatarUrl(direct, resolve), QStringLiteral("https://b/p.png"));
    direct.peer->avatar = QStringLiteral("  ");
    EXPECT_EQ(chatRoomAvatarUrl(direct, resolve), QStringLiteral("https://b/room.png"));
    ChatRoomModel group = room(ChatRoomTypeModel::group, {}, person("u2", "S", "/p.png"));
    group.img = QStringLiteral("/g.png");
    EXPECT_EQ(chatRoomAvatarUrl(group, resolve), QStringLiteral("https://b/g.png"));
}

TEST(ChatRoomTexts, LastSeen)
{
    const QDateTime now(QDate(2025, 3, 21), QTime(14, 5, 0));
    const QDateTime justAfterMidnight(QDate(2025, 3, 21), QTime(0, 30, 0));
    const QDateTime pastOne(QDate(2025, 3, 21), QTime(1, 30, 0));
    struct Case
    {
        const char *name;
        QDateTime time;
        QString language;
        QDateTime now;
        ChatTextKey text;
    };
    const Case cases[] = {
        {"59 s", now.addSecs(-59), "en", now, {"chat.last_seen_moments_ago"}},
        {"future", now.addSecs(600), "en", now, {"chat.last_seen_moments_ago"}},
        {"61 s", now.addSecs(-61), "en", now, {"chat.last_seen_minutes_ago", {"1"}}},
        {"59 min, en", now.addSecs(-59 * 60), "en", now, {"chat.last_seen_minutes_ago", {"59"}}},
        {"59 min, fa",
         now.addSecs(-59 * 60),
         "fa",
         now,
         {"chat.last_seen_minutes_ago", {QStringLiteral("۵۹")}}},
        {"59 min, ar",
         now.addSecs(-59 * 60),
         "ar",
         now,
         {"chat.last_seen_minutes_ago", {QStringLiteral("۵۹")}}},
        {"60 min, same day",
         now.addSecs(-60 * 60),
         "en",
         now,
         {"chat.last_seen_today_at", {"13:05"}}},
        {"today, fa clock",
         QDateTime(QDate(2025, 3, 21), QTime(9, 7)),
         "fa",
         now,
         {"chat.last_seen_today_at", {QStringLiteral("۰۹:۰۷")}}},
        {"across midnight, under an hour: minutes",
         QDateTime(QDate(2025, 3, 20), QTime(23, 50)),
         "en",
         justAfterMidnight,
         {"chat.last_seen_minutes_ago", {"40"}}},
        {"yesterday across midnight",
         QDateTime(QDate(2025, 3, 20), QTime(23, 50)),
         "en",
         pastOne,
         {"chat.last_seen_yesterday_at", {"23:50"}}},
        {"yesterday morning",
         QDateTime(QDate(2025, 3, 20), QTime(8, 0)),
         "en",
         now,
         {"chat.last_seen_yesterday_at", {"08:00"}}},
        {"older, en",
         QDateTime(QDate(2025, 1, 12), QTime(8, 0)),
         "en",
         now,
         {"chat.last_seen_date", {"12/1/2025"}}},
        {"older, fa: Solar Hijri day and month, no year",
         QDateTime(QDate(2025, 1, 12), QTime(8, 0)),
         "fa",
         now,
         {"chat.last_seen_date", {QStringLiteral("۲۳ دی")}}},
        {"older, ar",
         QDateTime(QDate(2024, 12, 21), QTime(8, 0)),
         "ar",
         now,
         {"chat.last_seen_date", {QStringLiteral("۱ دی")}}},
    };
    for (const Case &row : cases)
        EXPECT_EQ(lastSeenText(row.time, row.language, row.now), row.text) << row.name;
}

// Each name in the first-strong isolate that keeps it from reordering the words around it.
QString isolated(const char *name)
{
    return QChar(0x2068) + QString::fromUtf8(name) + QChar(0x2069);
}

TEST(ChatRoomTexts, TypingLine)
{
    const QString threeNames = isolated("Ali") + QStringLiteral("، ") + isolated("Bita") +
                               QStringLiteral("، ") + isolated("Cyrus");
    const auto typing = [](std::initializer_list<std::pair<const char *, const char *>> people) {
        ChatRoomState state = ChatRoomState::forRoom(QStringLiteral("r1"));
        for (const auto &[id, name] : people)
            state.typingUsers.insert(QString::fromLatin1(id), QString::fromUtf8(name));
        return state;
    };
    struct Case
    {
        const char *name;
        ChatRoomState state;
        bool oneToOne;
        std::optional<ChatTextKey> text;
    };
    const Case cases[] = {
        {"nobody", typing({}), false, std::nullopt},
        {"nobody, direct", typing({}), true, std::nullopt},
        {"direct names nobody", typing({{"a", "Ali"}, {"b", "Bita"}}), true,
         ChatTextKey{"chat.typing_direct"}},
        {"one in a group", typing({{"a", "Ali"}}), false,
         ChatTextKey{"chat.typing_single", {isolated("Ali")}}},
        {"three", typing({{"a", "Ali"}, {"b", "Bita"}, {"c", "Cyrus"}}), false,
         ChatTextKey{"chat.typing_multiple", {threeNames}}},
        {"five list the first three",
         typing({{"a", "Ali"}, {"b", "Bita"}, {"c", "Cyrus"}, {"d", "Dara"}, {"e", "Elham"}}),
         false, ChatTextKey{"chat.typing_multiple", {threeNames}}},
    };
    for (const Case &row : cases)
        EXPECT_EQ(chatTypingTextKey(row.state, row.oneToOne), row.text) << row.name;
    EXPECT_EQ(chatTypingText(typing({{"a", "Ali"}}), false, translations()),
              tr("chat.typing_single"));
}

// A member's name shown inside the program's words, in the typing line and the reply bar:
// a direction override cannot turn the words around it, and a name of any length takes at most
// its first 64 characters.
TEST(ChatRoomTexts, NamesInTheTypingLineAndTheReplyBarAreIsolatedAndCut)
{
    struct Case
    {
        const char *name;
        QString given;
        QString shown;
    };
    const QString longName = QString(5000, QLatin1Char('x'));
    const Case cases[] = {
        {"override", QStringLiteral("\u202Egpj.exe"), isolated("[U+202E]gpj.exe")},
        {"long", longName,
         QChar(0x2068) + QString(kShownNameChars, QLatin1Char('x')) + QChar(0x2026) +
             QChar(0x2069)},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        ChatRoomState state = ChatRoomState::forRoom(QStringLiteral("r1"));
        state.typingUsers.insert(QStringLiteral("a"), row.given);
        const std::optional<ChatTextKey> typing = chatTypingTextKey(state, false);
        ASSERT_TRUE(typing);
        EXPECT_EQ(typing->args, QStringList{row.shown});

        const QVariantMap reply = ChatThreadLooks().replyPreview(
            {{QStringLiteral("id"), QStringLiteral("m1")},
             {QStringLiteral("body"), QStringLiteral("hi")},
             {QStringLiteral("sender"), QVariantMap{{QStringLiteral("id"), QStringLiteral("u2")},
                                                    {QStringLiteral("display_name"), row.given}}}});
        EXPECT_EQ(reply.value(QStringLiteral("senderName")).toString(), row.shown);
    }
}

TEST(ChatRoomTexts, DirectPeerOnlyOutsideProjects)
{
    using Type = ChatRoomTypeModel;
    struct Case
    {
        const char *name;
        Type type;
        std::optional<QString> projectId;
        std::optional<ChatUserModel> peer;
        std::optional<QString> dmPeerId;
        std::optional<QString> result;
    };
    const Case cases[] = {
        {"direct with peer", Type::direct, std::nullopt, person(" u2 ", "S"), "u9", "u2"},
        {"convo without peer", Type::convo, std::nullopt, std::nullopt, " u9 ", "u9"},
        {"blank peer id falls back", Type::direct, QString(), person("  ", "S"), "u9", "u9"},
        {"all blank", Type::direct, std::nullopt, std::nullopt, "  ", std::nullopt},
        {"direct inside a project", Type::direct, "p1", person("u2", "S"), "u9", std::nullopt},
        {"group", Type::group, std::nullopt, person("u2", "S"), "u9", std::nullopt},
    };
    for (const Case &row : cases) {
        ChatRoomModel r = room(row.type, {}, row.peer);
        r.projectId = row.projectId;
        r.dmPeerId = row.dmPeerId;
        EXPECT_EQ(r.directPeerId(), row.result) << row.name;
    }
}

} // namespace
} // namespace vesk::test
