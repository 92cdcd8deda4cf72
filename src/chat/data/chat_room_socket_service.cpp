/*
 * Keeps one room's socket, turns its JSON text frames into typed signals and sends commands back.
 * The constructor builds the link and wires its signals, but the socket opens through
 * connectSocket. Each frame goes to handleFrame, which checks its shape, and from there to
 * dispatch, which reads the payload and emits. A frame that cannot be read is logged and dropped,
 * and the link stays as it is. Once dispose has run, the disposed flag stops both commands and
 * signals for good.
 */
#include "chat_room_socket_service.h"

#include "chat_fields.h"
#include "chat_socket_link.h"
#include "core/logging/app_logger.h"
#include "core/network/api_path.h"

#include <QJsonDocument>

namespace vesk {

namespace {

// A frame that cannot be read; its text names a key or the frame's shape, never its content.
class FrameError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace

ChatRoomSocketService::ChatRoomSocketService(QString roomId, ChatSocketSettings settings,
                                             QObject *parent)
    : QObject(parent), roomId_(std::move(roomId)), logger_(settings.logger)
{
    // The room id goes into the path as a single segment, while the link's log name below takes it
    // unchanged.
    const QString path =
        QStringLiteral("/ws/zozizoro/rooms/") + ApiPath::segment(roomId_) + QLatin1Char('/');
    link_ = makeChatSocketLink(settings, path, QStringLiteral("ChatRoomSocketService:") + roomId_,
                               std::chrono::milliseconds(kPingInterval));
    // The flag keeps a change reported during or after disposal from reaching listeners.
    connect(link_.get(), &SocketLink::connectionChanged, this, [this](bool connected) {
        if (!disposed_)
            Q_EMIT connectionChanged(connected);
    });
    connect(link_.get(), &SocketLink::textReceived, this, &ChatRoomSocketService::handleFrame);
}

// Covers an owner that did not call dispose; after an earlier call this does nothing.
ChatRoomSocketService::~ChatRoomSocketService()
{
    dispose();
}

QCoro::Task<> ChatRoomSocketService::connectSocket()
{
    return link_->open();
}

bool ChatRoomSocketService::isConnected() const
{
    return link_->isConnected();
}

// Commands are not queued: while disposed or disconnected they are dropped without a log line, and
// the caller gets no result. A send that the link turns down is logged.
void ChatRoomSocketService::sendCommand(const QJsonObject &command)
{
    if (disposed_ || !link_->isConnected())
        return;
    if (!link_->sendText(QString::fromUtf8(QJsonDocument(command).toJson(QJsonDocument::Compact))))
        log(QStringLiteral("sendCommand error: the frame was not sent"));
}

// For seq 42 the frame is {"seq":42,"type":"read.mark"}, as QJsonObject keeps its keys sorted.
void ChatRoomSocketService::sendReadMark(qint64 seq)
{
    sendCommand(
        {{QStringLiteral("type"), QStringLiteral("read.mark")}, {QStringLiteral("seq"), seq}});
}

void ChatRoomSocketService::sendTyping()
{
    sendCommand({{QStringLiteral("type"), QStringLiteral("typing")}});
}

void ChatRoomSocketService::dispose()
{
    if (disposed_)
        return;
    // First, so that nothing below emits or reconnects.
    disposed_ = true;
    link_->dispose();
}

void ChatRoomSocketService::handleFrame(const QString &text)
{
    if (disposed_)
        return;
    // Declared outside the try so that the catch can name it; it is still empty when the frame
    // fails before its type is read.
    QString type;
    // Qt does not support exceptions that pass through signal delivery, so reader errors must end
    // in this slot. Directly connected listeners run inside dispatch, so their standard exceptions
    // are caught here too.
    try {
        QJsonParseError parseError{};
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
        if (parseError.error != QJsonParseError::NoError)
            throw FrameError("the frame is not JSON");
        if (!document.isObject())
            throw FrameError("the frame is not a JSON object");
        const QJsonObject frame = document.object();
        const QJsonValue typeValue = frame.value(QLatin1String("type"));
        // A frame without a text type is ignored quietly, not logged as an error.
        if (!typeValue.isString())
            return;
        type = typeValue.toString();
        dispatch(type, frame);
    } catch (const std::exception &error) {
        // Only the type and the reader's own text (which names a key) are written.
        log(QStringLiteral("parse error in \"%1\": %2").arg(type, QString::fromUtf8(error.what())));
    }
}

// Each branch reads its payload whole before it emits, so a frame whose reader throws emits
// nothing. A type that matches no branch is ignored without a log line.
void ChatRoomSocketService::dispatch(const QString &type, const QJsonObject &frame)
{
    using namespace ChatFields;
    if (type == QLatin1String("message.new") || type == QLatin1String("message.edited")) {
        const auto message = object(frame, "message");
        if (!message)
            return;
        const ChatMessageModel record = ChatMessageModel::fromJson(*message);
        if (type == QLatin1String("message.new"))
            Q_EMIT newMessage(record);
        else
            Q_EMIT editedMessage(record);
    } else if (type == QLatin1String("message.deleted")) {
        ChatDeletedMessageEvent event;
        event.messageId = textOr(frame, {"message_id"});
        event.forAll = booleanOr(frame, {"for_all"}, false);
        Q_EMIT deletedMessage(event);
    } else if (type == QLatin1String("reaction.updated")) {
        ChatReactionUpdateEvent event;
        event.messageId = textOr(frame, {"message_id"});
        event.reactions = records<ChatReactionModel>(frame, "reactions");
        Q_EMIT reactionUpdated(event);
    } else if (type == QLatin1String("typing")) {
        Q_EMIT typing({textOr(frame, {"user_id"}), textOr(frame, {"display_name"})});
    } else if (type == QLatin1String("read.receipt")) {
        ChatReadReceiptEvent event;
        event.userId = textOr(frame, {"user_id"});
        event.lastReadSeq = integerOr(frame, "last_read_seq", 0);
        event.roomId = textOr(frame, {"room_id"});
        Q_EMIT readReceipt(event);
    } else if (type == QLatin1String("poll.updated")) {
        if (const auto poll = object(frame, "poll"))
            Q_EMIT pollUpdated(ChatPollModel::fromJson(*poll));
    } else if (type == QLatin1String("pin.added")) {
        if (const auto pin = object(frame, "pin"))
            Q_EMIT pinAdded(ChatPinnedMessageModel::fromJson(*pin));
    } else if (type == QLatin1String("pin.removed")) {
        // Without an id there is nothing a listener could remove, so no signal goes out.
        const QString id = textOr(frame, {"pin_id"});
        if (!id.isEmpty())
            Q_EMIT pinRemoved(id);
    } else if (type == QLatin1String("member.added") || type == QLatin1String("member.updated")) {
        // Added and updated members share one signal, so a listener cannot tell from it which of
        // the two happened.
        if (const auto member = object(frame, "member"))
            Q_EMIT memberChanged(ChatMemberModel::fromJson(*member));
    } else if (type == QLatin1String("member.removed")) {
        const QString id = textOr(frame, {"member_id"});
        if (!id.isEmpty())
            Q_EMIT memberRemoved(id);
    }
}

// Both values go in through one arg call, so a "%1" inside the line is not taken for a
// placeholder. Without a logger the line is dropped.
void ChatRoomSocketService::log(const QString &line) const
{
    if (logger_)
        logger_->debug(QStringLiteral("[ChatRoomSocketService:%1] %2").arg(roomId_, line));
}

// The settings are read once, when the factory is built, and copied into it. Each call makes a
// new, unopened service without a parent, owned by the caller through the returned pointer.
const Provider<ChatRoomSocketFactory> chatRoomSocketServiceFactoryProvider{
    QStringLiteral("chatRoomSocketServiceFactoryProvider"), [](ProviderContainer &c) {
        const ChatSocketSettings settings = c.read(chatSocketSettingsProvider);
        return std::make_shared<ChatRoomSocketFactory>([settings](const QString &roomId) {
            return std::make_unique<ChatRoomSocketService>(roomId, settings);
        });
    }};

} // namespace vesk
