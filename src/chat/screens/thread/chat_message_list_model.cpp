/*
 * Turns a thread's messages into list rows and tells the view only what changed between two
 * versions of the thread. Each row keeps a source index into messages_ beside the values worked
 * out for it, so data() reads from both, and the two have to be brought in step whenever the
 * messages are replaced. setMessages first tries appendRows for a plain addition at the end and
 * otherwise compares a full buildRows with the shown rows in applyRows. Jumps to a message run as
 * coroutines that load older pages, and a generation counter ends those overtaken by a newer jump
 * or another thread.
 */
#include "chat_message_list_model.h"

#include "core/locale/bidi_text.h"
#include "core/locale/long_text.h"

#include <QCoro/QCoroTimer>
#include <QJsonObject>
#include <QPointer>
#include <QSet>

namespace vesk {

namespace {

// The metadata a bubble reads, its texts from outside (a task's title, a card's status and
// badge, an AI conversation's title) isolated as the body is.
QVariantMap shownMetadata(const QJsonObject &metadata)
{
    QVariantMap shown = metadata.toVariantMap();
    for (const char *key : {"task_title", "status_text", "badge_text", "ai_title"}) {
        const QJsonValue value = metadata.value(QLatin1String(key));
        // A missing key stays missing, and a value that is not a string stays as toVariantMap
        // converted it.
        if (value.isString())
            shown.insert(QString::fromLatin1(key), isolatedText(value.toString()));
    }
    return shown;
}

using namespace ChatMessageListRules;

// How much of a quoted message a reply shows.
constexpr qsizetype kShownQuoteChars = 300;

// Fetched once for each pass over the rows and handed to makeRow, so the translations are not
// looked up again for every row.
ChatPreviewTexts previewTexts()
{
    return {qtTrId("chat.voice_message"), qtTrId("chat.video"), qtTrId("chat.photo"),
            qtTrId("chat.attachment_file")};
}

// The loaded message goes before the copy stored in the reply's metadata, and a picture before any
// other file: attachments of a document and then a photo give the photo. A loaded message without
// attachments still falls through to the stored copy. The row gets its own copy, so it does not
// depend on messages_ staying as it is.
std::shared_ptr<const ChatAttachmentModel> quotedAttachment(const ChatMessageModel *quoted,
                                                            const QJsonObject &metadata)
{
    if (quoted) {
        for (const ChatAttachmentModel &attachment : quoted->attachments) {
            if (attachment.isImage())
                return std::make_shared<const ChatAttachmentModel>(attachment);
        }
        if (!quoted->attachments.isEmpty())
            return std::make_shared<const ChatAttachmentModel>(quoted->attachments.constFirst());
    }
    const QJsonValue stored = metadata.value(QStringLiteral("reply_attachment"));
    if (!stored.isObject())
        return nullptr;
    try {
        return std::make_shared<const ChatAttachmentModel>(
            ChatAttachmentModel::fromJson(stored.toObject()));
    } catch (const std::exception &) {
        // A quoted attachment that cannot be read is simply not shown.
        return nullptr;
    }
}

// A timer of zero resumes the caller only after control has gone back to the event loop, so events
// already waiting get their turn. This is the default for frameWait_, which jumpTo awaits after
// each page.
QCoro::Task<> nextTurn()
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(0);
    co_await timer;
}

} // namespace

// Compares only what makeRow worked out for the row. The source index is left out on purpose:
// older messages loaded at the top shift it for all rows without changing how they look. Changes
// in the message itself are found separately in applyRows.
bool ChatMessageRow::samePresentation(const ChatMessageRow &other) const
{
    // Every build makes new attachment objects, so equal pointers are only the quick case and the
    // values have to be compared as well.
    const bool sameQuoteAttachment =
        quoteAttachment == other.quoteAttachment ||
        (quoteAttachment && other.quoteAttachment && *quoteAttachment == *other.quoteAttachment);
    return key == other.key && own == other.own && groupedWithPrev == other.groupedWithPrev &&
           groupedWithNext == other.groupedWithNext && dateSeparator == other.dateSeparator &&
           kind == other.kind && timeText == other.timeText && hasQuote == other.hasQuote &&
           quoteText == other.quoteText && quoteName == other.quoteName && sameQuoteAttachment;
}

