// Reading a cached room of 10,000 messages from disk into records: the file a room's newest
// messages are kept in, read by ChatCacheService into ChatMessageModel values the way a room
// opens (memory empty, so every iteration reads and decodes the whole file). The messages are
// the stand-in's own, with senders, replies, reactions and attachments.
#include "chat/data/chat_cache_service.h"
#include "core/logging/app_logger.h"
#include "core/storage/local_cache_service.h"
#include "devserver/chat_store.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kMessages = 10000;

struct Fixture
{
    Fixture()
    {
        qputenv("HOME", home.path().toUtf8());
        vesk::dev::ChatStore store = vesk::dev::ChatStore::demo();
        room = QString::fromLatin1(vesk::dev::ChatStore::kGroupRoomId);
        store.generateMessages(room, kMessages - int(store.messages.value(room).size()));
        QList<vesk::ChatMessageModel> messages;
        for (const QJsonObject &message : store.messages.value(room))
            messages.append(vesk::ChatMessageModel::fromJson(message));
        chat.saveMessages(room, messages);
        bytes = QFile(*cache.cacheFile(vesk::ChatCacheService::chatMessagesCacheName(room))).size();
    }
    QTemporaryDir home;
    std::shared_ptr<vesk::AppLogger> logger = vesk::AppLogger::create();
    vesk::LocalCacheService cache{logger};
    vesk::ChatCacheService chat{cache, logger};
    QString room;
    qint64 bytes = 0;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// The floor: reading and parsing the same file, without making records.
void BM_BareReadAndParse(benchmark::State &state)
{
    auto &f = fixture();
    const QString path = *f.cache.cacheFile(vesk::ChatCacheService::chatMessagesCacheName(f.room));
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        auto document = QJsonDocument::fromJson(file.readAll());
        benchmark::DoNotOptimize(document);
    }
}

void BM_ChatCacheLoadTenThousandMessages(benchmark::State &state)
{
    auto &f = fixture();
    std::optional<QList<vesk::ChatMessageModel>> messages;
    for (auto _ : state) {
        // Dropping the previous round's records is not part of reading.
        state.PauseTiming();
        messages.reset();
        f.chat.clear();
        state.ResumeTiming();
        messages = f.chat.loadMessages(f.room);
        if (!messages || messages->size() != kMessages)
            state.SkipWithError("the cached room was not read whole");
        benchmark::DoNotOptimize(messages);
    }
    state.SetBytesProcessed(state.iterations() * f.bytes);
    state.counters["file_MB"] = double(f.bytes) / (1024.0 * 1024.0);
}

} // namespace

BENCHMARK(BM_BareReadAndParse)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ChatCacheLoadTenThousandMessages)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
