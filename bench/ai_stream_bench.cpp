// Time from an answer's word arriving on the socket to the streamed message that shows it.
// A plain loopback server in a thread of its own writes one "data:" event per word, a pause
// apart that is longer than the pump's slowest pacing wait, and notes when each word went out;
// the client streams the answer through the shared client and AiAnswerStream and notes when
// each partial message comes out. The delay counted is the part beyond the pump's own pacing:
// a word that arrives while the pump still waits after the previous one is only due when that
// wait ends. Prints the median and 99th percentile (target: under 2 ms).
#include "ai/data/ai_answer_stream.h"
#include "ai/data/ai_sse_reader.h"

#include "core/i18n/translation_service.h"
#include "core/logging/app_logger.h"
#include "core/network/api_client.h"
#include "core/network/connectivity_service.h"
#include "core/network/release_gate.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// At 40 ms apart, 200 words make the stream last at least 8 s. The written, shown and pauseAfter
// lists each have one entry per word, matched by index.
constexpr int kWords = 200;
constexpr auto kWordGap = std::chrono::milliseconds(40);

void writeAll(int socket, const std::string &text)
{
    // One send may take only part of the text, so the rest is sent from the offset reached. On an
    // error the remainder is dropped without a report.
    size_t sent = 0;
    while (sent < text.size()) {
        // Without MSG_NOSIGNAL, writing to a connection the client has closed would raise SIGPIPE
        // and end the process.
        const ssize_t n = ::send(socket, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += size_t(n);
    }
}

// Frames a payload for chunked transfer: its length in hexadecimal, a line break, the payload and
// another line break. The event for w0 is 24 bytes long, so its size line reads 18. The payload
// must not be empty, because a chunk of length zero ends the body.
std::string chunk(const std::string &payload)
{
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", payload.size());
    return size + payload + "\r\n";
}

// Serves one streamed answer and records when each word was written.
class WordServer
{
public:
    // The port is left at zero, so the system picks a free one and getsockname reads it back.
    // Listening begins before the thread starts, so a client can connect as soon as the
    // constructor returns.
    WordServer()
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(listener_, 1);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~WordServer()
    {
        thread_.join();
        ::close(listener_);
    }

    int port() const { return port_; }
    // Filled by the server's thread and read by main once the stream has closed. It has its full
    // size from the start, so it never reallocates while being filled.
    std::vector<Clock::time_point> written = std::vector<Clock::time_point>(kWords);

private:
    void serve()
    {
        const int socket = ::accept(listener_, nullptr, nullptr);
        // Otherwise the kernel could hold a small chunk back until the previous one is
        // acknowledged, and that wait would be measured as the client's delay.
        const int one = 1;
        ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        // The request: headers, then the announced body.
        std::string request;
        char buffer[4096];
        size_t headerEnd = std::string::npos;
        size_t bodyLength = 0;
        while (true) {
            const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            request.append(buffer, size_t(n));
            // The whole request so far is searched, since the blank line may be split between two
            // reads.
            if (headerEnd == std::string::npos) {
                headerEnd = request.find("\r\n\r\n");
                if (headerEnd != std::string::npos) {
                    std::string lower = request.substr(0, headerEnd);
                    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
                    const size_t at = lower.find("content-length:");
                    // The name and its colon take 15 characters; stoul skips the space after them
                    // and stops at the line's end.
                    if (at != std::string::npos)
                        bodyLength = std::stoul(lower.substr(at + 15));
                }
            }
            // The 4 is the blank line's own bytes: with 200 bytes of headers and a body of 50,
            // reading ends at 254. Without an announced length it ends with the headers.
            if (headerEnd != std::string::npos && request.size() >= headerEnd + 4 + bodyLength)
                break;
        }
        writeAll(socket, "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\n"
                         "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n");
        for (int i = 0; i < kWords; ++i) {
            std::this_thread::sleep_for(kWordGap);
            const std::string event = "data: {\"delta\": \"w" + std::to_string(i) + " \"}\n\n";
            // Taken before the write, so the cost of sending counts towards the delay and no word
            // can appear to be shown before it was written.
            written[size_t(i)] = Clock::now();
            writeAll(socket, chunk(event));
        }
        writeAll(socket, chunk("data: {\"delta\": \"\", \"done\": true}\n\n") + "0\r\n\r\n");
        ::shutdown(socket, SHUT_WR);
        // Reads until the client closes its side; closing with unread data could reset the
        // connection and lose the last events.
        while (::recv(socket, buffer, sizeof buffer, 0) > 0) {
        }
        ::close(socket);
    }

    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// Sorts its own copy and takes the nearest rank. For 200 values, 0.99 gives 197.51, hence index
// 197, the third largest. It needs at least one value.
double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qputenv("VESK_TEST_MODE", "1");
    vesk::LogFacility::instance().setPrinting(false);

    // Declared before the client and the stream so that it is destroyed after them: its destructor
    // joins a thread that waits for the connection to close.
    WordServer server;
    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(server.port());
    auto logger = vesk::AppLogger::create();
    vesk::TranslationService translations;
    vesk::ReleaseGate gate;
    gate.approve();
    vesk::ConnectivityService connectivity(QUrl(base), logger);
    vesk::ApiClient client(vesk::apiBaseUrlFor(base), gate, connectivity, translations, logger);
    vesk::AuthActions actions;
    actions.readAccessToken = []() -> QCoro::Task<std::optional<QString>> {
        co_return std::optional<QString>(QStringLiteral("bench-token"));
    };
    actions.readRefreshToken = []() -> QCoro::Task<std::optional<QString>> {
        co_return std::nullopt;
    };
    actions.saveTokens = [](QString, std::optional<QString>) -> QCoro::Task<> { co_return; };
    actions.onSessionExpired = [] {};
    client.configureAuth(actions);

    vesk::AiAnswerStream stream(client, translations,
                                {QStringLiteral("msg_1_assistant"),
                                 QStringLiteral("1"),
                                 QStringLiteral("gpt-4o"),
                                 QStringLiteral("bench"),
                                 {},
                                 {}});
    std::vector<Clock::time_point> shown(kWords);
    std::vector<int> pauseAfter(kWords, 0);
    int words = 0;
    bool failed = false;
    QObject::connect(&stream, &vesk::AiAnswerStream::message, [&](const vesk::AiMessage &message) {
        if (message.isError)
            failed = true;
        // Messages that no longer stream are not words, and the bound keeps the index inside the
        // list.
        if (!message.isStreaming || words >= kWords)
            return;
        shown[size_t(words)] = Clock::now();
        ++words;
    });
    // The pump's wait after each word, as it chose it.
    stream.setPause([&](int ms) -> QCoro::Task<> {
        // The word just shown is already counted, so its wait belongs one index lower: after the
        // third word it goes to entry 2. A wait before the first word is not recorded.
        if (words > 0)
            pauseAfter[size_t(words - 1)] = ms;
        // The nested loop keeps the socket served during the wait. A coarse timer could fire late,
        // and that lateness would be counted as delay.
        QEventLoop loop;
        QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
        co_return;
    });
    QEventLoop done;
    QObject::connect(&stream, &vesk::AiAnswerStream::closed, &done, &QEventLoop::quit);
    stream.start();
    done.exec();

    // Times are paired by index, so the figures mean something only if each word came out in a
    // message of its own.
    if (failed || words != kWords) {
        std::fprintf(stderr, "the stream failed after %d words\n", words);
        return 1;
    }
    std::vector<double> beyond;
    for (int i = 0; i < kWords; ++i) {
        // If word 1 is written at 40 ms, and word 0 was shown at 10 ms with a wait of 35, word 1
        // is due at 45; shown at 45.5, it counts as 0.5 ms.
        Clock::time_point due = server.written[size_t(i)];
        if (i > 0)
            due = std::max(due, shown[size_t(i - 1)] +
                                    std::chrono::milliseconds(pauseAfter[size_t(i - 1)]));
        beyond.push_back(std::chrono::duration<double, std::milli>(shown[size_t(i)] - due).count());
    }
    std::printf("words %d, one every %lld ms\n", kWords, (long long)kWordGap.count());
    std::printf("arrival to emission beyond pacing: median %.3f ms, 99th percentile %.3f ms, "
                "longest %.3f ms (target under 2 ms)\n",
                percentile(beyond, 0.5), percentile(beyond, 0.99),
                *std::max_element(beyond.begin(), beyond.end()));
    return 0;
}
