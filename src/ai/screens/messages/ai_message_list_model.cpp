#include "ai_message_list_model.h"

#include "ai/screens/ai_qml_values.h"
#include "ai/screens/pages/ai_page_rules.h"

#include <QSet>

#include <algorithm>
#include <utility>

namespace vesk {

namespace {

// Rows that did not change share their strings with the previous list, so most comparisons
// end at the pointers; a streamed answer's text differs in length and ends at the sizes.
bool sameText(const QString &a, const QString &b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

bool sameText(const std::optional<QString> &a, const std::optional<QString> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || sameText(*a, *b);
}

} // namespace

AiMessageListModel::AiMessageListModel(QObject *parent) : QAbstractListModel(parent) {}

int AiMessageListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant AiMessageListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.parent().isValid() || !validRow(index.row()))
        return {};
    const Row &row = rows_.at(index.row());
    const AiMessage &m = row.message;
    switch (role) {
    case IdRole:
        return m.id;
    case IsUserRole:
        return isUser(m);
    case ContentRole:
        return m.content;
    case ThoughtRole:
        return m.thought.value_or(QString());
    case ModelIdRole:
        return m.modelId.value_or(QString());
    case ModelNameRole:
        return m.modelName.value_or(QString());
    case FormattedTimeRole:
        return m.formattedTime;
    case IsStreamingRole:
        return m.isStreaming;
    case IsErrorRole:
        return m.isError;
    case ErrorMessageRole:
        return m.errorMessage.value_or(QString());
    case AttachmentsRole:
        return aiAttachmentValues(m.attachments);
    case IsLikedRole:
        return m.isLiked.value_or(false);
    case IsDislikedRole:
        return m.isDisliked.value_or(false);
    case SenderIdRole:
        return m.senderId.value_or(QString());
    case SenderNameRole:
        return m.senderName.value_or(QString());
    case SenderAvatarRole:
        return m.senderAvatar.value_or(QString());
    case GroupedWithPreviousRole:
        return row.groupedWithPrevious;
    case EndsRunRole:
        return row.endsRun;
    case IsLastRole:
        return row.isLast;
    case TextsRole:
        return QVariant::fromValue(row.texts);
    default:
        return {};
    }
}

QHash<int, QByteArray> AiMessageListModel::roleNames() const
{
    return {{IdRole, "messageId"},
            {IsUserRole, "isUser"},
            {ContentRole, "content"},
            {ThoughtRole, "thought"},
            {ModelIdRole, "modelId"},
            {ModelNameRole, "modelName"},
            {FormattedTimeRole, "formattedTime"},
            {IsStreamingRole, "isStreaming"},
            {IsErrorRole, "isError"},
            {ErrorMessageRole, "errorMessage"},
            {AttachmentsRole, "attachments"},
            {IsLikedRole, "isLiked"},
            {IsDislikedRole, "isDisliked"},
            {SenderIdRole, "senderId"},
            {SenderNameRole, "senderName"},
            {SenderAvatarRole, "senderAvatar"},
            {GroupedWithPreviousRole, "groupedWithPrevious"},
            {EndsRunRole, "endsRun"},
            {IsLastRole, "isLast"},
            {TextsRole, "texts"}};
}

bool AiMessageListModel::isUser(const AiMessage &message)
{
    return message.role == AiMessageRoleModel::user;
}

bool AiMessageListModel::hasText(const AiMessage &message)
{
    return !message.content.isEmpty() || message.isStreaming;
}

QList<AiMessageListModel::Row> AiMessageListModel::rowsOf(const QList<AiMessage> &messages)
{
    QList<Row> rows;
    rows.reserve(messages.size());
    for (const AiMessage &message : messages)
        rows.append(Row{message});
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const bool user = isUser(rows.at(i).message);
        rows[i].groupedWithPrevious = i > 0 && isUser(rows.at(i - 1).message) == user;
        rows[i].isLast = i + 1 == rows.size();
        rows[i].endsRun = rows[i].isLast || isUser(rows.at(i + 1).message) != user;
    }
    return rows;
}