ChatMessageListModel::ChatMessageListModel(QObject *parent)
    : QAbstractListModel(parent), frameWait_(nextTurn)
{
    highlightTimer_.setSingleShot(true);
    highlightTimer_.setInterval(kHighlightMs);
    connect(&highlightTimer_, &QTimer::timeout, this, [this] {
        if (highlighted_.isEmpty())
            return;
        highlighted_.clear();
        emit highlightChanged();
    });
}

ChatMessageListModel::~ChatMessageListModel() = default;

int ChatMessageListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(rows_.size());
}

QHash<int, QByteArray> ChatMessageListModel::roleNames() const
{
    return {
        {KeyRole, "key"},
        {OwnRole, "own"},
        {GroupedWithPrevRole, "groupedWithPrev"},
        {GroupedWithNextRole, "groupedWithNext"},
        {TopGapRole, "topGap"},
        {BottomGapRole, "bottomGap"},
        {DateSeparatorRole, "dateSeparator"},
        {CreatedAtRole, "createdAt"},
        {ShowAvatarRole, "showAvatar"},
        {AvatarNameRole, "avatarName"},
        {AvatarUrlRole, "avatarUrl"},
        {AvatarSeedRole, "avatarSeed"},
        {CardAvatarSeedRole, "cardAvatarSeed"},
        {KindRole, "kind"},
        {TimeTextRole, "timeText"},
        {BodyRole, "body"},
        {BodyCutRole, "bodyCut"},
        {SenderIdRole, "senderId"},
        {SenderNameRole, "senderName"},
        {StatusRole, "status"},
        {ForwardedRole, "forwarded"},
        {ForwardFromNameRole, "forwardFromName"},
        {HasQuoteRole, "hasQuote"},
        {QuoteTargetIdRole, "quoteTargetId"},
        {QuoteTextRole, "quoteText"},
        {QuoteNameRole, "quoteName"},
        {QuoteAttachmentRole, "quoteAttachment"},
        {AttachmentsRole, "attachments"},
        {ImageCountRole, "imageCount"},
        {OtherAttachmentCountRole, "otherAttachmentCount"},
        {MetadataRole, "metadata"},
    };
}

// Serves the three avatar roles, with the seed as the default case. An own row takes its seed from
// the user's id, then the name; another person's row takes it from the one-to-one room's id, then
// the sender's id, then the name. Without a sender the name and address are empty.
QVariant ChatMessageListModel::avatarValue(const ChatMessageRow &row, int role) const
{
    const ChatMessageModel &m = messages_.at(row.source);
    if (row.own) {
        const QString name =
            currentUserName_.trimmed().isEmpty() ? qtTrId("common.user") : currentUserName_;
        switch (role) {
        case AvatarNameRole:
            return name;
        case AvatarUrlRole:
            return currentUserAvatar_;
        default:
            return currentUserId_.isEmpty() ? name : currentUserId_;
        }
    }
    const QString name = m.sender ? m.sender->displayName(qtTrId("common.user")) : QString();
    switch (role) {
    case AvatarNameRole:
        return name;
    case AvatarUrlRole:
        return m.sender ? m.sender->avatar : QString();
    default:
        if (!oneToOneRoomId_.isEmpty())
            return oneToOneRoomId_;
        if (m.sender && !m.sender->id.isEmpty())
            return m.sender->id;
        return name;
    }
}

