// The AI cache's writes and reads of conversation files: written once a conversation rests,
// read off the GUI thread for the history's previews and for the conversation itself.

#include "ai/data/ai_cache_service.h"
#include "core/app/liveness.h"
#include "core/logging/app_logger.h"
#include "core/storage/local_cache_service.h"
#include "support/held_pool.h"
#include "support/run_task.h"
#include "support/temp_home.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

class AiCacheWritesTest : public ::testing::Test
{
protected:
    QString file(const QString &name) const { return QDir(*cache.cacheDirectory()).filePath(name); }

    // Three messages with a picture each: a file of about 2 MB once the pictures are base64.
    static AiConversation pictured(const QString &title = QStringLiteral("pictures"))
    {
        AiConversation c;
        c.id = QStringLiteral("pictured");
        c.title = title;
        for (int i = 0; i < 3; ++i) {
            AiPromptAttachment picture;
            picture.id = QStringLiteral("p%1").arg(i);
            picture.name = QStringLiteral("p%1.png").arg(i);
            picture.type = QStringLiteral("image");
            picture.bytes = QByteArray(512 * 1024, char('a' + i));
            AiMessage m;
            m.id = QStringLiteral("m%1").arg(i);
            m.content = QStringLiteral("look %1").arg(i);
            m.attachments = {picture};
            c.messages.append(m);
        }
        return c;
    }

    // Leaves the conversation's file as a later start finds it: written, nothing pending.
    void writeToDisk(const AiConversation &c)
    {
        ai.cacheConversation(c);
        ai.flushConversations();
        ASSERT_TRUE(cache.waitForPendingWork(QDeadlineTimer(10000)));
    }

    test::TempHome home;
    LocalCacheService cache{AppLogger::create()};
    AiCacheService ai{cache};
};

// A conversation changes with every send, streamed answer and refetch: memory follows each
// change, its file is written once it rests, with the last of them; nothing waiting is lost
// when the service goes.
TEST_F(AiCacheWritesTest, AConversationIsWrittenOnceItRests)
{
    AiConversation c;
    c.id = QStringLiteral("streaming");
    const QString path = file(AiCacheService::conversationFileName(c.id));
    for (int i = 1; i <= 30; ++i) {
        c.title = QString::number(i);
        ai.cacheConversation(c);
    }
    EXPECT_FALSE(QFile::exists(path)) << "written on every change";
    EXPECT_EQ(test::runTask(ai.loadCachedConversation(c.id))->title, QStringLiteral("30"));
    ASSERT_TRUE(test::waitUntil([&] { return QFile::exists(path); }));
    EXPECT_EQ(test::runTask(AiCacheService{cache}.loadCachedConversation(c.id))->title,
              QStringLiteral("30"));

    // Removed while its write waits: no file comes back.
    c.id = QStringLiteral("removed");
    ai.cacheConversation(c);
    ai.removeConversation(c.id);
    {
        AiCacheService going{cache};
        AiConversation pending;
        pending.id = QStringLiteral("pending");
        going.cacheConversation(pending);
    }
    ASSERT_TRUE(cache.waitForPendingWork(QDeadlineTimer(10000)));
    EXPECT_TRUE(
        QFile::exists(file(AiCacheService::conversationFileName(QStringLiteral("pending")))));
    ai.flushConversations();
    ASSERT_TRUE(cache.waitForPendingWork(QDeadlineTimer(10000)));
    EXPECT_FALSE(
        QFile::exists(file(AiCacheService::conversationFileName(QStringLiteral("removed")))));
}

// A clean-up that deleted an expired file empties memory, but the user is the same: a
// conversation still waiting for its write is written. A sign-out's emptying drops it.
TEST_F(AiCacheWritesTest, ACleanUpWritesWhatWaitsWhereASignOutDropsIt)
{
    struct Case
    {
        const char *name;
        std::function<void()> empty;
        bool written;
    };
    const Case cases[] = {
        {"clean-up", [this] { cache.cleanup(); }, true},
        {"sign-out", [this] { cache.clear(); }, false},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        AiConversation c;
        c.id = QString::fromLatin1(row.name);
        const QString path = file(AiCacheService::conversationFileName(c.id));
        QFile expired(file(QStringLiteral("resources_old.json")));
        ASSERT_TRUE(expired.open(QIODevice::WriteOnly));
        ASSERT_TRUE(expired.setFileTime(QDateTime::currentDateTimeUtc().addDays(-30),
                                        QFileDevice::FileModificationTime));
        expired.close();
        ai.cacheConversation(c);
        row.empty();
        ASSERT_TRUE(cache.waitForPendingWork(QDeadlineTimer(10000)));
        EXPECT_EQ(QFile::exists(path), row.written);
        // Memory went either way: a later flush has nothing left to write.
        QFile::remove(path);
        ai.flushConversations();
        ASSERT_TRUE(cache.waitForPendingWork(QDeadlineTimer(10000)));
        EXPECT_FALSE(QFile::exists(path));
    }
}

