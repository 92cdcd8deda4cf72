#pragma once

#include "ai_records.h"
#include "ai_sse_reader.h"

#include "core/network/api_request.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QString>
#include <QTimer>

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>

namespace vesk {

class ApiClient;
class CancelToken;
class TranslationService;

// One streamed answer: the prompt goes to "chat/" and the reply's "data:" events are read as
// they arrive while a pump replays their words at a reading pace, each step sending the whole
// answer so far. Nothing is sent until start(); cancel() stops the request, the reading and
// the pump, and nothing more is emitted. Every failure ends in one final message with isError
// set (the text received so far kept); the stream itself never fails. `closed` comes last,
// once, except after a cancel.
class AiAnswerStream : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        // The client id of the answer's placeholder ("msg_<ms>_assistant").
        QString answerId;
        QString conversationId;
        QString modelId;
        QString message;
        QList<AiPromptAttachment> attachments;
        // Already resolved (the last active one when the caller gave none); empty for none.
        QString workspaceId;
    };

    // The pump's waits; tests and the benchmark replace it to count or to skip them.
    using Pause = std::function<QCoro::Task<>(int milliseconds)>;

    AiAnswerStream(ApiClient &client, const TranslationService &translations, Request request,
                   QObject *parent = nullptr);
    ~AiAnswerStream() override;

    void setPause(Pause pause) { pause_ = std::move(pause); }
    // The body that goes out: JSON, or multipart with the attachments' upload parts.
    static std::optional<QList<MultipartField>> multipartBody(const Request &request);
    static QJsonObject jsonBody(const Request &request);
    // A conversation id the server knows ("new" and "chat_..." are the client's own drafts).
    static bool isServerConversationId(const QString &id);

    void start();
    void cancel();
    bool isCancelled() const { return cancelled_; }
    bool isClosed() const { return closed_; }

Q_SIGNALS:
    void message(const vesk::AiMessage &message);
    void closed();

private:
    // The pump's wait while no word is queued: 15 ms, ended early when words arrive.
    struct IdleWait
    {
        AiAnswerStream &stream;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiter);
        void await_resume() const noexcept {}
    };

    void wakeIdle();
    void wakeIdleLater();
    QCoro::Task<> run();
    QCoro::Task<> pump();
    void readPiece(const QByteArray &piece);
    void takeEvents(const AiSseReader::Read &read);
    void finishReading();
    QString failureText(std::exception_ptr failure);
    AiMessage base() const;
    void emitMessage(const AiMessage &message);
    void close();

    ApiClient &client_;
    const TranslationService &translations_;
    Request request_;
    Pause pause_;
    Timestamp startedAt_;
    std::shared_ptr<CancelToken> cancelToken_;
    AiSseReader reader_;
    QQueue<QString> tokens_;
    QString text_;
    bool started_ = false;
    bool cancelled_ = false;
    bool closed_ = false;
    bool readingStopped_ = false;
    bool readingFinished_ = false;
    bool done_ = false;
    bool anyBytes_ = false;
    bool pumpStarted_ = false;
    std::coroutine_handle<> idleWaiter_{};
    QTimer idleTimer_;
    std::optional<QString> error_;
    std::optional<QString> serverUserMessageId_;
    std::optional<qint64> tokenUsage_;
};

} // namespace vesk