QVariant ChatMessageListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rows_.size())
        return {};
    const ChatMessageRow &row = rows_.at(index.row());
    // A row on its way out may still name a place in the thread it was built from.
    if (row.source >= messages_.size())
        return {};
    const ChatMessageModel &m = messages_.at(row.source);
    switch (role) {
    case KeyRole:
        return row.key;
    case OwnRole:
        return row.own;
    case GroupedWithPrevRole:
        return row.groupedWithPrev;
    case GroupedWithNextRole:
        return row.groupedWithNext;
    case TopGapRole:
        return row.groupedWithPrev ? 2 : 10;
    case BottomGapRole:
        return row.groupedWithNext ? 2 : 10;
    case DateSeparatorRole:
        return row.dateSeparator;
    case CreatedAtRole:
        return m.createdAt;
    case ShowAvatarRole:
        // A system line stands in the middle, without a person beside it.
        return row.kind != ChatBubbleKind::SystemLine && row.groupEnd() &&
               row.key != (row.own ? ownAnchor_ : peerAnchor_);
    case AvatarNameRole:
    case AvatarUrlRole:
    case AvatarSeedRole:
        return avatarValue(row, role);
    case CardAvatarSeedRole:
        if (!oneToOneRoomId_.isEmpty())
            return oneToOneRoomId_;
        return m.sender ? m.sender->id : QString();
    case KindRole:
        return int(row.kind);
    case TimeTextRole:
        return row.timeText;
    case BodyRole:
        // The row hands out only the beginning of a long body; BodyCutRole says whether something
        // was left off, and wholeBody gives the full text.
        return isolatedText(shownTextBeginning(m.body));
    case BodyCutRole:
        return isTextCut(m.body);
    case SenderIdRole:
        return m.sender ? m.sender->id : QString();
    case SenderNameRole:
        return m.sender ? isolatedText(m.sender->displayName(qtTrId("common.user"))) : QString();
    case StatusRole:
        return int(m.status);
    case ForwardedRole:
        return !m.forwardOfId.value_or(QString()).isEmpty();
    case ForwardFromNameRole:
        return isolatedText(m.forwardFromUserName.value_or(QString()));
    case HasQuoteRole:
        return row.hasQuote;
    case QuoteTargetIdRole:
        return m.replyToId.value_or(QString());
    case QuoteTextRole:
        return isolatedText(row.quoteText);
    case QuoteNameRole:
        return isolatedText(row.quoteName);
    case QuoteAttachmentRole:
        return row.quoteAttachment ? row.quoteAttachment->toJson().toVariantMap() : QVariant();
    case AttachmentsRole: {
        // Pictures first, then the rest in order, as the bubble lays them out.
        QVariantList pictures;
        QVariantList others;
        for (const ChatAttachmentModel &attachment : m.attachments) {
            QVariantMap fields = attachment.toJson().toVariantMap();
            fields.insert(QStringLiteral("isImage"), attachment.isImage());
            (attachment.isImage() ? pictures : others).append(fields);
        }
        return pictures + others;
    }
    case ImageCountRole:
        return int(std::count_if(m.attachments.cbegin(), m.attachments.cend(),
                                 [](const ChatAttachmentModel &a) { return a.isImage(); }));
    case OtherAttachmentCountRole:
        return int(std::count_if(m.attachments.cbegin(), m.attachments.cend(),
                                 [](const ChatAttachmentModel &a) { return !a.isImage(); }));
    case MetadataRole:
        return shownMetadata(m.metadata);
    default:
        return {};
    }
}

