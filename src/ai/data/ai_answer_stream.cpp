#include "ai_answer_stream.h"

#include "ai_attachment_service.h"

#include "core/i18n/translation_service.h"
#include "core/network/api_client.h"
#include "core/network/api_error.h"
#include "core/network/cancel_token.h"
#include "core/records/json_fields.h"

#include <QCoro/QCoroTimer>
#include <QDateTime>
#include <QJsonDocument>
#include <QStringDecoder>

#include <chrono>
#include <exception>

namespace vesk {

namespace {

const QString kInterrupted = QStringLiteral("ai.history.stream_interrupted");

// The pacing between words is a few tens of milliseconds: a coarse timer (QCoro's sleepFor) may
// fire 5 % late, which a reader sees as an uneven word rhythm.
QCoro::Task<> sleep(int milliseconds)
{
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    timer.start(milliseconds);
    co_await timer;
}

std::optional<QString> textForm(const QJsonObject &object, const char *key)
{
    return JsonFields::anyAsText(object, QLatin1String(key));
}

// The "detail", else "error", else "message" member of a JSON error body, as text.
std::optional<QString> detailOf(const QJsonObject &object)
{
    for (const char *key : {"detail", "error", "message"}) {
        if (auto text = textForm(object, key))
            return text;
    }
    return std::nullopt;
}

} // namespace

AiAnswerStream::AiAnswerStream(ApiClient &client, const TranslationService &translations,
                               Request request, QObject *parent)
    : QObject(parent), client_(client), translations_(translations), request_(std::move(request)),
      pause_(sleep), startedAt_(Timestamp::fromDateTime(QDateTime::currentDateTime())),
      cancelToken_(std::make_shared<CancelToken>())
{
    idleTimer_.setSingleShot(true);
    idleTimer_.setTimerType(Qt::PreciseTimer);
    idleTimer_.setInterval(15);
    connect(&idleTimer_, &QTimer::timeout, this, &AiAnswerStream::wakeIdle);
}

AiAnswerStream::~AiAnswerStream()
{
    cancelled_ = true;
    cancelToken_->cancel();
    // A pump waiting for words ends now, while the members it reads still live.
    wakeIdle();
}

void AiAnswerStream::IdleWait::await_suspend(std::coroutine_handle<> waiter)
{
    stream.idleWaiter_ = waiter;
    stream.idleTimer_.start();
}

void AiAnswerStream::wakeIdle()
{
    if (!idleWaiter_)
        return;
    idleTimer_.stop();
    std::exchange(idleWaiter_, {}).resume();
}

void AiAnswerStream::wakeIdleLater()
{
    // Not from inside the reply's own handler: the pump runs from the event loop.
    QMetaObject::invokeMethod(this, &AiAnswerStream::wakeIdle, Qt::QueuedConnection);
}

bool AiAnswerStream::isServerConversationId(const QString &id)
{
    return !id.isEmpty() && id != QLatin1String("new") && !id.startsWith(QLatin1String("chat_"));
}

QJsonObject AiAnswerStream::jsonBody(const Request &request)
{
    QJsonObject body{{QStringLiteral("message"), request.message},
                     {QStringLiteral("model"), request.modelId}};
    if (isServerConversationId(request.conversationId))
        body.insert(QStringLiteral("conversation_id"), request.conversationId);
    if (!request.workspaceId.isEmpty())
        body.insert(QStringLiteral("business_id"), request.workspaceId);
    return body;
}

std::optional<QList<MultipartField>> AiAnswerStream::multipartBody(const Request &request)
{
    QList<MultipartField> files;
    for (const AiPromptAttachment &attachment : request.attachments) {
        if (auto part = AiAttachmentService::toUploadFile(attachment))
            files.append(*part);
    }
    if (files.isEmpty())
        return std::nullopt;
    const auto text = [](const char *name, const QString &value) {
        return MultipartField{QLatin1String(name), value.toUtf8(), {}, {}};
    };
    QList<MultipartField> fields{text("message", request.message), text("model", request.modelId)};
    if (isServerConversationId(request.conversationId))
        fields.append(text("conversation_id", request.conversationId));
    if (!request.workspaceId.isEmpty())
        fields.append(text("business_id", request.workspaceId));
    return fields + files;
}

void AiAnswerStream::start()
{
    if (started_)
        return;
    started_ = true;
    if (cancelled_) {
        close();
        return;
    }
    QCoro::connect(run(), this, [] {});
}

void AiAnswerStream::cancel()
{
    if (cancelled_)
        return;
    cancelled_ = true;
    cancelToken_->cancel();
}

AiMessage AiAnswerStream::base() const
{
    AiMessage m;
    m.id = request_.answerId;
    m.role = AiMessageRoleModel::assistant;
    m.createdAt = startedAt_;
    m.formattedTime = formatMessageTime(startedAt_);
    return m;
}

void AiAnswerStream::emitMessage(const AiMessage &message)
{
    if (closed_ || cancelled_)
        return;
    Q_EMIT this->message(message);
}

void AiAnswerStream::close()
{
    if (closed_)
        return;
    closed_ = true;
    Q_EMIT closed();
}

QCoro::Task<> AiAnswerStream::run()
{
    const QPointer<AiAnswerStream> self(this);
    ApiRequest request;
    request.method = "POST";
    request.path = QStringLiteral("chat/");
    if (auto multipart = multipartBody(request_))
        request.multipart = std::move(multipart);
    else
        request.body = QJsonDocument(jsonBody(request_)).toJson(QJsonDocument::Compact);
    request.setHeader("Accept", "*/*");
    request.responseKind = ResponseKind::Stream;
    // An answer may take long; only silence on the connection ends it.
    request.totalTimeout = std::chrono::milliseconds(0);
    request.cancelToken = cancelToken_;
    request.onBodyPiece = [self](const QByteArray &piece) {
        if (self)
            self->readPiece(piece);
    };

    std::exception_ptr failure;
    try {
        co_await client_.send(std::move(request));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || cancelled_)
        co_return;
    if (failure && !pumpStarted_) {
        AiMessage m = base();
        m.isError = true;
        m.errorMessage = failureText(failure);
        emitMessage(m);
        close();
        co_return;
    }
    if (failure) {
        // The body broke off after it had begun.
        if (!readingStopped_ && !error_)
            error_ = translations_.translate(kInterrupted);
        readingStopped_ = true;
    }
    if (!pumpStarted_) {
        // A successful reply whose body was empty: a stream that ended before its "done",
        // like any other that breaks off.
        AiMessage m = base();
        m.isError = true;
        m.errorMessage = translations_.translate(kInterrupted);
        emitMessage(m);
        close();
        co_return;
    }
    finishReading();
}

void AiAnswerStream::readPiece(const QByteArray &piece)
{
    if (cancelled_ || readingStopped_)
        return;
    if (!pumpStarted_) {
        pumpStarted_ = true;
        QCoro::connect(pump(), this, [] {});
    }
    takeEvents(reader_.feed(piece));
}

void AiAnswerStream::takeEvents(const AiSseReader::Read &read)
{
    const qsizetype queuedBefore = tokens_.size();
    for (const QJsonObject &event : read.events) {
        if (cancelled_ || readingStopped_)
            break;
        const QJsonValue error = event.value(QStringLiteral("error"));
        if (!error.isUndefined() && !error.isNull()) {
            error_ = textForm(event, "error");
            readingStopped_ = true;
            break;
        }
        for (const QString &token : splitAnswerTokens(textForm(event, "delta").value_or(QString())))
            tokens_.enqueue(token);
        if (event.value(QStringLiteral("done")) == QJsonValue(true)) {
            const QString answerId = textForm(event, "assistant_message_id").value_or(QString());
            if (!answerId.isEmpty())
                request_.answerId = answerId;
            serverUserMessageId_ = textForm(event, "user_message_id");
            const QJsonValue usage = event.value(QStringLiteral("token_usage"));
            if (const auto tokens =
                    usage.isDouble() ? JsonFields::exactInteger(usage.toDouble()) : std::nullopt)
                tokenUsage_ = *tokens;
            done_ = true;
            readingStopped_ = true;
        }
    }
    if (read.failure && !readingStopped_) {
        error_ = translations_.translate(kInterrupted);
        readingStopped_ = true;
    }
    // "done", an error event or an unreadable body ends the answer here, whenever the
    // connection itself closes.
    if (readingStopped_)
        readingFinished_ = true;
    if (tokens_.size() > queuedBefore || readingFinished_)
        wakeIdleLater();
}

void AiAnswerStream::finishReading()
{
    if (!readingStopped_)
        takeEvents(reader_.finish());
    if (!cancelled_ && !error_ && !done_)
        error_ = translations_.translate(kInterrupted);
    readingStopped_ = true;
    readingFinished_ = true;
    wakeIdleLater();
}

QCoro::Task<> AiAnswerStream::pump()
{
    const QPointer<AiAnswerStream> self(this);
    while (!cancelled_ && !(readingFinished_ && tokens_.isEmpty())) {
        if (tokens_.isEmpty()) {
            // Idle: 15 ms, or less when words arrive meanwhile.
            IdleWait idle{*this};
            co_await idle;
            if (!self)
                co_return;
            continue;
        }
        // A step shows one token, or a share of a long backlog; a step of blanks alone shows
        // nothing new and does not wait.
        bool shows = false;
        for (qsizetype step = answerTokensPerStep(tokens_.size()); step > 0 && !tokens_.isEmpty();
             --step) {
            const QString token = tokens_.dequeue();
            text_ += token;
            shows = shows || !token.trimmed().isEmpty();
        }
        if (!shows)
            continue;
        const int wait = answerTokenPauseMs(tokens_.size());
        AiMessage partial = base();
        partial.content = text_;
        partial.modelId = request_.modelId;
        partial.isStreaming = true;
        emitMessage(partial);
        co_await pause_(wait);
        if (!self)
            co_return;
    }
    if (cancelled_ || closed_)
        co_return;
    AiMessage last = base();
    last.content = text_;
    if (error_) {
        last.isError = true;
        last.errorMessage = error_;
    } else {
        last.modelId = request_.modelId;
        last.serverUserMessageId = serverUserMessageId_;
        last.tokenUsage = tokenUsage_;
    }
    emitMessage(last);
    close();
}

QString AiAnswerStream::failureText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError &error) {
        QString text = error.message();
        if (text.isEmpty())
            text = translations_.translate(QStringLiteral("ai.error_connection"));
        if (const auto &response = error.response()) {
            if (response->data.isObject()) {
                if (auto detail = detailOf(response->data.toObject()))
                    return *detail;
            }
            QStringDecoder decoder(QStringDecoder::Utf8);
            const QString body = decoder.decode(response->body);
            if (decoder.hasError() || body.isEmpty())
                return text;
            QJsonParseError parseError;
            const QJsonDocument document = QJsonDocument::fromJson(body.toUtf8(), &parseError);
            if (parseError.error == QJsonParseError::NoError && document.isObject()) {
                if (auto detail = detailOf(document.object()))
                    return *detail;
            }
            return body;
        }
        return text;
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return translations_.translate(QStringLiteral("ai.error_connection"));
    }
}

} // namespace vesk