QList<int> AiMessageListModel::changedRoles(const Row &before, const Row &after)
{
    const AiMessage &a = before.message;
    const AiMessage &b = after.message;
    QList<int> roles;
    const auto check = [&roles](bool same, Role role) {
        if (!same)
            roles.append(role);
    };
    check(sameText(a.id, b.id), IdRole);
    check(isUser(a) == isUser(b), IsUserRole);
    check(sameText(a.content, b.content), ContentRole);
    check(sameText(a.thought, b.thought), ThoughtRole);
    check(sameText(a.modelId, b.modelId), ModelIdRole);
    check(sameText(a.modelName, b.modelName), ModelNameRole);
    check(sameText(a.formattedTime, b.formattedTime), FormattedTimeRole);
    check(a.isStreaming == b.isStreaming, IsStreamingRole);
    check(a.isError == b.isError, IsErrorRole);
    check(sameText(a.errorMessage, b.errorMessage), ErrorMessageRole);
    check(a.attachments == b.attachments, AttachmentsRole);
    check(a.isLiked.value_or(false) == b.isLiked.value_or(false), IsLikedRole);
    check(a.isDisliked.value_or(false) == b.isDisliked.value_or(false), IsDislikedRole);
    check(sameText(a.senderId, b.senderId), SenderIdRole);
    check(sameText(a.senderName, b.senderName), SenderNameRole);
    check(sameText(a.senderAvatar, b.senderAvatar), SenderAvatarRole);
    check(before.groupedWithPrevious == after.groupedWithPrevious, GroupedWithPreviousRole);
    check(before.endsRun == after.endsRun, EndsRunRole);
    check(before.isLast == after.isLast, IsLastRole);
    return roles;
}

AiMessageListModel::Outline AiMessageListModel::outlineOf(const Row &row)
{
    const AiMessage &m = row.message;
    return {m.id,        isUser(m),  hasText(m),   m.modelId,
            m.modelName, m.senderId, m.senderName, m.senderAvatar};
}

void AiMessageListModel::reindex()
{
    rowOfId_.clear();
    rowOfId_.reserve(rows_.size());
    // The first of two rows with one id answers for it.
    for (int i = int(rows_.size()) - 1; i >= 0; --i)
        rowOfId_.insert(rows_.at(i).message.id, i);
}

AiMessageTexts *AiMessageListModel::textsFor(const AiMessage &message)
{
    auto *texts = new AiMessageTexts(this);
    // Held by the model; a view that reads the role never owns it.
    QQmlEngine::setObjectOwnership(texts, QQmlEngine::CppOwnership);
    texts->setContent(message.content);
    texts->setThought(message.thought.value_or(QString()));
    return texts;
}

void AiMessageListModel::release(const QList<Row> &rows)
{
    // Later: the views let their delegates go in the same turn, and a delegate being taken
    // down may still read its holder.
    for (const Row &row : rows)
        row.texts->deleteLater();
}

void AiMessageListModel::reset(QList<Row> rows)
{
    const qsizetype before = rows_.size();
    for (Row &row : rows)
        row.texts = textsFor(row.message);
    beginResetModel();
    const QList<Row> gone = std::exchange(rows_, std::move(rows));
    reindex();
    endResetModel();
    release(gone);
    if (before != rows_.size())
        emit countChanged();
    ++outlineRevision_;
    emit outlineChanged();
}