// Builds one row from a visible message and its visible neighbours, null at either end of the
// list. It reads firstOfId_, so noteIds must already have covered messages_, or quotes of loaded
// messages would not be found.
ChatMessageRow ChatMessageListModel::makeRow(const VisibleMessage &shown,
                                             const ChatMessageModel *before,
                                             const ChatMessageModel *after,
                                             const ChatPreviewTexts &texts) const
{
    const ChatMessageModel &m = messages_.at(shown.source);
    ChatMessageRow row;
    row.key = shown.key;
    row.source = shown.source;
    row.own = isOwnMessage(m, currentUserId_);
    // Both directions ask isSameGroup with the older message first, so the lower edge of one row
    // and the upper edge of the next always agree.
    if (before)
        row.groupedWithPrev = isSameGroup(*before, m, currentUserId_);
    if (after)
        row.groupedWithNext = isSameGroup(m, *after, currentUserId_);
    // The first visible message gets a separator too, but a message without a timestamp never
    // does, as it has no day to name.
    row.dateSeparator = !isTimestampMissing(m) && (!before || !isSameDay(*before, m));
    row.kind = ChatBubbleLayout::kindOf(m);
    // System lines and AI cards show their time even when the metadata marks the timestamp as
    // missing.
    row.timeText = ChatBubbleLayout::timeText(m, row.kind == ChatBubbleKind::SystemLine ||
                                                     row.kind == ChatBubbleKind::AiCard);

    const QString replyTo = m.replyToId.value_or(QString());
    if (row.kind == ChatBubbleKind::Regular && !replyTo.isEmpty()) {
        // The quoted message is the first of the host's messages with the id.
        const qsizetype at = firstOfId_.value(replyTo, -1);
        const ChatMessageModel *quoted = at >= 0 ? &messages_.at(at) : nullptr;
        QString text;
        // The deletion notice wins over the preview stored with the reply, so a deleted text is
        // not repeated here. The preview comes next, and only when it is empty is a text made from
        // the loaded message.
        if (m.metadata.value(QStringLiteral("reply_deleted")).toBool(false) ||
            (quoted && quoted->deletedForAllAt))
            text = qtTrId("chat.deleted_message");
        else
            text = m.replyPreview;
        if (text.isEmpty() && quoted)
            text = chatMessagePreviewText(*quoted, texts);
        // A loaded message is enough for a quote, with a general word in place of the text. If the
        // message is not loaded and there is no text either, the reply shows no quote.
        row.hasQuote = !text.isEmpty() || quoted;
        if (row.hasQuote) {
            // A quote shows a line or two; a whole long message there would be laid out
            // in every reply to it.
            row.quoteText = text.isEmpty() ? qtTrId("chat.message")
                                           : shownTextBeginning(text, kShownQuoteChars);
            if (quoted && quoted->sender)
                row.quoteName = quoted->sender->displayName(QString());
            if (row.quoteName.isEmpty())
                row.quoteName = m.metadata.value(QStringLiteral("reply_sender_name")).toString();
            row.quoteAttachment = quotedAttachment(quoted, m.metadata);
        }
    }
    return row;
}

// Records the messages from the given index on. The first holder of an id keeps it, so with the
// same id at 3 and 7 firstOfId_ says 3. quotedIds_ gathers the ids that replies point to, whether
// or not they are loaded, which lets appendRows notice a new message that an earlier reply was
// waiting for.
void ChatMessageListModel::noteIds(qsizetype from)
{
    for (qsizetype n = from; n < messages_.size(); ++n) {
        const ChatMessageModel &message = messages_.at(n);
        if (!firstOfId_.contains(message.id))
            firstOfId_.insert(message.id, n);
        if (message.replyToId && !message.replyToId->isEmpty())
            quotedIds_.insert(*message.replyToId);
    }
}

// Makes the rows for the present messages_ but leaves rows_ alone, because applyRows still needs
// the old ones to compare with. Neighbours are taken from the visible messages: if 0 and 2 are
// visible and 1 is hidden, row 2 is grouped against message 0.
QList<ChatMessageRow> ChatMessageListModel::buildRows()
{
    firstOfId_.clear();
    quotedIds_.clear();
    firstOfId_.reserve(messages_.size());
    noteIds(0);
    const QList<VisibleMessage> visible = visibleMessages(messages_);
    const ChatPreviewTexts texts = previewTexts();
    QList<ChatMessageRow> rows;
    rows.reserve(visible.size());
    for (qsizetype i = 0; i < visible.size(); ++i)
        rows.append(makeRow(
            visible.at(i), i > 0 ? &messages_.at(visible.at(i - 1).source) : nullptr,
            i + 1 < visible.size() ? &messages_.at(visible.at(i + 1).source) : nullptr, texts));
    return rows;
}

