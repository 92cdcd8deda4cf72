/*
 * Works out message lists and text pieces from the values given, without touching the view model
 * or the cache. Apart from insertInSeqOrder, which edits the list passed in, the list functions
 * leave their input alone and return a result. Qt lists share their data until written to, so
 * handing an unchanged list back costs no copy and lets a caller detect it with isSharedWith.
 */
#include "chat_room_rules.h"

#include <QSet>

#include <algorithm>

namespace vesk::ChatRoomRules {

bool isVisibleMessage(const ChatMessageModel &message)
{
    if (message.deletedForAllAt)
        return false;
    return !message.body.trimmed().isEmpty() || !message.attachments.isEmpty() ||
           message.poll.has_value() || message.messageType == ChatMessageTypeModel::system ||
           !message.sender.has_value();
}

QList<ChatMessageModel> markSeenUpTo(const QList<ChatMessageModel> &messages, const QString &userId,
                                     qint64 seq)
{
    // Delivered messages do not count, so a second receipt for the same seq finds none and the
    // list comes back as it was.
    const auto unseen = [&userId, seq](const ChatMessageModel &message) {
        return message.sender && message.sender->id == userId && message.seq <= seq &&
               message.status != ChatMessageStatusModel::delivered;
    };
    // A receipt that changes nothing hands the very list back: no copy of a long room, and the
    // thread sees the same list and keeps its rows.
    if (userId.isEmpty() || std::none_of(messages.cbegin(), messages.cend(), unseen))
        return messages;
    QList<ChatMessageModel> marked = messages;
    // Iterating the non-const list detaches it, so the caller's messages keep their status.
    for (ChatMessageModel &message : marked)
        if (unseen(message))
            message.status = ChatMessageStatusModel::delivered;
    return marked;
}

qint64 highestSeq(const QList<ChatMessageModel> &messages)
{
    qint64 highest = 0;
    for (const ChatMessageModel &message : messages)
        highest = qMax(highest, message.seq);
    return highest;
}

// A text of 5000 code points gives pieces of 4096 and 904; one of exactly 4096 gives a single
// piece.
QStringList splitForSending(const QString &text)
{
    QStringList pieces;
    qsizetype start = 0;
    int codePoints = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high surrogate and the low one after it are one code point.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        // Here i stands on the last code unit of the code point, so the piece takes in the low
        // half of a pair.
        if (++codePoints == kMaxPieceCodePoints) {
            pieces.append(text.mid(start, i + 1 - start));
            start = i + 1;
            codePoints = 0;
        }
    }
    // After a cut at the very end start equals the size, so no empty piece follows; an empty text
    // gives no pieces at all.
    if (start < text.size())
        pieces.append(text.mid(start));
    return pieces;
}

QList<ChatMessageModel> removeDeletedMessage(const QList<ChatMessageModel> &messages,
                                             const QString &messageId, const QString &nameFallback)
{
    // The name is looked up in a pass of its own, as the replies that need it may be met before
    // the deleted message in the list.
    std::optional<QString> senderName;
    for (const ChatMessageModel &message : messages) {
        if (message.id == messageId) {
            if (message.sender)
                senderName = message.sender->displayName(nameFallback);
            break;
        }
    }
    QList<ChatMessageModel> kept;
    for (const ChatMessageModel &message : messages) {
        if (message.id == messageId)
            continue;
        if (message.replyToId == messageId) {
            QJsonObject metadata = message.metadata;
            metadata.insert(QStringLiteral("reply_deleted"), true);
            if (senderName)
                metadata.insert(QStringLiteral("reply_sender_name"), *senderName);
            // The preview goes because it would go on showing the deleted text; replyToId stays.
            kept.append(message.copyWith({.replyPreview = QString(), .metadata = metadata}));
            continue;
        }
        kept.append(message);
    }
    return kept;
}

QList<ChatMessageModel> withoutDuplicates(const QList<ChatMessageModel> &messages)
{
    QList<ChatMessageModel> kept;
    QSet<QString> seen;
    for (const ChatMessageModel &message : messages) {
        if (seen.contains(message.id))
            continue;
        seen.insert(message.id);
        kept.append(message);
    }
    return kept;
}

void insertInSeqOrder(QList<ChatMessageModel> &messages, const ChatMessageModel &message)
{
    // Before the server messages of a higher seq at the end (a message that arrived late); a
    // message still being sent stays where it is, and the new one goes after it.
    qsizetype at = messages.size();
    // With seqs 5, 7 and 9, a message of seq 8 goes before the 9. An equal seq stops the walk, so
    // the new message goes after the one already there.
    while (at > 0 && !messages.at(at - 1).isTemporary() && messages.at(at - 1).seq > message.seq)
        --at;
    messages.insert(at, message);
}

QList<ChatMessageModel> sendingLast(const QList<ChatMessageModel> &messages)
{
    QList<ChatMessageModel> ordered;
    QList<ChatMessageModel> sending;
    ordered.reserve(messages.size());
    for (const ChatMessageModel &message : messages)
        (message.isTemporary() && message.status == ChatMessageStatusModel::sending ? sending
                                                                                    : ordered)
            .append(message);
    // With 20 the highest among the others, two sending messages numbered 1 and 2 become 21 and
    // 22, while one already at 25 keeps its number. Temporary messages that failed stay among the
    // others and count here.
    qint64 seq = highestSeq(ordered);
    for (ChatMessageModel &message : sending) {
        seq = qMax(seq + 1, message.seq);
        message.seq = seq;
        ordered.append(std::move(message));
    }
    return ordered;
}

QString lastPathSegment(const QString &path)
{
    // Without a separator both searches give -1, so the cut starts at 0 and the whole name is
    // returned. A path ending in a separator gives an empty string.
    const qsizetype cut =
        qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

} // namespace vesk::ChatRoomRules
