#pragma once

#include "chat/data/chat_message_model.h"
#include "chat_bubble_layout.h"
#include "chat_message_list_rules.h"
#include "core/app/liveness.h"

#include <QAbstractListModel>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QQmlEngine>
#include <QSet>
#include <QTimer>

#include <functional>
#include <memory>

namespace vesk {

// One row of the message list, worked out once per change of the thread.
// A drawn message as the list shows it. The message itself stays in the model's thread and
// is named by its place there, so that a long room is held once.
struct ChatMessageRow
{
    QString key;
    qsizetype source = 0;
    bool own = false;
    bool groupedWithPrev = false;
    bool groupedWithNext = false;
    bool dateSeparator = false;
    ChatBubbleKind::Value kind = ChatBubbleKind::Regular;
    QString timeText;
    // The reply quote of a regular bubble.
    bool hasQuote = false;
    QString quoteText;
    QString quoteName;
    std::shared_ptr<const ChatAttachmentModel> quoteAttachment;

    bool groupEnd() const { return !groupedWithNext; }
    // Everything but the message drawn the same.
    bool samePresentation(const ChatMessageRow &other) const;
};

// The thread of a chat room, a letter's replies or a task's reports as the list view shows
// it: oldest first, the messages that are drawn, each with its group, date separator, form,
// time and reply quote; the row geometry at the list's width; the anchors of the floating
// avatars; and the jumps to a message.
//
// A new list of messages changes only the rows that differ: an older page arriving at the top
// is inserted above the rows on screen, so that the view keeps the message under the user's
// eyes where it is; new messages at the end are inserted there. A new thread key resets the
// model and cancels every jump.
class ChatMessageListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(QString threadKey READ threadKey WRITE setThreadKey NOTIFY threadKeyChanged)
    Q_PROPERTY(
        QString currentUserId READ currentUserId WRITE setCurrentUserId NOTIFY currentUserIdChanged)
    // Set for a direct or convo room: the colour seed of the peer's avatars.
    Q_PROPERTY(QString oneToOneRoomId READ oneToOneRoomId WRITE setOneToOneRoomId NOTIFY
                   currentUserIdChanged)
    // The signed-in user's name and picture, for the own avatars.
    Q_PROPERTY(QString currentUserName READ currentUserName WRITE setCurrentUserName NOTIFY
                   currentUserChanged)
    Q_PROPERTY(QString currentUserAvatar READ currentUserAvatar WRITE setCurrentUserAvatar NOTIFY
                   currentUserChanged)
    Q_PROPERTY(double listWidth READ listWidth WRITE setListWidth NOTIFY geometryChanged)
    Q_PROPERTY(bool narrow READ narrow NOTIFY geometryChanged)
    Q_PROPERTY(double outerMargin READ outerMargin NOTIFY geometryChanged)
    Q_PROPERTY(double bubbleArea READ bubbleArea NOTIFY geometryChanged)
    Q_PROPERTY(QString highlightedMessageId READ highlightedMessageId NOTIFY highlightChanged)
    Q_PROPERTY(int jumpGeneration READ jumpGeneration NOTIFY highlightChanged)
    Q_PROPERTY(QString ownAnchorKey READ ownAnchorKey NOTIFY anchorsChanged)
    Q_PROPERTY(QString peerAnchorKey READ peerAnchorKey NOTIFY anchorsChanged)

public:
    enum Role
    {
        KeyRole = Qt::UserRole + 1,
        OwnRole,
        GroupedWithPrevRole,
        GroupedWithNextRole,
        TopGapRole,
        BottomGapRole,
        DateSeparatorRole,
        CreatedAtRole,
        ShowAvatarRole,
        AvatarNameRole,
        AvatarUrlRole,
        AvatarSeedRole,
        // The colour seed of the avatar on a task card, own cards included.
        CardAvatarSeedRole,
        KindRole,
        TimeTextRole,
        // The beginning of a long body (shownTextBeginning()); BodyCutRole tells that there is
        // more, which wholeBody() gives.
        BodyRole,
        BodyCutRole,
        SenderIdRole,
        SenderNameRole,
        StatusRole,
        ForwardedRole,
        ForwardFromNameRole,
        HasQuoteRole,
        QuoteTargetIdRole,
        QuoteTextRole,
        QuoteNameRole,
        QuoteAttachmentRole,
        AttachmentsRole,
        ImageCountRole,
        OtherAttachmentCountRole,
        MetadataRole,
    };
    Q_ENUM(Role)

    explicit ChatMessageListModel(QObject *parent = nullptr);
    ~ChatMessageListModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The host's messages, oldest first (the raw list: jumps and the scroll bookkeeping
    // compare it).
    void setMessages(const QList<ChatMessageModel> &messages);
    // The same from wire records, for views and tests that hold JSON.
    Q_INVOKABLE void setMessagesJson(const QVariantList &messages);
    const QList<ChatMessageModel> &messages() const { return messages_; }
    const QList<ChatMessageRow> &rows() const { return rows_; }
    const ChatMessageRow &row(int index) const { return rows_.at(index); }
    Q_INVOKABLE int rowOfMessage(const QString &id) const;
    // The whole body of the drawn message with the key; empty for none.
    Q_INVOKABLE QString wholeBody(const QString &key) const;