// The quick way for messages added at the end. It returns false before touching anything when the
// case does not fit, so the caller can fall back to applyRows; true means the rows are up to date,
// even if no row was added.
bool ChatMessageListModel::appendRows(const QList<ChatMessageModel> &previous)
{
    const qsizetype old = previous.size();
    // Without earlier messages or shown rows there is nothing to build on, and a list that did not
    // grow is not an addition.
    if (old == 0 || rows_.isEmpty() || messages_.size() <= old)
        return false;
    // The rows shown stay only when every earlier message is the very one they show, and no
    // new message is one they quote or one already in the thread.
    QSet<QString> added;
    for (qsizetype n = old; n < messages_.size(); ++n) {
        const QString &id = messages_.at(n).id;
        if (id.isEmpty() || firstOfId_.contains(id) || quotedIds_.contains(id) ||
            added.contains(id))
            return false;
        added.insert(id);
    }
    // One earlier message that differs is enough to give up, since this path never refreshes the
    // content of rows already shown.
    for (qsizetype n = 0; n < old; ++n)
        if (!(messages_.at(n) == previous.at(n)))
            return false;

    // Has to come before makeRow, so that a new reply can find a message it quotes from the same
    // batch.
    noteIds(old);
    QList<VisibleMessage> visible = visibleMessages(messages_.mid(old));
    if (visible.isEmpty())
        return true;
    // The tail was numbered from 0. With 50 earlier messages its first one, source 0, is really
    // number 50 in messages_.
    for (VisibleMessage &shown : visible)
        shown.source += old;
    const ChatPreviewTexts texts = previewTexts();
    const int first = int(rows_.size());
    // The last shown row, not the last earlier message, is the neighbour of the first new row, as
    // messages after it may be hidden. Its source is still right because the earlier messages were
    // found unchanged.
    const ChatMessageModel &last = messages_.at(rows_.constLast().source);
    QList<ChatMessageRow> rows;
    rows.reserve(visible.size());
    for (qsizetype i = 0; i < visible.size(); ++i)
        rows.append(makeRow(
            visible.at(i), i > 0 ? &messages_.at(visible.at(i - 1).source) : &last,
            i + 1 < visible.size() ? &messages_.at(visible.at(i + 1).source) : nullptr, texts));
    // The last index is inclusive: 3 rows after 50 are announced as 50 to 52.
    beginInsertRows({}, first, first + int(rows.size()) - 1);
    for (ChatMessageRow &row : rows) {
        // The size before the append is the new row's index, and the key has to be read before the
        // row is moved away.
        rowOfKey_.insert(row.key, int(rows_.size()));
        rows_.append(std::move(row));
    }
    endInsertRows();
    // The row that was last may now be grouped with the first new one.
    const bool grouped = isSameGroup(last, messages_.at(rows_.at(first).source), currentUserId_);
    // rows_ was not empty on entry, so first - 1 is a real row.
    if (rows_[first - 1].groupedWithNext != grouped) {
        rows_[first - 1].groupedWithNext = grouped;
        emit dataChanged(index(first - 1), index(first - 1));
    }
    emit countChanged();
    return true;
}