// The newest texts of history rows come from memory, else from the files, read on the file pool.
TEST_F(AiCacheWritesTest, NewestTextsAreReadOffTheGuiThread)
{
    AiMessage text;
    text.id = QStringLiteral("m1");
    text.content = QStringLiteral("from the file");
    AiMessage blank = text;
    blank.id = QStringLiteral("m2");
    blank.content = QStringLiteral("  ");
    AiConversation onDisk;
    onDisk.id = QStringLiteral("disk");
    onDisk.messages = {text, blank};
    ai.cacheConversation(onDisk);
    AiConversation empty;
    empty.id = QStringLiteral("empty");
    empty.messages = {blank};
    ai.cacheConversation(empty);
    ai.flushConversations();
    // The files as a later start finds them: written.
    ASSERT_TRUE(cache.waitForPendingWork(QDeadlineTimer(10000)));

    AiCacheService reader{cache};
    AiConversation held;
    held.id = QStringLiteral("held");
    text.content = QStringLiteral("from memory");
    held.messages = {text};
    reader.cacheConversation(held);
    std::optional<QCoro::Task<QHash<QString, QString>>> reading;
    {
        // Held, so that a quick pool cannot have finished before the task is looked at.
        test::HeldPool holding;
        reading.emplace(reader.newestTexts({QStringLiteral("disk"), QStringLiteral(" held "),
                                            QStringLiteral("empty"), QStringLiteral("missing")}));
        EXPECT_FALSE(reading->isReady()) << "the files were read on the GUI thread";
    }
    const QHash<QString, QString> texts = test::runTask(std::move(*reading));
    EXPECT_EQ(texts,
              (QHash<QString, QString>{{QStringLiteral("disk"), QStringLiteral("from the file")},
                                       {QStringLiteral("held"), QStringLiteral("from memory")}}));
}

// A fresh service reads a large conversation file, or the write of it still on its way, on the
// file pool (a read on the GUI thread fails the test), and holds it afterwards.
TEST_F(AiCacheWritesTest, AConversationIsFirstReadOffTheGuiThreadThenHeld)
{
    const AiConversation c = pictured();
    for (const bool written : {false, true}) {
        SCOPED_TRACE(written ? "on the disk" : "its write on its way");
        if (written)
            writeToDisk(c);
        else
            AiCacheService{cache}.cacheConversation(c);
        AiCacheService fresh{cache};
        // The file pool waits, so that a read made before the answer is due shows.
        test::HeldPool held;
        QCoro::Task<std::optional<AiConversation>> reading = fresh.loadCachedConversation(c.id);
        EXPECT_FALSE(reading.isReady()) << "read on the GUI thread";
        held.release();
        const std::optional<AiConversation> read = test::runTask(std::move(reading));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->title, c.title);
        ASSERT_EQ(read->messages.size(), 3);
        EXPECT_EQ(read->messages.at(2).content, QStringLiteral("look 2"));
        ASSERT_EQ(read->messages.at(2).attachments.size(), 1);
        EXPECT_EQ(read->messages.at(2).attachments.at(0).bytes,
                  c.messages.at(2).attachments.at(0).bytes);
        EXPECT_TRUE(fresh.loadCachedConversation(c.id).isReady()) << "not held after the read";
        ASSERT_TRUE(cache.waitForPendingWork(QDeadlineTimer(10000)));
    }
}

// What happens to the conversation while its file is read wins over the late read: a removed
// one (or one of a cache given up) is not brought back, a newer copy is not overwritten, and a
// service gone meanwhile says so to the caller instead of touching what it held.
TEST_F(AiCacheWritesTest, TheLateReadOfAConversationLosesToWhatHappenedMeanwhile)
{
    const QString path = file(AiCacheService::conversationFileName(QStringLiteral("pictured")));
    const struct
    {
        const char *meanwhile;
        std::function<void(AiCacheService &)> happen;
        // The title the late read answers, then that of a later read and whether that one is
        // answered at once (from memory, or nothing without a file); none when nothing is.
        std::optional<QString> answer;
        std::optional<QString> later;
        bool laterAtOnce;
        bool fileStays;
        // Its file is not yet written: the late read has the bytes even after the removal.
        bool writeOnItsWay = false;
    } cases[] = {
        {"cached again", [](AiCacheService &s) { s.cacheConversation(pictured("newer")); },
         QStringLiteral("newer"), QStringLiteral("newer"), true, true},
        {"cache cleared", [this](AiCacheService &) { cache.clear(); }, std::nullopt,
         QStringLiteral("pictures"), false, true},
        {"removed", [](AiCacheService &s) { s.removeConversation(QStringLiteral(" pictured ")); },
         std::nullopt, std::nullopt, true, false},
        {"removed before written",
         [](AiCacheService &s) { s.removeConversation(QStringLiteral("pictured")); }, std::nullopt,
         std::nullopt, true, false, true},
    };
    const auto titleOf = [](const std::optional<AiConversation> &c) {
        return c ? std::optional(c->title) : std::nullopt;
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.meanwhile);
        if (each.writeOnItsWay)
            AiCacheService{cache}.cacheConversation(pictured());
        else
            writeToDisk(pictured());
        AiCacheService fresh{cache};
        test::HeldPool held;
        QCoro::Task<std::optional<AiConversation>> reading =
            fresh.loadCachedConversation(QStringLiteral("pictured"));
        ASSERT_FALSE(reading.isReady());
        each.happen(fresh);
        held.release();
        EXPECT_EQ(titleOf(test::runTask(std::move(reading))), each.answer);

        test::HeldPool holding;
        QCoro::Task<std::optional<AiConversation>> again =
            fresh.loadCachedConversation(QStringLiteral("pictured"));
        EXPECT_EQ(again.isReady(), each.laterAtOnce) << "the late read was kept, or not held";
        holding.release();
        EXPECT_EQ(titleOf(test::runTask(std::move(again))), each.later);
        fresh.flushConversations();
        ASSERT_TRUE(cache.waitForPendingWork(QDeadlineTimer(10000)));
        EXPECT_EQ(QFile::exists(path), each.fileStays);
    }

    writeToDisk(pictured());
    auto going = std::make_unique<AiCacheService>(cache);
    test::HeldPool held;
    QCoro::Task<std::optional<AiConversation>> reading =
        going->loadCachedConversation(QStringLiteral("pictured"));
    going.reset();
    held.release();
    EXPECT_THROW(test::runTask(std::move(reading)), ObjectGone);
}

} // namespace