    QString threadKey() const { return threadKey_; }
    void setThreadKey(const QString &key);
    QString currentUserId() const { return currentUserId_; }
    void setCurrentUserId(const QString &id);
    QString oneToOneRoomId() const { return oneToOneRoomId_; }
    void setOneToOneRoomId(const QString &id);
    // The signed-in user's own avatar.
    void setCurrentUser(const QString &name, const QString &avatar);
    QString currentUserName() const { return currentUserName_; }
    void setCurrentUserName(const QString &name) { setCurrentUser(name, currentUserAvatar_); }
    QString currentUserAvatar() const { return currentUserAvatar_; }
    void setCurrentUserAvatar(const QString &avatar) { setCurrentUser(currentUserName_, avatar); }

    double listWidth() const { return geometry_.width; }
    void setListWidth(double width);
    const ChatMessageListRules::RowGeometry &geometry() const { return geometry_; }
    bool narrow() const { return geometry_.narrow; }
    double outerMargin() const { return geometry_.outerMargin; }
    double bubbleArea() const { return geometry_.bubbleArea; }
    Q_INVOKABLE double bubbleAreaX(bool own) const { return geometry_.bubbleAreaX(own); }
    Q_INVOKABLE bool hasLeftSlot(bool own) const { return geometry_.hasLeftSlot(own); }
    Q_INVOKABLE bool hasRightSlot(bool own) const { return geometry_.hasRightSlot(own); }
    Q_INVOKABLE double rightAvatarX(bool own) const { return geometry_.rightAvatarX(own); }

    // Floating avatars: from the rows on screen (first and last row index, -1 when none) the
    // lowest group of each side; a side with none on screen takes its newest group end.
    Q_INVOKABLE void updateAnchors(int firstVisibleRow, int lastVisibleRow);
    QString ownAnchorKey() const { return ownAnchor_; }
    QString peerAnchorKey() const { return peerAnchor_; }
    // The row of the first message of the group that ends at `row`.
    Q_INVOKABLE int groupStartRow(int row) const;

    // Jump to a message: in a chat room older pages are loaded (at most ten) until it is
    // there; then `jumpRequested` names its row. The view brings it into view and calls
    // `jumpReached`, which highlights it for 1.5 s. A newer jump or a thread change makes an
    // older one stop.
    Q_INVOKABLE void scrollToMessage(const QString &id);
    QCoro::Task<> jumpTo(QString id);
    Q_INVOKABLE void jumpReached(int generation, const QString &id);
    QString highlightedMessageId() const { return highlighted_; }
    int jumpGeneration() const { return jumpGeneration_; }
    // The chat room's older page; none in embedded threads.
    void setLoadOlder(std::function<QCoro::Task<>()> loadOlder)
    {
        loadOlder_ = std::move(loadOlder);
    }
    // Waits for the end of a frame between page loads; tests pass a plain event-loop turn.
    void setFrameWait(std::function<QCoro::Task<>()> wait) { frameWait_ = std::move(wait); }

    static constexpr int kHighlightMs = 1500;
    static constexpr int kMaxJumpPages = 10;

Q_SIGNALS:
    void countChanged();
    void threadKeyChanged();
    void currentUserIdChanged();
    void currentUserChanged();
    void geometryChanged();
    void highlightChanged();
    void anchorsChanged();
    // A new thread is shown: the view settles at the bottom.
    void threadReset();
    // New messages at the end; the view follows when it is at the bottom or `own`.
    void appendedAtEnd(bool own);
    // An older page at the top.
    void prependedAtTop();
    void jumpRequested(int row, int generation, const QString &id);

private:
    // The rows of the whole thread (and the ids it holds and quotes).
    QList<ChatMessageRow> buildRows();
    ChatMessageRow makeRow(const ChatMessageListRules::VisibleMessage &shown,
                           const ChatMessageModel *before, const ChatMessageModel *after,
                           const ChatPreviewTexts &texts) const;
    void noteIds(qsizetype from);
    // Adds the rows of messages appended to `previous` when the rows shown stay as they are;
    // false when the whole thread must be looked at again.
    bool appendRows(const QList<ChatMessageModel> &previous);
    // Shows `rows` of the current thread; `previous` is the thread the shown rows were built
    // from.
    void applyRows(QList<ChatMessageRow> rows, const QList<ChatMessageModel> &previous);
    bool isJumpCurrent(int generation, const QString &threadKey) const;
    QVariant avatarValue(const ChatMessageRow &row, int role) const;

    QList<ChatMessageModel> messages_;
    QList<ChatMessageRow> rows_;
    QHash<QString, int> rowOfKey_;
    // The first message of each id, and the ids the messages quote.
    QHash<QString, qsizetype> firstOfId_;
    QSet<QString> quotedIds_;
    QString threadKey_;
    QString currentUserId_;
    QString currentUserName_;
    QString currentUserAvatar_;
    QString oneToOneRoomId_;
    ChatMessageListRules::RowGeometry geometry_ = ChatMessageListRules::rowGeometry(0);
    QString ownAnchor_;
    QString peerAnchor_;
    QString highlighted_;
    int jumpGeneration_ = 0;
    QTimer highlightTimer_;
    std::function<QCoro::Task<>()> loadOlder_;
    std::function<QCoro::Task<>()> frameWait_;
    Liveness liveness_;
};

} // namespace vesk