// Brings rows_ to next, with messages_ already new and previous holding the messages the shown
// rows were built from. The steps depend on their order: compare, remove, insert, then refresh.
// From a, b, c to b, c, d, row 0 is removed and d goes in at 2. rowOfKey_ describes the old rows
// until the very end, because that is how the steps tell a new row from one that stays.
void ChatMessageListModel::applyRows(QList<ChatMessageRow> next,
                                     const QList<ChatMessageModel> &previous)
{
    const int before = int(rows_.size());
    QHash<QString, int> nextIndex;
    nextIndex.reserve(next.size());
    for (int i = 0; i < next.size(); ++i)
        nextIndex.insert(next.at(i).key, i);

    // Rows that stay must keep their order; anything else is a new thread for the view.
    QStringList keptBefore;
    for (const ChatMessageRow &row : std::as_const(rows_)) {
        if (nextIndex.contains(row.key))
            keptBefore.append(row.key);
    }
    QStringList keptAfter;
    for (const ChatMessageRow &row : std::as_const(next)) {
        if (rowOfKey_.contains(row.key))
            keptAfter.append(row.key);
    }
    // Going from a, b, c to b, a, c keeps all three keys but in another order. The steps below
    // cannot express a move, so the whole model is reset.
    if (keptBefore != keptAfter) {
        beginResetModel();
        rows_ = std::move(next);
        endResetModel();
    } else {
        // The rows that stay are judged against what they showed before any row moves; then
        // they name their message's new place, since the view may read any row while rows
        // come and go.
        QSet<QString> changed;
        for (ChatMessageRow &row : rows_) {
            const int at = nextIndex.value(row.key, -1);
            if (at < 0)
                continue;
            const ChatMessageRow &fresh = next.at(at);
            // Here row.source still counts in previous. When only the user's id changed, previous
            // is messages_ itself, and just the presentation can differ.
            if (!row.samePresentation(fresh) ||
                !(previous.at(row.source) == messages_.at(fresh.source)))
                changed.insert(row.key);
            // Overwritten only after the comparison above, which needs the old place.
            row.source = fresh.source;
        }
        // Removed rows, from the end so that earlier indexes stay valid.
        for (int i = int(rows_.size()) - 1; i >= 0;) {
            if (nextIndex.contains(rows_.at(i).key)) {
                --i;
                continue;
            }
            // Neighbouring rows that go are removed in one step: of a, b, c, d without b and c,
            // rows 1 to 2 go together and the loop continues at 0.
            int first = i;
            while (first > 0 && !nextIndex.contains(rows_.at(first - 1).key))
                --first;
            beginRemoveRows({}, first, i);
            rows_.remove(first, i - first + 1);
            endRemoveRows();
            i = first - 1;
        }
        // New rows, in runs, where they stand in the new list.
        for (int i = 0; i < next.size();) {
            if (rowOfKey_.contains(next.at(i).key)) {
                ++i;
                continue;
            }
            // Everything before i already matches next, since removed rows are gone and the kept
            // ones are in order. So an index in next is also the right place in rows_.
            int last = i;
            while (last + 1 < next.size() && !rowOfKey_.contains(next.at(last + 1).key))
                ++last;
            beginInsertRows({}, i, last);
            // The run is opened with empty rows and filled before endInsertRows, so the view is
            // told of it only when it is complete.
            rows_.insert(i, last - i + 1, ChatMessageRow());
            for (int k = i; k <= last; ++k)
                rows_[k] = next.at(k);
            endInsertRows();
            i = last + 1;
        }
        // Rows whose content, group or quote changed.
        for (int i = 0; i < next.size(); ++i) {
            if (!changed.contains(next.at(i).key))
                continue;
            int last = i;
            while (last + 1 < next.size() && changed.contains(next.at(last + 1).key))
                ++last;
            for (int k = i; k <= last; ++k)
                rows_[k] = next.at(k);
            emit dataChanged(index(i), index(last));
            i = last;
        }
    }
    // Only now, since the insert step still had to look up the old keys. The count is compared as
    // a whole: one row out and one in emits no countChanged.
    rowOfKey_ = std::move(nextIndex);
    if (before != rows_.size())
        emit countChanged();
}

// Replaces the whole thread. messages_ is set before the rows are touched because makeRow and
// data() read from it, and the old list is kept, as both update paths compare against it.
void ChatMessageListModel::setMessages(const QList<ChatMessageModel> &messages)
{
    const QList<ChatMessageModel> previous = messages_;
    messages_ = messages;
    // A busy room adds a few messages at the end a frame: only their rows are made.
    if (!appendRows(previous))
        applyRows(buildRows(), previous);

    // Sent after the rows are in place, so whoever scrolls in answer already finds the new rows.
    // An addition at the end also tells whether its last message is the user's own.
    switch (classifyChange(previous, messages_)) {
    case ThreadChange::appended:
        emit appendedAtEnd(isOwnMessage(messages_.constLast(), currentUserId_));
        break;
    case ThreadChange::prepended:
        emit prependedAtTop();
        break;
    case ThreadChange::other:
        break;
    }
}

void ChatMessageListModel::setMessagesJson(const QVariantList &messages)
{
    QList<ChatMessageModel> records;
    records.reserve(messages.size());
    for (const QVariant &message : messages) {
        try {
            records.append(
                ChatMessageModel::fromJson(QJsonObject::fromVariantMap(message.toMap())));
        } catch (const std::exception &) {
            // A record that cannot be read is not shown.
        }
    }
    // Goes on even when no record could be read, which empties the list.
    setMessages(records);
}

// The id is looked up as a row key. The answer is -1 for a message that is loaded but hidden as
// well as for one that is not loaded.
int ChatMessageListModel::rowOfMessage(const QString &id) const
{
    return rowOfKey_.value(id, -1);
}

