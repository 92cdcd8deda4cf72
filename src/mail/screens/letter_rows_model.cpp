/*
 * Serves mailbox rows to a list view. Rows arrive complete, with their display data already worked
 * out, and data() mostly hands out fields, isolating names and subjects for mixed text directions.
 * A new list is compared with the present one by letter id, and the view is told of the smallest
 * changes that lead from one to the other, so scroll position and unchanged rows survive a
 * refresh. Only a reordered list or repeated ids cause a full reset.
 */
#include "letter_rows_model.h"

#include "core/locale/bidi_text.h"
#include "mail/data/mail_labels.h"

#include <QSet>
#include <QVariantMap>

namespace vesk {

namespace {

// One person as a map for the view; the avatar is given under two keys, "avatar" and "imageUrl".
QVariantMap personValue(const LetterPerson &person)
{
    return {{QStringLiteral("id"), person.id},
            {QStringLiteral("name"), isolatedText(person.displayName)},
            {QStringLiteral("initial"), person.initial},
            {QStringLiteral("avatar"), person.avatar},
            {QStringLiteral("imageUrl"), person.avatar},
            {QStringLiteral("role"), person.role}};
}

} // namespace

LetterRowsModel::LetterRowsModel(QObject *parent) : QAbstractListModel(parent) {}

int LetterRowsModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children, so a valid parent has none to count.
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant LetterRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const Row &row = rows_.at(index.row());
    const LetterSummary &summary = row.summary;
    switch (role) {
    case LetterIdRole:
        return summary.id;
    case SubjectRole:
        return isolatedText(summary.subject);
    case NumberRole:
        return summary.number;
    case BoldRole:
        // Unread letters are bold, except in the outbox, where none is.
        return !summary.isRead && !outbox_;
    case DateTextRole:
        return row.dateText;
    case HasDateRole:
        return summary.sentAt.has_value();
    case HasSenderRole:
        return row.data.sender.has_value();
    case SenderNameRole:
        return row.data.sender ? isolatedText(row.data.sender->displayName) : QString();
    case SenderAvatarRole:
        return row.data.sender ? row.data.sender->avatar : QString();
    case PeopleRole: {
        QVariantList people;
        for (const LetterPerson &person : row.data.people)
            people.append(personValue(person));
        return people;
    }
    case HiddenPeopleRole:
        return row.data.hiddenPeople;
    case ReplyCountRole:
        return row.data.replyCount;
    case AttachmentCountRole:
        return row.data.attachmentCount;
    case PreviewNameRole:
        return isolatedText(row.data.previewPerson.displayName);
    case PreviewAvatarRole:
        return row.data.previewPerson.avatar;
    case PreviewTextRole:
        return row.data.shownPreviewText;
    case LabelTextRole:
        return row.data.labelText;
    case LabelColorRole: {
        // Looked up by the label's text at each read; a text without a known label gives an empty
        // color.
        const std::optional<TaskLabel> label = mailLabelFor(row.data.labelText);
        return label ? label->color : QString();
    }
    case NeedsParafRole:
        return summary.needsParaf;
    default:
        return {};
    }
}

// These names are how the view's delegates read the roles, so renaming one here breaks the
// bindings that use it.
QHash<int, QByteArray> LetterRowsModel::roleNames() const
{
    return {{LetterIdRole, "letterId"},
            {SubjectRole, "subject"},
            {NumberRole, "number"},
            {BoldRole, "bold"},
            {DateTextRole, "dateText"},
            {HasDateRole, "hasDate"},
            {HasSenderRole, "hasSender"},
            {SenderNameRole, "senderName"},
            {SenderAvatarRole, "senderAvatar"},
            {PeopleRole, "people"},
            {HiddenPeopleRole, "hiddenPeople"},
            {ReplyCountRole, "replyCount"},
            {AttachmentCountRole, "attachmentCount"},
            {PreviewNameRole, "previewName"},
            {PreviewAvatarRole, "previewAvatar"},
            {PreviewTextRole, "previewText"},
            {LabelTextRole, "labelText"},
            {LabelColorRole, "labelColor"},
            {NeedsParafRole, "needsParaf"}};
}

