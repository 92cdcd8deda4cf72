// The conversation's list model kept in step with the published messages: what each kind of
// publish tells the view (nothing, one row's changed roles, rows inserted, removed or moved, a
// reset), and what the page asks of it about runs and floating avatars.

#include "ai/screens/messages/ai_message_list_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <ostream>

// Failures show the texts.
static void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace vesk::test {
namespace {

// A message written as "<u|a><id>[*][:content]": a prompt or an answer, "*" while it streams.
AiMessage message(const char *spec)
{
    const QString text = QString::fromUtf8(spec);
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    QString head = colon < 0 ? text : text.left(colon);
    AiMessage m;
    m.role = head.startsWith(QLatin1Char('u')) ? AiMessageRoleModel::user
                                               : AiMessageRoleModel::assistant;
    m.isStreaming = head.endsWith(QLatin1Char('*'));
    if (m.isStreaming)
        head.chop(1);
    m.id = head;
    // Each message gets texts of its own, so that an unchanged one is equal but not shared.
    m.content = colon < 0 ? QString() : QString(text.mid(colon + 1)).append(QString());
    return m;
}

QList<AiMessage> messages(std::initializer_list<const char *> specs)
{
    QList<AiMessage> out;
    for (const char *spec : specs)
        out.append(message(spec));
    return out;
}

// What the model tells its views, one line per signal: "insert 0-1", "remove 2-2",
// "move 3>0", "change 1 content,isStreaming" (the roles by their QML names), "reset".
class Recorder
{
public:
    explicit Recorder(AiMessageListModel &model)
    {
        const QHash<int, QByteArray> names = model.roleNames();
        QObject::connect(&model, &QAbstractItemModel::modelReset, &context,
                         [this] { events.append(QStringLiteral("reset")); });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &context,
                         [this](const QModelIndex &, int first, int last) {
                             events.append(QStringLiteral("insert %1-%2").arg(first).arg(last));
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &context,
                         [this](const QModelIndex &, int first, int last) {
                             events.append(QStringLiteral("remove %1-%2").arg(first).arg(last));
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved, &context,
                         [this](const QModelIndex &, int first, int, const QModelIndex &, int to) {
                             events.append(QStringLiteral("move %1>%2").arg(first).arg(to));
                         });
        QObject::connect(
            &model, &QAbstractItemModel::dataChanged, &context,
            [this, names](const QModelIndex &from, const QModelIndex &to, const QList<int> &roles) {
                QStringList shown;
                for (int role : roles)
                    shown.append(QString::fromLatin1(names.value(role)));
                const QString rows = from.row() == to.row()
                                         ? QString::number(from.row())
                                         : QStringLiteral("%1-%2").arg(from.row()).arg(to.row());
                events.append(
                    QStringLiteral("change %1 %2").arg(rows, shown.join(QLatin1Char(','))));
            });
    }

    QStringList events;

private:
    QObject context;
};

QVariant role(const AiMessageListModel &model, int row, AiMessageListModel::Role r)
{
    return model.data(model.index(row), r);
}

AiMessageTexts *texts(const AiMessageListModel &model, int row)
{
    return role(model, row, AiMessageListModel::TextsRole).value<AiMessageTexts *>();
}

TEST(AiMessageListModel, EachPublishTellsTheViewOnlyWhatChanged)
{
    const struct
    {
        const char *name;
        const char *conversationBefore;
        QList<AiMessage> before;
        const char *conversationAfter;
        QList<AiMessage> after;
        QStringList events;
        // The outline the page reads beside the rows changed.
        bool outline;
    } cases[] = {
        // clang-format off
        {"a streamed token changes the answer's text and nothing else",
         "c1", messages({"u1:hi", "a1*:Hel"}),
         "c1", messages({"u1:hi", "a1*:Hello"}),
         {"change 1 content"}, false},
        {"the end of the stream",
         "c1", messages({"u1:hi", "a1*:Hello"}),
         "c1", messages({"u1:hi", "a1:Hello"}),
         {"change 1 isStreaming"}, false},
        {"a publish that leaves the messages as they were says nothing",
         "c1", messages({"u1:hi", "a1:Hello"}),
         "c1", messages({"u1:hi", "a1:Hello"}),
         {}, false},
        // The page keeps the message being read in place as rows go in above it.
        {"an older page goes in above; the old first prompt joins the page's last run",
         "c1", messages({"u3:c", "a3:d"}),
         "c1", messages({"u1:a", "a1:b", "u2:x", "u3:c", "a3:d"}),
         {"insert 0-2", "change 3 groupedWithPrevious"}, true},
        {"a prompt and its answer's placeholder at the end",
         "c1", messages({"u1:q", "a1:a"}),
         "c1", messages({"u1:q", "a1:a", "u2:r", "a2*"}),
         {"insert 2-3", "change 1 isLast"}, true},
        {"the server's ids for the prompt and the answer keep their rows",
         "c9", messages({"umsg_1_user:hi", "amsg_1_assistant*:Hel"}),
         "c9", messages({"u17:hi", "a18:Hello"}),
         {"change 0 messageId", "change 1 messageId,content,isStreaming"}, true},
        {"the draft taking the server's conversation id changes nothing",
         "new", messages({"umsg_1_user:hi", "amsg_1_assistant*:Hel"}),
         "c9", messages({"umsg_1_user:hi", "amsg_1_assistant*:Hel"}),
         {}, false},
        {"a regenerated answer takes the old answer's row",
         "c1", messages({"u1:q", "a1:old"}),
         "c1", messages({"u1:q", "a2*"}),
         {"change 1 messageId,content,isStreaming"}, true},
        {"a placeholder that never got a word goes",
         "c1", messages({"u1:q", "a1:a", "u2:r", "a2*"}),
         "c1", messages({"u1:q", "a1:a", "u2:r"}),
         {"remove 3-3", "change 2 isLast"}, true},
        {"a deleted prompt between two answers makes them one run",
         "c1", messages({"a0:x", "u1:q", "a1:y"}),
         "c1", messages({"a0:x", "a1:y"}),
         {"remove 1-1", "change 0 endsRun", "change 1 groupedWithPrevious"}, true},
        {"a prompt in place of an answer is not the answer's row",
         "c1", messages({"u1:q", "a1:y"}),
         "c1", messages({"u1:q", "u2:r"}),
         {"remove 1-1", "insert 1-1", "change 0 endsRun"}, true},
        {"messages that changed places move",
         "c1", messages({"u1:q", "a1:a", "u2:r", "a2:b"}),
         "c1", messages({"u2:r", "a2:b", "u1:q", "a1:a"}),
         {"move 2>0", "move 3>1", "change 1 isLast", "change 3 isLast"}, true},
        {"another conversation starts anew",
         "c1", messages({"u1:q", "a1:a"}),
         "c2", messages({"u5:s", "a5:t"}),
         {"reset"}, true},
        {"a conversation closed",
         "c1", messages({"u1:q", "a1:a"}),
         "", {},
         {"remove 0-1"}, true},
        // clang-format on
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        AiMessageListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.setMessages(QString::fromUtf8(c.conversationBefore), c.before);
        const int revision = model.outlineRevision();
        QList<AiMessageTexts *> holders;
        for (int i = 0; i < model.rowCount(); ++i)
            holders.append(texts(model, i));
        Recorder recorder(model);
        model.setMessages(QString::fromUtf8(c.conversationAfter), c.after);
        EXPECT_EQ(recorder.events, c.events);
        EXPECT_EQ(model.outlineRevision() != revision, c.outline);
        // Whatever the view was told, the rows are the new list's, each found by its id, with
        // its texts in the row's holder.
        ASSERT_EQ(model.rowCount(), c.after.size());
        const bool rowsStayed = std::none_of(
            recorder.events.cbegin(), recorder.events.cend(),
            [](const QString &event) { return !event.startsWith(QStringLiteral("change")); });
        for (int i = 0; i < c.after.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(model.idAt(i), c.after.at(i).id);
            EXPECT_EQ(model.indexOf(c.after.at(i).id), i);
            EXPECT_EQ(role(model, i, AiMessageListModel::ContentRole).toString(),
                      c.after.at(i).content);
            EXPECT_EQ(role(model, i, AiMessageListModel::IsStreamingRole).toBool(),
                      c.after.at(i).isStreaming);
            ASSERT_TRUE(texts(model, i));
            EXPECT_EQ(texts(model, i)->content(), c.after.at(i).content);
            // A row that stays keeps its holder, so its bubble keeps reading the same one.
            if (rowsStayed) {
                EXPECT_EQ(texts(model, i), holders.at(i));
            }
        }
    }
}

TEST(AiMessageListModel, AReactionOrAThoughtChangesItsRoleOnly)
{
    AiMessageListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QList<AiMessage> shown = messages({"u1:q", "a1:a"});
    model.setMessages(QStringLiteral("c1"), shown);
    const int revision = model.outlineRevision();
    Recorder recorder(model);

    shown[1].isLiked = true;
    model.setMessages(QStringLiteral("c1"), shown);
    shown[1].thought = QStringLiteral("because");
    model.setMessages(QStringLiteral("c1"), shown);
    // A dislike taken back reads as none, as it did before.
    shown[1].isDisliked = false;
    model.setMessages(QStringLiteral("c1"), shown);
    EXPECT_EQ(recorder.events, QStringList({"change 1 isLiked", "change 1 thought"}));
    EXPECT_EQ(model.outlineRevision(), revision);
    EXPECT_TRUE(role(model, 1, AiMessageListModel::IsLikedRole).toBool());
    EXPECT_EQ(role(model, 1, AiMessageListModel::ThoughtRole).toString(), "because");
    EXPECT_EQ(texts(model, 1)->thought(), "because");

    // The model's name is part of what the page reads outside the rows.
    shown[1].modelName = QStringLiteral("GPT-4o");
    model.setMessages(QStringLiteral("c1"), shown);
    EXPECT_NE(model.outlineRevision(), revision);
    EXPECT_EQ(model.outlineAt(1).value("modelName").toString(), "GPT-4o");
}

// The bubble follows its row's holder: each token tells it the content changed, and only the
// first one that there is a content at all.
TEST(AiMessageListModel, StreamedTokensReachTheRowsHolder)
{
    AiMessageListModel model;
    model.setMessages(QStringLiteral("c1"), messages({"u1:q", "a1*"}));
    AiMessageTexts *answer = texts(model, 1);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->hasContent());
    QSignalSpy content(answer, &AiMessageTexts::contentChanged);
    QSignalSpy hasContent(answer, &AiMessageTexts::hasContentChanged);
    QSignalSpy thought(answer, &AiMessageTexts::thoughtChanged);

    model.setMessages(QStringLiteral("c1"), messages({"u1:q", "a1*:He"}));
    model.setMessages(QStringLiteral("c1"), messages({"u1:q", "a1*:Hel"}));
    model.setMessages(QStringLiteral("c1"), messages({"u1:q", "a1:Hel"}));
    EXPECT_EQ(content.count(), 2);
    EXPECT_EQ(hasContent.count(), 1);
    EXPECT_EQ(thought.count(), 0);
    EXPECT_EQ(answer->content(), "Hel");
    EXPECT_EQ(texts(model, 1), answer);
}

// Prompts u1 u2, answers a1 a2 (a2 failed without text), prompt u3, a3 streaming without text
// yet.
TEST(AiMessageListModel, RunsAndTheMessagesWhoseAvatarsFloat)
{
    AiMessageListModel model;
    model.setMessages(QStringLiteral("c1"),
                      messages({"u1:a", "u2:b", "a1:c", "a2", "u3:d", "a3*"}));

    EXPECT_EQ(model.runStart(1), 0);
    EXPECT_EQ(model.runEnd(0), 1);
    EXPECT_EQ(model.runStart(3), 2);
    EXPECT_EQ(model.runEnd(2), 3);
    EXPECT_EQ(model.runStart(5), 5);
    EXPECT_EQ(model.runEnd(5), 5);
    EXPECT_EQ(model.runStart(6), -1);

    EXPECT_EQ(model.latestId(true, true), "u3");
    // A streaming answer counts as one with text.
    EXPECT_EQ(model.latestId(false, true), "a3");
    EXPECT_EQ(model.latestId(false, false), "a3");

    const struct
    {
        const char *name;
        bool user;
        int lastRowAbove;
        const char *floating;
    } cases[] = {
        {"the lowest answer with text above the bottom names its run's end", false, 3, "a2"},
        {"a run end without text still floats its run's avatar", false, 2, "a2"},
        {"the lowest prompt above the bottom", true, 3, "u2"},
        {"everything above: the newest of each side", true, 5, "u3"},
        {"everything above: the streaming answer", false, 5, "a3"},
        {"nothing above: the newest run end with text", true, -1, "u3"},
        {"nothing above, answers: the streaming one", false, -1, "a3"},
        {"past the last row counts as the last row", true, 40, "u3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(model.floatingId(c.user, c.lastRowAbove), QString::fromUtf8(c.floating));
    }

    // While the reader is away from the end, the scroll's choice holds as long as it is there.
    EXPECT_EQ(model.shownFloatingId(true, "u1", true), "u1");
    EXPECT_EQ(model.shownFloatingId(true, "u1", false), "u3");
    EXPECT_EQ(model.shownFloatingId(true, "gone", true), "u3");
    EXPECT_EQ(model.shownFloatingId(false, "", true), "a3");

    // An empty conversation floats nothing.
    model.setMessages(QStringLiteral("c1"), {});
    EXPECT_EQ(model.floatingId(true, 0), QString());
    EXPECT_EQ(model.latestId(false, false), QString());
    EXPECT_TRUE(model.outlineAt(0).isEmpty());
}

} // namespace
} // namespace vesk::test
