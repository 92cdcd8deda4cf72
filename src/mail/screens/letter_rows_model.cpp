#include "letter_rows_model.h"

#include "mail/data/mail_labels.h"

#include <QVariantMap>

namespace vesk {

namespace {

QVariantMap personValue(const LetterPerson &person)
{
    return {
        {QStringLiteral("id"), person.id},           {QStringLiteral("name"), person.displayName},
        {QStringLiteral("initial"), person.initial}, {QStringLiteral("avatar"), person.avatar},
        {QStringLiteral("imageUrl"), person.avatar}, {QStringLiteral("role"), person.role}};
}

} // namespace

LetterRowsModel::LetterRowsModel(QObject *parent) : QAbstractListModel(parent) {}

int LetterRowsModel::rowCount(const QModelIndex &parent) const
{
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
        return summary.subject;
    case NumberRole:
        return summary.number;
    case BoldRole:
        return !summary.isRead && !outbox_;
    case DateTextRole:
        return row.dateText;
    case HasDateRole:
        return summary.sentAt.has_value();
    case HasSenderRole:
        return row.data.sender.has_value();
    case SenderNameRole:
        return row.data.sender ? row.data.sender->displayName : QString();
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
        return row.data.previewPerson.displayName;
    case PreviewAvatarRole:
        return row.data.previewPerson.avatar;
    case PreviewTextRole:
        return row.data.previewText;
    case LabelTextRole:
        return row.data.labelText;
    case LabelColorRole: {
        const std::optional<TaskLabel> label = mailLabelFor(row.data.labelText);
        return label ? label->color : QString();
    }
    case NeedsParafRole:
        return summary.needsParaf;
    default:
        return {};
    }
}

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

void LetterRowsModel::setRows(QList<Row> rows)
{
    const bool countChanges = rows.size() != rows_.size();
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

} // namespace vesk