void LetterRowsModel::setOutbox(bool outbox)
{
    if (outbox == outbox_)
        return;
    outbox_ = outbox;
    // Bold is the one role that depends on the flag, so only it is announced. An empty list has no
    // first and last row to name.
    if (!rows_.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(rows_.size()) - 1), {BoldRole});
}

// Replaces the rows in three passes: remove the gone, insert the new, update the changed. From A B
// C D to A D E, rows 1 to 2 are removed, E is inserted at 2, and A and D are announced only if
// their content differs.
void LetterRowsModel::setRows(QList<Row> rows)
{
    const qsizetype before = rows_.size();
    const auto idsOf = [](const QList<Row> &list) {
        QStringList ids;
        ids.reserve(list.size());
        for (const Row &row : list)
            ids.append(row.summary.id);
        return ids;
    };
    const QStringList oldIds = idsOf(rows_);
    const QStringList newIds = idsOf(rows);
    const QSet<QString> oldSet(oldIds.cbegin(), oldIds.cend());
    const QSet<QString> newSet(newIds.cbegin(), newIds.cend());
    // The letters present in both lists, in the old order and below in the new one. If the two
    // differ, removing and inserting alone cannot lead to the new list. A set smaller than its id
    // list means a repeated id, which would make matching by id ambiguous.
    QStringList keptBefore;
    for (const QString &id : oldIds)
        if (newSet.contains(id))
            keptBefore.append(id);
    QStringList keptAfter;
    for (const QString &id : newIds)
        if (oldSet.contains(id))
            keptAfter.append(id);
    // A new page, a letter that came or went, a refresh of the same letters: only those rows
    // change, so the list keeps the reader's place. Letters in another order (or repeated ids)
    // are a new list.
    if (keptBefore != keptAfter || oldSet.size() != oldIds.size() ||
        newSet.size() != newIds.size()) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    } else {
        // Runs from the end so that a removal does not shift the rows still to be checked.
        // Neighbouring rows go in one step, giving the view one notice per gap.
        for (qsizetype i = rows_.size() - 1; i >= 0;) {
            if (newSet.contains(rows_.at(i).summary.id)) {
                --i;
                continue;
            }
            qsizetype first = i;
            while (first > 0 && !newSet.contains(rows_.at(first - 1).summary.id))
                --first;
            beginRemoveRows({}, int(first), int(i));
            rows_.remove(first, i - first + 1);
            endRemoveRows();
            i = first - 1;
        }
        // Runs from the front: everything before i already matches the new list, so the new index
        // is also the right place to insert. Afterwards both lists have the same length and ids in
        // the same order.
        for (qsizetype i = 0; i < rows.size();) {
            if (oldSet.contains(rows.at(i).summary.id)) {
                ++i;
                continue;
            }
            qsizetype last = i;
            while (last + 1 < rows.size() && !oldSet.contains(rows.at(last + 1).summary.id))
                ++last;
            beginInsertRows({}, int(i), int(last));
            for (qsizetype k = i; k <= last; ++k)
                rows_.insert(k, rows.at(k));
            endInsertRows();
            i = last + 1;
        }
        // Only the rows whose letter changed are told: a row told anew rebuilds its bindings
        // and its avatars, and a page added below a long list would redo every row on screen.
        for (qsizetype i = 0; i < rows.size();) {
            // Compares whole rows at the same index, which is sound only because the passes above
            // have lined up the ids.
            if (rows_.at(i) == rows.at(i)) {
                ++i;
                continue;
            }
            qsizetype last = i;
            while (last + 1 < rows.size() && !(rows_.at(last + 1) == rows.at(last + 1)))
                ++last;
            // Stored before the signal, as the view may read the rows again while handling it.
            std::copy(rows.cbegin() + i, rows.cbegin() + last + 1, rows_.begin() + i);
            Q_EMIT dataChanged(index(int(i)), index(int(last)));
            i = last + 1;
        }
    }
    // Compared with the size at the start, so a letter gone and another come in the same update
    // leave the count unannounced.
    if (before != rows_.size())
        Q_EMIT countChanged();
}

} // namespace vesk