void AiMessageListModel::setMessages(const QString &conversationId,
                                     const QList<AiMessage> &messages)
{
    // Most publishes (a typed prompt, a loading flag) leave the messages as they were.
    if (conversationId == conversationId_ && messages.isSharedWith(shown_) &&
        messages.constData() == shown_.constData() && messages.size() == shown_.size())
        return;
    const bool otherConversation = conversationId != conversationId_;
    conversationId_ = conversationId;
    shown_ = messages;
    QList<Row> next = rowsOf(messages);

    QHash<QString, int> nextIndex;
    nextIndex.reserve(next.size());
    for (int i = int(next.size()) - 1; i >= 0; --i)
        nextIndex.insert(next.at(i).message.id, i);
    // Rows are told apart by id; a list that repeats one cannot be followed row by row.
    const bool unique = nextIndex.size() == next.size() && rowOfId_.size() == rows_.size();
    bool shared = false;
    for (const Row &row : std::as_const(rows_)) {
        if (nextIndex.contains(row.message.id)) {
            shared = true;
            break;
        }
    }
    if (!unique || (otherConversation && !shared && !rows_.isEmpty() && !next.isEmpty())) {
        reset(std::move(next));
        return;
    }

    // The messages that stay, in the old order and in the new one.
    QStringList keptBefore;
    for (const Row &row : std::as_const(rows_)) {
        if (nextIndex.contains(row.message.id))
            keptBefore.append(row.message.id);
    }
    QStringList keptAfter;
    for (const Row &row : std::as_const(next)) {
        if (rowOfId_.contains(row.message.id))
            keptAfter.append(row.message.id);
    }
    const bool inOrder = keptBefore == keptAfter;

    // Each row's message in the new list: its own id, or the id of the message that takes its
    // place. Between two messages that stay, the messages that went and those that came pair
    // up in order while they stand on the same side.
    QStringList keys;
    keys.reserve(rows_.size());
    for (const Row &row : std::as_const(rows_))
        keys.append(row.message.id);
    if (inOrder) {
        qsizetype before = 0;
        qsizetype after = 0;
        while (before < rows_.size() || after < next.size()) {
            const qsizetype goneFrom = before;
            while (before < rows_.size() && !nextIndex.contains(rows_.at(before).message.id))
                ++before;
            const qsizetype cameFrom = after;
            while (after < next.size() && !rowOfId_.contains(next.at(after).message.id))
                ++after;
            for (qsizetype k = 0; goneFrom + k < before && cameFrom + k < after; ++k) {
                if (isUser(rows_.at(goneFrom + k).message) != isUser(next.at(cameFrom + k).message))
                    break;
                keys[goneFrom + k] = next.at(cameFrom + k).message.id;
            }
            // Past the message that stays.
            ++before;
            ++after;
        }
    }

    const qsizetype countBefore = rows_.size();
    bool structural = false;
    // Rows whose message went, from the end so that earlier rows keep their places.
    for (int i = int(rows_.size()) - 1; i >= 0;) {
        if (nextIndex.contains(keys.at(i))) {
            --i;
            continue;
        }
        int first = i;
        while (first > 0 && !nextIndex.contains(keys.at(first - 1)))
            --first;
        beginRemoveRows({}, first, i);
        const QList<Row> gone = rows_.mid(first, i - first + 1);
        rows_.remove(first, i - first + 1);
        keys.remove(first, i - first + 1);
        endRemoveRows();
        release(gone);
        structural = true;
        i = first - 1;
    }
    // Rows that stay but changed places, each moved up to where it now stands.
    if (!inOrder) {
        for (int i = 0; i < keys.size(); ++i) {
            int from = i;
            for (int j = i + 1; j < keys.size(); ++j) {
                if (nextIndex.value(keys.at(j)) < nextIndex.value(keys.at(from)))
                    from = j;
            }
            if (from == i)
                continue;
            beginMoveRows({}, from, from, {}, i);
            rows_.move(from, i);
            keys.move(from, i);
            endMoveRows();
            structural = true;
        }
    }
    // New messages, in runs, where they stand in the new list.
    const QSet<QString> present(keys.cbegin(), keys.cend());
    for (int i = 0; i < next.size();) {
        if (present.contains(next.at(i).message.id)) {
            ++i;
            continue;
        }
        int last = i;
        while (last + 1 < next.size() && !present.contains(next.at(last + 1).message.id))
            ++last;
        beginInsertRows({}, i, last);
        for (int k = i; k <= last; ++k) {
            rows_.insert(k, next.at(k));
            rows_[k].texts = textsFor(next.at(k).message);
            keys.insert(k, next.at(k).message.id);
        }
        endInsertRows();
        structural = true;
        i = last + 1;
    }
    // Rows whose message or neighbours changed, each with the roles that differ.
    bool outline = false;
    bool ids = false;
    for (int i = 0; i < next.size(); ++i) {
        const QList<int> roles = changedRoles(rows_.at(i), next.at(i));
        if (roles.isEmpty())
            continue;
        outline = outline || !(outlineOf(rows_.at(i)) == outlineOf(next.at(i)));
        ids = ids || roles.contains(IdRole);
        AiMessageTexts *texts = rows_.at(i).texts;
        rows_[i] = next.at(i);
        rows_[i].texts = texts;
        texts->setContent(next.at(i).message.content);
        texts->setThought(next.at(i).message.thought.value_or(QString()));
        emit dataChanged(index(i), index(i), roles);
    }
    if (structural || ids)
        reindex();
    if (structural || outline) {
        ++outlineRevision_;
        emit outlineChanged();
    }
    if (rows_.size() != countBefore)
        emit countChanged();
}

