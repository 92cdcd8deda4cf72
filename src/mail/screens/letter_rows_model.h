#pragma once

#include "letter_row_data.h"

#include "mail/data/letter_summary.h"

#include <QAbstractListModel>
#include <QQmlEngine>

#include <functional>

namespace vesk {

// The rows of the mailbox list: each summary with what its row derives from it and from the
// stored letter (sender, people, counters, preview, label). Rebuilt whole on every new list.
class LetterRowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the mailbox screen")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role
    {
        LetterIdRole = Qt::UserRole + 1,
        SubjectRole,
        NumberRole,
        BoldRole,
        DateTextRole,
        HasDateRole,
        HasSenderRole,
        SenderNameRole,
        SenderAvatarRole,
        PeopleRole,
        HiddenPeopleRole,
        ReplyCountRole,
        AttachmentCountRole,
        PreviewNameRole,
        PreviewAvatarRole,
        PreviewTextRole,
        LabelTextRole,
        LabelColorRole,
        NeedsParafRole,
    };
    Q_ENUM(Role)

    struct Row
    {
        LetterSummary summary;
        LetterRowData data;
        QString dateText;

        friend bool operator==(const Row &, const Row &) = default;
    };

    explicit LetterRowsModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(QList<Row> rows);
    const QList<Row> &rows() const { return rows_; }
    bool isOutbox() const { return outbox_; }
    // The rows' bold subjects follow it.
    void setOutbox(bool outbox);

Q_SIGNALS:
    void countChanged();

private:
    QList<Row> rows_;
    bool outbox_ = false;
};

} // namespace vesk
