#pragma once

#include "ai/data/ai_records.h"
#include "ai_message_texts.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QQmlEngine>
#include <QString>
#include <QVariantMap>

namespace vesk {

// The open conversation's messages as the conversation page lists them, oldest first: each
// message's own fields and where it stands among its neighbours.
//
// The view model hands over the whole list with every publish, and the model keeps in step by
// message id, so that a streamed token reaches the view as one row's content and nothing else:
// a message that did not change says nothing, a changed one reports only the roles that
// differ, messages that come, go or move are inserted, removed and moved where they stand (an
// older page above the rows on screen). A message that takes the place of one that went, on
// the same side, takes over its row: the server's ids for a draft's prompt and answer, or a
// regenerated answer in place of the old one. Another conversation with none of the shown
// messages resets the model.
class AiMessageListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The open conversation's view model owns it")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    // Raised whenever a message comes, goes or moves, or anything the page reads of the rows
    // outside their delegates (outlineAt) changes; not by the text of a streamed token.
    Q_PROPERTY(int outlineRevision READ outlineRevision NOTIFY outlineChanged)

public:
    enum Role
    {
        // The message's id ("messageId": QML keeps "id" for itself).
        IdRole = Qt::UserRole + 1,
        // A prompt; anything else stands on the model's side.
        IsUserRole,
        // Markdown for answers, plain text for prompts.
        ContentRole,
        // The model's reasoning before an answer ("" for none).
        ThoughtRole,
        ModelIdRole,
        ModelNameRole,
        // "9:05"
        FormattedTimeRole,
        IsStreamingRole,
        IsErrorRole,
        // A failed answer's text ("" for none).
        ErrorMessageRole,
        // The prompt's attachments as maps: "id", "name", "type" and, when known, "url",
        // "sizeText", "projectId", "projectIcon" and "projectColor".
        AttachmentsRole,
        IsLikedRole,
        IsDislikedRole,
        // Who wrote a prompt, as the server names them ("" for unknown).
        SenderIdRole,
        SenderNameRole,
        SenderAvatarRole,
        // The previous message stands on the same side.
        GroupedWithPreviousRole,
        // The next message stands on the other side, or there is none: the run's avatar goes
        // beside this one.
        EndsRunRole,
        // The newest message of the conversation.
        IsLastRole,
        // The row's AiMessageTexts: its content and thought as C++ properties, the same object
        // for as long as the row stands (a message taking over the row takes it over too). A
        // delegate reads the streaming texts through it, never as a property of its own.
        TextsRole,
    };
    Q_ENUM(Role)

    explicit AiMessageListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The messages of the conversation with that id, oldest first.
    void setMessages(const QString &conversationId, const QList<AiMessage> &messages);
    const QString &conversationId() const { return conversationId_; }
    int outlineRevision() const { return outlineRevision_; }

    // For the page, which measures rows by message and places the floating avatars. None of
    // these hands a message's text over.
    // The row of the message with that id, -1 for none.
    Q_INVOKABLE int indexOf(const QString &id) const;
    Q_INVOKABLE QString idAt(int row) const;
    Q_INVOKABLE bool isUserAt(int row) const;
    // A row without its texts: "id", "isUser", "hasText", "modelId", "modelName", "senderId",
    // "senderName" and "senderAvatar"; an empty map for none.
    Q_INVOKABLE QVariantMap outlineAt(int row) const;
    // The message's first words, for a preview ("..." for none).
    Q_INVOKABLE QString snippetAt(int row) const;
    // The first and the last row of the run of one side that holds the row.
    Q_INVOKABLE int runStart(int row) const;
    Q_INVOKABLE int runEnd(int row) const;
    // The newest message of one side (prompts or answers), "" for none; with `withText` only
    // one that has text or is still streaming.
    Q_INVOKABLE QString latestId(bool user, bool withText) const;
    // The message whose run's avatar floats for one side, when the rows up to `lastRowAbove`
    // stand above the bottom of the page: the end of the run of the lowest of those messages
    // of that side that has text or streams; with none of them, the newest run end of that
    // side that has text or streams; else "".
    Q_INVOKABLE QString floatingId(bool user, int lastRowAbove) const;
    // The message whose run's avatar floats for one side now: while the reader is away from the
    // end, the one the last scroll chose (floatingId) as long as it is still there; otherwise
    // the newest of that side with text or streaming; "" for none.
    Q_INVOKABLE QString shownFloatingId(bool user, const QString &chosenByScroll,
                                        bool awayFromEnd) const;

Q_SIGNALS:
    void countChanged();
    void outlineChanged();

private:
    struct Row
    {
        AiMessage message;
        bool groupedWithPrevious = false;
        bool endsRun = false;
        bool isLast = false;
        // Made when the row goes in, given to each message that takes the row.
        AiMessageTexts *texts = nullptr;
    };
    // What outlineAt gives of a row.
    struct Outline
    {
        QString id;
        bool isUser = false;
        bool hasText = false;
        std::optional<QString> modelId;
        std::optional<QString> modelName;
        std::optional<QString> senderId;
        std::optional<QString> senderName;
        std::optional<QString> senderAvatar;

        friend bool operator==(const Outline &, const Outline &) = default;
    };

    static QList<Row> rowsOf(const QList<AiMessage> &messages);
    static QList<int> changedRoles(const Row &before, const Row &after);
    static Outline outlineOf(const Row &row);
    static bool isUser(const AiMessage &message);
    static bool hasText(const AiMessage &message);
    void reset(QList<Row> rows);
    void reindex();
    // The row's texts holder, made for it.
    AiMessageTexts *textsFor(const AiMessage &message);
    // Holders of rows that went are let go once the views dropped their rows.
    static void release(const QList<Row> &rows);
    bool validRow(int row) const { return row >= 0 && row < rows_.size(); }

    QList<Row> rows_;
    QHash<QString, int> rowOfId_;
    QString conversationId_;
    // The list last handed over: a publish that left the messages alone shares it.
    QList<AiMessage> shown_;
    int outlineRevision_ = 0;
};

} // namespace vesk
