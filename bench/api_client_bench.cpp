// Requests per second through the shared client's full chain (release gate, authorisation,
// content type, connectivity, error mapping, request logger) against the in-process stand-in
// backend, side by side with a bare QNetworkAccessManager sending the same GET. Both run on
// the one event loop that also serves the stand-in, as in the tests. Log printing is off, so
// that the terminal's speed is not measured.
#include "core/i18n/translation_service.h"
#include "core/logging/app_logger.h"
#include "core/network/api_client.h"
#include "core/network/connectivity_service.h"
#include "core/network/release_gate.h"
#include "devserver/dev_server.h"

#include <QApplication>
#include <QCoro/QCoroNetworkReply>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <benchmark/benchmark.h>

namespace {

// One set of objects serves both benchmarks. The client and the connectivity service are made in
// the constructor's body because they need the server's address.
struct Fixture
{
    Fixture()
    {
        qputenv("VESK_TEST_MODE", "1");
        vesk::LogFacility::instance().setPrinting(false);
        server.listenLocal(0);
        gate.approve();
        connectivity =
            std::make_unique<vesk::ConnectivityService>(QUrl(server.baseAddress()), logger);
        client = std::make_unique<vesk::ApiClient>(vesk::apiBaseUrlFor(server.baseAddress()), gate,
                                                   *connectivity, translations, logger);
        vesk::AuthActions actions;
        actions.readAccessToken = []() -> QCoro::Task<std::optional<QString>> {
            co_return std::optional<QString>(QStringLiteral("bench-token"));
        };
        actions.readRefreshToken = []() -> QCoro::Task<std::optional<QString>> {
            co_return std::nullopt;
        };
        actions.saveTokens = [](QString, std::optional<QString>) -> QCoro::Task<> { co_return; };
        actions.onSessionExpired = [] {};
        client->configureAuth(actions);
        // The same endpoint that the client reaches with its relative path, so both benchmarks ask
        // the server for the same thing.
        address = QUrl(vesk::apiBaseUrlFor(server.baseAddress()) + QStringLiteral("health/"));
    }

    std::shared_ptr<vesk::AppLogger> logger = vesk::AppLogger::create();
    vesk::TranslationService translations;
    vesk::dev::DevServer server;
    vesk::ReleaseGate gate;
    // Declared before the client, which is given a reference to it, and therefore destroyed after
    // it.
    std::unique_ptr<vesk::ConnectivityService> connectivity;
    std::unique_ptr<vesk::ApiClient> client;
    QNetworkAccessManager bare;
    QUrl address;
};

// Built on the first call, from inside a benchmark, when main has already created the application
// object. A global would be built before that.
Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Sends `batch` requests at once and runs the event loop until all have answered.
template <typename Send> void runBatch(int batch, Send send)
{
    QEventLoop loop;
    int pending = batch;
    // Holds references to the locals of runBatch, which must therefore not return before the last
    // request has answered.
    auto one = [&]() -> QCoro::Task<> {
        co_await send();
        if (--pending == 0)
            loop.quit();
    };
    // A QCoro task runs at once up to its first suspension, so the whole batch is under way before
    // the loop starts.
    std::vector<QCoro::Task<>> running;
    for (int i = 0; i < batch; ++i)
        running.push_back(one());
    // If every request finished without suspending, quit was called before the loop ran and had no
    // effect; entering it then would wait forever.
    if (pending > 0)
        loop.exec();
}

void BM_BareNetworkAccessManager(benchmark::State &state)
{
    Fixture &f = fixture();
    const int batch = static_cast<int>(state.range(0));
    for (auto _ : state) {
        runBatch(batch, [&]() -> QCoro::Task<> {
            QNetworkRequest request(f.address);
            request.setRawHeader("Accept", "application/json");
            request.setRawHeader("Content-Type", "application/json");
            request.setRawHeader("Authorization", "Bearer bench-token");
            QNetworkReply *reply = f.bare.get(request);
            co_await qCoro(reply).waitForFinished();
            // Reading the body makes its transfer out of the reply part of the measured work.
            benchmark::DoNotOptimize(reply->readAll());
            reply->deleteLater();
        });
    }
    // Counts requests, not batches: 1,000 iterations of 8 are 8,000 items, so the reported rate is
    // requests per second.
    state.SetItemsProcessed(state.iterations() * batch);
}

// Takes the same batch sizes as the bare manager, so the difference between rows of equal size is
// what the chain costs.
void BM_ApiClientFullChain(benchmark::State &state)
{
    Fixture &f = fixture();
    const int batch = static_cast<int>(state.range(0));
    for (auto _ : state) {
        runBatch(batch, [&]() -> QCoro::Task<> {
            const vesk::ApiResponse response = co_await f.client->get(QStringLiteral("health/"));
            benchmark::DoNotOptimize(response.status);
        });
    }
    state.SetItemsProcessed(state.iterations() * batch);
}

// Much of a request is spent waiting in the event loop, which CPU time would leave out, so rates
// are based on elapsed time.
BENCHMARK(BM_BareNetworkAccessManager)
    ->Arg(1)
    ->Arg(8)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ApiClientFullChain)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // Must exist before the benchmarks run, since their event loops and network objects depend on
    // it.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