// The bounds are checked again because a view may ask in the middle of an update, when rowOfKey_
// still describes the old rows.
QString ChatMessageListModel::wholeBody(const QString &key) const
{
    const int row = rowOfKey_.value(key, -1);
    if (row < 0 || row >= rows_.size() || rows_.at(row).source >= messages_.size())
        return {};
    return messages_.at(rows_.at(row).source).body;
}

// Starts an empty list for another thread, so it has to be called before setMessages brings that
// thread's messages, or they would be dropped. All fields are cleared before the first signal
// after the reset, and threadReset comes last. firstOfId_ and quotedIds_ may keep old ids: with no
// rows left, the next setMessages goes through buildRows, which clears them.
void ChatMessageListModel::setThreadKey(const QString &key)
{
    if (key == threadKey_)
        return;
    threadKey_ = key;
    // Ends a jump that is still waiting for a page of the old thread.
    ++jumpGeneration_;
    highlightTimer_.stop();
    highlighted_.clear();
    ownAnchor_.clear();
    peerAnchor_.clear();
    beginResetModel();
    messages_.clear();
    rows_.clear();
    rowOfKey_.clear();
    endResetModel();
    emit countChanged();
    emit highlightChanged();
    emit anchorsChanged();
    emit threadKeyChanged();
    emit threadReset();
}

void ChatMessageListModel::setCurrentUserId(const QString &id)
{
    if (id == currentUserId_)
        return;
    currentUserId_ = id;
    // Ownership and grouping both depend on the user's id, so every row is worked out again. The
    // messages are the same before and after, so only rows that now look different are signalled.
    applyRows(buildRows(), messages_);
    emit currentUserIdChanged();
}

void ChatMessageListModel::setOneToOneRoomId(const QString &id)
{
    if (id == oneToOneRoomId_)
        return;
    oneToOneRoomId_ = id;
    // The room's id feeds nothing but the two seeds, so the rows themselves can stay.
    if (!rows_.isEmpty())
        emit dataChanged(index(0), index(int(rows_.size()) - 1),
                         {AvatarSeedRole, CardAvatarSeedRole});
    emit currentUserIdChanged();
}

void ChatMessageListModel::setCurrentUser(const QString &name, const QString &avatar)
{
    if (name == currentUserName_ && avatar == currentUserAvatar_)
        return;
    currentUserName_ = name;
    currentUserAvatar_ = avatar;
    // The seed is among the roles because the name stands in for it while the user's id is empty.
    if (!rows_.isEmpty())
        emit dataChanged(index(0), index(int(rows_.size()) - 1),
                         {AvatarNameRole, AvatarUrlRole, AvatarSeedRole});
    emit currentUserChanged();
}

void ChatMessageListModel::setListWidth(double width)
{
    const RowGeometry next = rowGeometry(width);
    // Widths that lead to the same geometry emit nothing, so the view may call this on each
    // resize.
    if (next == geometry_)
        return;
    geometry_ = next;
    emit geometryChanged();
}

