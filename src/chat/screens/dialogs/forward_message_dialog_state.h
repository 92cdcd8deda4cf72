#pragma once

#include "chat/data/chat_message_model.h"
#include "chat/data/chat_room_model.h"
#include "workspaces/data/workspace_member.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace vesk {

class ChatInboxViewModel;
class ChatRoomViewModel;
class ChatShellLink;
class TranslationService;

// One row of the forward dialog's list: a room, or a person of the workspace without a direct
// room yet.
struct ForwardTarget
{
    // "room_" + room id, or "member_" + the person's id.
    QString key;
    QString title;
    QString subtitle;
    QString avatarUrl;
    bool online = false;
    std::optional<ChatRoomModel> room{};
    std::optional<WorkspaceMember> member{};
};

struct ForwardMessageDialogServices
{
    ChatInboxViewModel &inbox;
    ChatRoomViewModel &room;
    ChatShellLink &shell;
    const TranslationService &translations;
    std::function<QCoro::Task<QList<WorkspaceMember>>(QString workspaceId)> loadMembers{};
};

// The forward dialog's state: the rooms of the room list and the workspace's people to pick
// from, the search and the note, and the forward itself — into the picked room, or into a
// direct room made first with the picked person — which leaves the user in that room. A
// failure keeps the dialog open with its selection; after close() late answers change nothing.
class ForwardMessageDialogState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the chat screens")
    Q_PROPERTY(bool busy READ isBusy NOTIFY changed)
    Q_PROPERTY(QString search READ searchText WRITE setSearchText NOTIFY changed)
    Q_PROPERTY(QString note READ noteText WRITE setNoteText NOTIFY changed)
    Q_PROPERTY(QString selectedKey READ selectedKey NOTIFY changed)
    Q_PROPERTY(bool canForward READ canForward NOTIFY changed)
    // Maps of key, title, subtitle, avatarUrl, online, isPerson and selected.
    Q_PROPERTY(QVariantList targets READ targetRows NOTIFY changed)
    // The message as the preview shows it: senderName and text.
    Q_PROPERTY(QVariantMap preview READ previewValue CONSTANT)

public:
    ForwardMessageDialogState(ForwardMessageDialogServices services, ChatMessageModel message,
                              QObject *parent = nullptr);

    // The rows for the room list and the people, filtered by the search (names, the room type
    // label, the person's role title or identifier, without regard to case).
    static QList<ForwardTarget> buildTargets(const QList<ChatRoomModel> &rooms,
                                             const QList<WorkspaceMember> &members,
                                             const QString &search,
                                             const TranslationService &translations);
    // "modules.chat.room_types.direct" for direct and convo rooms, else group or channel.
    static QString roomTypeLabel(const ChatRoomModel &room, const TranslationService &translations);
    // The body and the note, each trimmed, the empty ones left out, joined by an empty line.
    static QString forwardText(const QString &body, const QString &note);

    QList<ForwardTarget> targets() const;
    QVariantList targetRows() const;
    QVariantMap previewValue() const;
    bool isBusy() const { return busy_; }
    const QString &searchText() const { return search_; }
    void setSearchText(const QString &text);
    const QString &noteText() const { return note_; }
    void setNoteText(const QString &text);
    QString selectedKey() const { return selected_ ? selected_->key : QString(); }
    bool canForward() const { return selected_.has_value() && !busy_; }
    const QList<WorkspaceMember> &workspaceMembers() const { return members_; }

    QCoro::Task<> loadWorkspaceMembers();
    Q_INVOKABLE void select(const QString &key);
    // Starts the forward; `finished` follows a successful one.
    Q_INVOKABLE void submit();
    // True once the message went out.
    QCoro::Task<bool> forward();
    Q_INVOKABLE void close() { closed_ = true; }
    // Lives as long as the dialog that shows it; none opened: it goes.
    Q_INVOKABLE void keepWith(QObject *dialog);

Q_SIGNALS:
    void changed();
    void finished();
    void toastRequested(const QString &text, int colorRole);

private:
    void fail(const char *key);

    ForwardMessageDialogServices services_;
    ChatMessageModel message_;
    QList<WorkspaceMember> members_;
    QString search_;
    QString note_;
    std::optional<ForwardTarget> selected_;
    bool busy_ = false;
    bool closed_ = false;
};

} // namespace vesk