int AiMessageListModel::indexOf(const QString &id) const
{
    return rowOfId_.value(id, -1);
}

QString AiMessageListModel::idAt(int row) const
{
    return validRow(row) ? rows_.at(row).message.id : QString();
}

bool AiMessageListModel::isUserAt(int row) const
{
    return validRow(row) && isUser(rows_.at(row).message);
}

QVariantMap AiMessageListModel::outlineAt(int row) const
{
    if (!validRow(row))
        return {};
    const Outline o = outlineOf(rows_.at(row));
    return {{QStringLiteral("id"), o.id},
            {QStringLiteral("isUser"), o.isUser},
            {QStringLiteral("hasText"), o.hasText},
            {QStringLiteral("modelId"), o.modelId.value_or(QString())},
            {QStringLiteral("modelName"), o.modelName.value_or(QString())},
            {QStringLiteral("senderId"), o.senderId.value_or(QString())},
            {QStringLiteral("senderName"), o.senderName.value_or(QString())},
            {QStringLiteral("senderAvatar"), o.senderAvatar.value_or(QString())}};
}

QString AiMessageListModel::snippetAt(int row) const
{
    return AiPageRules::previewSnippet(validRow(row) ? rows_.at(row).message.content : QString());
}

int AiMessageListModel::runStart(int row) const
{
    if (!validRow(row))
        return -1;
    while (rows_.at(row).groupedWithPrevious)
        --row;
    return row;
}

int AiMessageListModel::runEnd(int row) const
{
    if (!validRow(row))
        return -1;
    while (!rows_.at(row).endsRun)
        ++row;
    return row;
}

QString AiMessageListModel::latestId(bool user, bool withText) const
{
    for (qsizetype i = rows_.size() - 1; i >= 0; --i) {
        const AiMessage &m = rows_.at(i).message;
        if (isUser(m) == user && (!withText || hasText(m)))
            return m.id;
    }
    return {};
}

QString AiMessageListModel::floatingId(bool user, int lastRowAbove) const
{
    for (int i = std::min(lastRowAbove, int(rows_.size()) - 1); i >= 0; --i) {
        const AiMessage &m = rows_.at(i).message;
        if (isUser(m) == user && hasText(m))
            return rows_.at(runEnd(i)).message.id;
    }
    for (qsizetype i = rows_.size() - 1; i >= 0; --i) {
        const Row &row = rows_.at(i);
        if (isUser(row.message) == user && row.endsRun && hasText(row.message))
            return row.message.id;
    }
    return {};
}

QString AiMessageListModel::shownFloatingId(bool user, const QString &chosenByScroll,
                                            bool awayFromEnd) const
{
    if (awayFromEnd && !chosenByScroll.isEmpty() && rowOfId_.contains(chosenByScroll))
        return chosenByScroll;
    return latestId(user, true);
}

} // namespace vesk