// Finds one anchor for the user's own side and one for the other side: the end of the newest group
// that has a row on screen. With rows 3 to 5 visible, row 5 own and grouped with row 6, the own
// anchor is row 6, although it lies below the screen. An empty list clears both anchors.
void ChatMessageListModel::updateAnchors(int firstVisibleRow, int lastVisibleRow)
{
    QString own;
    QString peer;
    const int count = int(rows_.size());
    if (count > 0) {
        const auto groupEndFrom = [this, count](int row) {
            while (row + 1 < count && rows_.at(row).groupedWithNext)
                ++row;
            return row;
        };
        bool haveOwn = false;
        bool havePeer = false;
        if (firstVisibleRow >= 0 && lastVisibleRow >= firstVisibleRow) {
            // Walks upwards from the newest visible row and stops once both sides are found. The
            // range is clamped because the view's rows may lie outside the present list.
            for (int row = std::min(lastVisibleRow, count - 1);
                 row >= std::max(firstVisibleRow, 0) && !(haveOwn && havePeer); --row) {
                const bool isOwn = rows_.at(row).own;
                if ((isOwn ? haveOwn : havePeer) ||
                    rows_.at(row).kind == ChatBubbleKind::SystemLine)
                    continue;
                const QString key = rows_.at(groupEndFrom(row)).key;
                (isOwn ? own : peer) = key;
                (isOwn ? haveOwn : havePeer) = true;
            }
        }
        // A side with nothing on screen: its newest group end.
        for (int row = count - 1; row >= 0 && !(haveOwn && havePeer); --row) {
            const ChatMessageRow &r = rows_.at(row);
            if (!r.groupEnd() || (r.own ? haveOwn : havePeer) ||
                r.kind == ChatBubbleKind::SystemLine)
                continue;
            (r.own ? own : peer) = r.key;
            (r.own ? haveOwn : havePeer) = true;
        }
    }
    if (own == ownAnchor_ && peer == peerAnchor_)
        return;
    // The old anchors get their avatar back and the new ones give theirs up, so both need a
    // signal. Empty keys and rows that have gone give -1 and are skipped.
    const QStringList touched{ownAnchor_, peerAnchor_, own, peer};
    ownAnchor_ = own;
    peerAnchor_ = peer;
    for (const QString &key : touched) {
        const int row = rowOfMessage(key);
        if (row >= 0)
            emit dataChanged(index(row), index(row), {ShowAvatarRole});
    }
    emit anchorsChanged();
}

// Walks back to the first row of the group: with rows 4 to 6 grouped, 6 gives 4. A row outside the
// list gives -1.
int ChatMessageListModel::groupStartRow(int row) const
{
    if (row < 0 || row >= rows_.size())
        return -1;
    while (row > 0 && rows_.at(row).groupedWithPrev)
        --row;
    return row;
}

bool ChatMessageListModel::isJumpCurrent(int generation, const QString &threadKey) const
{
    return generation == jumpGeneration_ && threadKey == threadKey_;
}

void ChatMessageListModel::scrollToMessage(const QString &id)
{
    // The task is not awaited. A QCoro coroutine starts at once and runs on after its task object
    // is dropped, so jumpTo has to check for itself whether the model still exists.
    jumpTo(id);
}

// Loads older pages until the message is there, then asks the view to scroll to its row. It stops
// early after kMaxJumpPages pages or when a page brings nothing new. The id is taken by value
// because it must outlive the caller's string across the waits.
QCoro::Task<> ChatMessageListModel::jumpTo(QString id)
{
    // Raising the counter makes every earlier jump out of date, so only the latest one can reach
    // its signal.
    const int generation = ++jumpGeneration_;
    const QString thread = threadKey_;
    const Liveness::Guard alive = liveness_.guard();
    const auto present = [this, &id] {
        return std::any_of(messages_.cbegin(), messages_.cend(),
                           [&id](const ChatMessageModel &m) { return m.id == id; });
    };
    if (loadOlder_) {
        for (int page = 0; page < kMaxJumpPages && !present(); ++page) {
            const qsizetype before = messages_.size();
            co_await loadOlder_();
            // The guard is asked first: once the model is gone, isJumpCurrent would read members
            // that no longer exist. The same check follows each wait.
            if (!alive || !isJumpCurrent(generation, thread))
                co_return;
            co_await frameWait_();
            if (!alive || !isJumpCurrent(generation, thread))
                co_return;
            // No growth means that there is nothing older to fetch, so further pages would be
            // asked for in vain.
            if (messages_.size() == before)
                break;
        }
    }
    // No row means no signal: the message was not found, or it is loaded but hidden.
    const int row = rowOfMessage(id);
    if (row >= 0)
        emit jumpRequested(row, generation, id);
}

// The view's answer to jumpRequested, with the generation it was given. A late answer from an
// overtaken jump, or one whose row has gone meanwhile, is ignored.
void ChatMessageListModel::jumpReached(int generation, const QString &id)
{
    if (generation != jumpGeneration_ || rowOfMessage(id) < 0)
        return;
    highlighted_ = id;
    // Starting a running timer begins its interval anew, so a second jump gets the full highlight
    // time.
    highlightTimer_.start();
    emit highlightChanged();
}

} // namespace vesk
