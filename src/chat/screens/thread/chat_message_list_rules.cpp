/*
 * Decides which messages of a thread are drawn, how neighbours group and where rows and avatars
 * stand, from the arguments alone, with no state kept between calls. Grouping rests on ownership:
 * isSameGroup settles the day and the side before it looks at senders. The margins and widths from
 * rowGeometry feed bubbleAreaX, from which the right avatar column is placed. The last two
 * functions serve scrolling when a thread grows.
 */
#include "chat_message_list_rules.h"

#include <QSet>

#include <algorithm>

namespace vesk::ChatMessageListRules {

namespace {

bool isDroppedAsEmpty(const ChatMessageModel &message)
{
    return message.body.trimmed().isEmpty() && message.attachments.isEmpty() && !message.poll &&
           message.messageType != ChatMessageTypeModel::system && message.sender.has_value();
}

QString senderName(const ChatMessageModel &message)
{
    // A missing sender has no name; a present one compares by its display name.
    return message.sender ? message.sender->displayName(QString()) : QString();
}

} // namespace

QList<VisibleMessage> visibleMessages(const QList<ChatMessageModel> &messages)
{
    QList<VisibleMessage> visible;
    visible.reserve(messages.size());
    QSet<QString> keys;
    keys.reserve(messages.size());
    for (qsizetype n = 0; n < messages.size(); ++n) {
        const ChatMessageModel &message = messages.at(n);
        if (message.deletedForAllAt || isDroppedAsEmpty(message))
            continue;
        // The number is the place in the raw list, skipped messages counted, so two messages
        // without an id get different keys.
        QString key = message.id.isEmpty() ? QStringLiteral("empty_idx_%1").arg(n) : message.id;
        if (keys.contains(key))
            continue;
        keys.insert(key);
        visible.append({n, std::move(key)});
    }
    return visible;
}

bool isOwnMessage(const ChatMessageModel &message, const QString &currentUserId)
{
    // An empty user id must match nobody, or a sender with an empty id would count as the user.
    if (!currentUserId.isEmpty() && message.sender && message.sender->id == currentUserId)
        return true;
    return message.isTemporary() &&
           message.metadata.value(QStringLiteral("local_outgoing")).toBool(false);
}

bool isSameDay(const ChatMessageModel &a, const ChatMessageModel &b)
{
    return a.createdAt.date() == b.createdAt.date();
}

bool isSameGroup(const ChatMessageModel &a, const ChatMessageModel &b, const QString &currentUserId)
{
    if (!isSameDay(a, b))
        return false;
    const bool ownA = isOwnMessage(a, currentUserId);
    const bool ownB = isOwnMessage(b, currentUserId);
    if (ownA != ownB)
        return false;
    // Senders are not compared here, so a message owned through local_outgoing groups with one
    // matched by sender id.
    if (ownA)
        return true;
    if (a.sender && b.sender)
        return a.sender->id == b.sender->id;
    return senderName(a) == senderName(b);
}

bool isTimestampMissing(const ChatMessageModel &message)
{
    return message.metadata.value(QStringLiteral("timestamp_missing")).toBool(false);
}

double RowGeometry::bubbleAreaX(bool own) const
{
    return outerMargin + (hasLeftSlot(own) ? kAvatarSlot + kSlotGap : 0);
}

RowGeometry rowGeometry(double width)
{
    RowGeometry g;
    g.width = width;
    g.narrow = width < kNarrowWidth;
    g.side = g.narrow ? 12 : 8;
    // Centred from 2 * (8 + 40) + 840 = 936 up; there the margin is 48 - 32 = 16, as in the next
    // branch, so the edge does not jump.
    if (!g.narrow && width >= 2 * (g.side + 40) + kCentredColumn) {
        const double t = (width - kCentredColumn) / 2;
        g.centred = true;
        g.outerMargin = t - kAvatarSlot;
        g.bubbleArea = kCentredColumn - 16;
    } else if (!g.narrow) {
        g.outerMargin = g.side + 8;
        g.bubbleArea = std::clamp(std::clamp(width - 2 * g.side - 80, 200.0, kCentredColumn) - 16,
                                  100.0, 840.0);
    } else {
        g.outerMargin = g.side + 8;
        g.bubbleArea = std::clamp(width - 2 * (g.side + 8) - 40, 100.0, 840.0);
    }
    return g;
}

double stickyAvatarBottom(const StickyAvatarInput &in)
{
    double top = 0;
    if (in.firstTop)
        top = *in.firstTop;
    else if (in.anchorIsFirst && in.anchorTop)
        top = *in.anchorTop;
    else
        top = -1000;
    std::optional<double> bottom = in.anchorBottom ? in.anchorBottom : in.firstBottom;
    const bool anyMeasured = in.firstTop || in.firstBottom || in.anchorTop || in.anchorBottom;
    if (!anyMeasured || !bottom)
        return kHiddenAvatar;
    const double h = in.listHeight;
    const double g = h - (top + 10);
    if (g <= 0)
        return kHiddenAvatar;
    const double natural = h - *bottom + (in.anchorGroupedWithNext ? 2 : 10);
    if (natural >= in.bottomInset)
        return natural;
    // The inset would cover the avatar, so it rises, but not above the group's start: with height
    // 600, inset 80, top 500, bottom 620 and no next in the group, natural is -10 and g is 90,
    // giving 58.
    return std::min(in.bottomInset, std::max(natural, g - 32));
}

ThreadChange classifyChange(const QList<ChatMessageModel> &before,
                            const QList<ChatMessageModel> &after)
{
    if (after.size() <= before.size() || before.isEmpty())
        return ThreadChange::other;
    const bool sameFirst = after.constFirst().id == before.constFirst().id;
    const bool sameLast = after.constLast().id == before.constLast().id;
    // The last id is tested first, so growth at both ends counts as appended.
    if (!sameLast)
        return ThreadChange::appended;
    if (!sameFirst)
        return ThreadChange::prepended;
    return ThreadChange::other;
}

double keepDistanceFromBottom(double distanceFromBottom, double maxExtent)
{
    // A distance of 300 gives offset 700 at extent 1000 and 1200 at 1500. std::clamp needs an
    // upper bound no lower than 0.
    return std::clamp(maxExtent - std::max(distanceFromBottom, 0.0), 0.0, std::max(maxExtent, 0.0));
}

} // namespace vesk::ChatMessageListRules
