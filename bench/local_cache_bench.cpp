// Reading and writing a 1 MB JSON cache file through LocalCacheService, against a bare QFile
// read plus QJsonDocument parse of the same file. The service's reads go through cacheFile
// (expiry check and age renewal) and its writes are atomic replacements; a resource read
// always comes from disk here because the memory copy is dropped before each iteration.
#include "core/storage/local_cache_service.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// About 1 MB of records shaped like a cached message list.
QJsonObject makeDocument()
{
    QJsonArray items;
    int i = 0;
    QJsonObject root;
    // The size is checked between batches of 200 records, so the document ends at or just over 1
    // MB, by less than one batch. The counter i runs on across batches, which keeps the ids
    // unique.
    while (QJsonDocument(QJsonObject{{"items", items}}).toJson(QJsonDocument::Compact).size() <
           1024 * 1024) {
        for (int j = 0; j < 200; ++j, ++i)
            items.append(QJsonObject{{"id", QString::number(i)},
                                     {"room_id", "room-42"},
                                     {"text", QString("پیام شماره %1 with some latin text").arg(i)},
                                     {"created_at", "2024-05-01T10:20:30.123456Z"},
                                     {"is_read", i % 2 == 0},
                                     {"reactions", QJsonArray{"👍", "🎉"}}});
    }
    root.insert("items", items);
    return root;
}

struct Fixture
{
    Fixture()
    {
        // HOME points at the temporary folder before the first call on the cache. Since home is
        // the first member, it is destroyed last, and the folder is removed only after the cache
        // is gone.
        qputenv("HOME", home.path().toUtf8());
        document = makeDocument();
        cache.saveResource("bench", document);
        // The save has to come first: the path is dereferenced without a check and the size is
        // read from the file on disk.
        path = *cache.cacheFile("resources_bench.json");
        bytes = QFile(path).size();
    }
    QTemporaryDir home;
    vesk::LocalCacheService cache{nullptr};
    QJsonObject document;
    QString path;
    qint64 bytes = 0;
};

Fixture &fixture()
{
    // Built on the first call, which comes from a benchmark before its timed loop, so the setup is
    // not measured. All the benchmarks then share the one instance.
    static Fixture f;
    return f;
}

void BM_BareQFileReadAndParse(benchmark::State &state)
{
    auto &f = fixture();
    for (auto _ : state) {
        QFile file(f.path);
        file.open(QIODevice::ReadOnly);
        auto doc = QJsonDocument::fromJson(file.readAll());
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(state.iterations() * f.bytes);
}

void BM_LocalCacheLoadResource(benchmark::State &state)
{
    auto &f = fixture();
    for (auto _ : state) {
        // Dropping the memory copy is kept out of the timing, so only the load counts.
        state.PauseTiming();
        f.cache.clear();
        state.ResumeTiming();
        auto object = f.cache.loadResource("bench");
        benchmark::DoNotOptimize(object);
    }
    state.SetBytesProcessed(state.iterations() * f.bytes);
}

void BM_BareQFileWrite(benchmark::State &state)
{
    auto &f = fixture();
    // A separate file keeps this benchmark from truncating the one the read benchmarks use.
    const QString path = f.path + ".bare";
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        // Serializing happens inside the loop, so its cost is part of the bare write figure.
        file.write(QJsonDocument(f.document).toJson(QJsonDocument::Compact));
    }
    state.SetBytesProcessed(state.iterations() * f.bytes);
}

void BM_LocalCacheSaveResource(benchmark::State &state)
{
    auto &f = fixture();
    for (auto _ : state)
        f.cache.saveResource("bench", f.document);
    // The rate is based on the cache file's size measured at setup, as in the other benchmarks, so
    // the throughputs share one scale.
    state.SetBytesProcessed(state.iterations() * f.bytes);
}

} // namespace

// Five repetitions run, and only their aggregates, such as mean and median, are reported.
BENCHMARK(BM_BareQFileReadAndParse)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LocalCacheLoadResource)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BareQFileWrite)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LocalCacheSaveResource)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
