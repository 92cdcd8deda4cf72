// The AI cache's writes and reads of conversation files: written once a conversation rests,
// read off the GUI thread for the history's previews.

#include "ai/data/ai_cache_service.h"
#include "core/logging/app_logger.h"
#include "core/storage/local_cache_service.h"
#include "support/run_task.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

class AiCacheWritesTest : public ::testing::Test
{
protected:
    QString file(const QString &name) const { return QDir(*cache.cacheDirectory()).filePath(name); }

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
    EXPECT_EQ(test::runTask(AiCacheService{cache}.loadCachedConversation(c.id))->title, QStringLiteral("30"));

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
    QCoro::Task<QHash<QString, QString>> reading =
        reader.newestTexts({QStringLiteral("disk"), QStringLiteral(" held "),
                            QStringLiteral("empty"), QStringLiteral("missing")});
    EXPECT_FALSE(reading.isReady()) << "the files were read on the GUI thread";
    const QHash<QString, QString> texts = test::runTask(std::move(reading));
    EXPECT_EQ(texts,
              (QHash<QString, QString>{{QStringLiteral("disk"), QStringLiteral("from the file")},
                                       {QStringLiteral("held"), QStringLiteral("from memory")}}));
}

} // namespace
