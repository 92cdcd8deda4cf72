/*
 * Turns frames pushed over a socket into room signals. The constructor builds the link and wires
 * its two signals, and connectSocket opens it; a received text then goes through handleFrame,
 * which parses it, finds the room with roomIdOf and emits roomEvent. The disposed_ flag guards
 * frames, connection reports and close(), so nothing is emitted after dispose().
 */
#include "chat_inbox_socket_service.h"

#include "chat_socket_link.h"
#include "core/logging/app_logger.h"
#include "core/records/json_fields.h"

#include <QJsonDocument>

#include <initializer_list>

namespace vesk {

namespace {

// The first key holding a text or a number, as text; none when no key does.
std::optional<QString> firstId(const QJsonObject &object, std::initializer_list<const char *> keys)
{
    // A value of another kind, such as null or an object, is passed over for the next key. An
    // empty text counts as found and ends the search.
    for (const char *key : keys) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isString())
            return value.toString();
        if (value.isDouble()) {
            const double number = value.toDouble();
            const auto whole = JsonFields::exactInteger(number);
            return whole ? QString::number(*whole) : QString::number(number);
        }
    }
    return std::nullopt;
}

} // namespace

ChatInboxSocketService::ChatInboxSocketService(ChatSocketSettings settings, QObject *parent)
    : QObject(parent), logger_(settings.logger)
{
    link_ = makeChatSocketLink(settings, QStringLiteral("/ws/zozizoro/inbox/"),
                               QStringLiteral("ChatInboxSocketService"));
    // Forwarded through a lambda, not signal to signal, so that disposed_ can hold back a change
    // reported once disposal has begun.
    connect(link_.get(), &SocketLink::connectionChanged, this, [this](bool connected) {
        if (!disposed_)
            Q_EMIT connectionChanged(connected);
    });
    connect(link_.get(), &SocketLink::textReceived, this, &ChatInboxSocketService::handleFrame);
}

// Defined in this source because the header only forward-declares SocketLink, and unique_ptr needs
// the whole type to delete it. If dispose() has already run, the call here does nothing.
ChatInboxSocketService::~ChatInboxSocketService()
{
    dispose();
}

QCoro::Task<> ChatInboxSocketService::connectSocket()
{
    return link_->open();
}

bool ChatInboxSocketService::isConnected() const
{
    return link_->isConnected();
}

void ChatInboxSocketService::close()
{
    if (!disposed_)
        link_->close();
}

void ChatInboxSocketService::dispose()
{
    if (disposed_)
        return;
    // Set before the link is disposed, so that signals the link sends while shutting down are
    // already ignored.
    disposed_ = true;
    link_->dispose();
}

void ChatInboxSocketService::handleFrame(const QString &text)
{
    if (disposed_)
        return;
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    // Valid JSON that is not an object, such as a list, is dropped as well; the log line leaves
    // the frame's text out.
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        log(QStringLiteral("parse error: the frame is not a JSON object"));
        return;
    }
    const QJsonObject frame = document.object();
    const QString roomId = roomIdOf(frame);
    // By its type and room only: the rest of a frame is message content.
    const QJsonValue type = frame.value(QLatin1String("type"));
    log(QStringLiteral("Incoming event %1 for room \"%2\"")
            .arg(type.isString() ? QLatin1Char('"') + type.toString() + QLatin1Char('"')
                                 : QStringLiteral("without a type"),
                 roomId));
    // Emitted for a frame without a room too, with an empty id.
    Q_EMIT roomEvent(roomId);
}

QString ChatInboxSocketService::roomIdOf(const QJsonObject &frame)
{
    if (const auto id = firstId(frame, {"room_id", "roomId", "room"}))
        return *id;
    // Reached only when the top level gives no id. A "message" that is plain text is skipped:
    // {"message": "hi", "data": {"room_id": 7}} gives "7".
    for (const char *inner : {"data", "message"}) {
        const QJsonValue value = frame.value(QLatin1String(inner));
        if (!value.isObject())
            continue;
        if (const auto id = firstId(value.toObject(), {"room_id", "roomId"}))
            return *id;
    }
    return {};
}

void ChatInboxSocketService::log(const QString &line) const
{
    if (logger_)
        logger_->debug(QStringLiteral("[ChatInboxSocketService] ") + line);
}

const Provider<ChatInboxSocketService> chatInboxSocketServiceProvider{
    QStringLiteral("chatInboxSocketServiceProvider"),
    [](ProviderContainer &c) {
        return std::make_shared<ChatInboxSocketService>(c.read(chatSocketSettingsProvider));
    },
    [](ChatInboxSocketService &service) { service.dispose(); }};

} // namespace vesk
