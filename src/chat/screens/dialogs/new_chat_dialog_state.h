#pragma once

#include "chat/data/chat_room_model.h"
#include "chat/data/create_chat_room_request.h"
#include "workspaces/data/workspace_member.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QSet>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

namespace vesk {

class ChatInboxViewModel;
class ChatShellLink;
class TranslationService;

enum class NewChatMode
{
    direct,
    convo,
    group,
    channel
};

struct NewChatDialogServices
{
    ChatInboxViewModel &inbox;
    ChatShellLink &shell;
    const TranslationService &translations;
    std::function<QCoro::Task<QList<WorkspaceMember>>(QString workspaceId)> loadMembers{};
};

// The new-chat dialog's state: the colleagues of the workspace, the kind of room with its
// steps, and the submit that creates the room, or reuses a direct room with the colleague, or
// after a failed member addition the group it created already. Errors stay in the dialog.
// After close() late answers change nothing.
//
// Made without services (in QML) it only shows colleagues given by setMembersPreview.
class NewChatDialogState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // 0 direct, 1 convo, 2 group, 3 channel.
    Q_PROPERTY(int mode READ modeIndex NOTIFY changed)
    Q_PROPERTY(bool modeStep READ isModeStep NOTIFY changed)
    Q_PROPERTY(bool pickingColleague READ isPickingColleague NOTIFY changed)
    Q_PROPERTY(bool loadingMembers READ isLoadingMembers NOTIFY changed)
    Q_PROPERTY(bool submitting READ isSubmitting NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY changed)
    Q_PROPERTY(bool dismissible READ mayDismiss NOTIFY changed)
    Q_PROPERTY(QString title READ titleText WRITE setTitleText NOTIFY changed)
    Q_PROPERTY(QString search READ searchText WRITE setSearchText NOTIFY changed)
    // The listed colleagues: maps of key, name, subtitle, avatarUrl and chosen.
    Q_PROPERTY(QVariantList colleagues READ colleagueRows NOTIFY changed)

public:
    explicit NewChatDialogState(QObject *parent = nullptr);
    NewChatDialogState(NewChatDialogServices services, std::optional<QString> initialPeerId = {},
                       QObject *parent = nullptr);

    int modeIndex() const { return int(mode_); }
    QString errorText() const { return error_.value_or(QString()); }
    QVariantList colleagueRows() const;
    // Previews: the colleagues in the members' wire form.
    Q_INVOKABLE void setMembersPreview(const QVariantList &members);
    Q_INVOKABLE void tapColleague(const QString &key);
    // 1 convo or 0 direct (the radio), 2 group or 3 channel (the first step's entries).
    Q_INVOKABLE void chooseMode(int mode);
    // Starts the submit; `finished` carries the room when the dialog is to close.
    Q_INVOKABLE void submitForm();
    Q_INVOKABLE void goBack() { back(); }

    // The id a colleague is talked to under: the user id, else the member id.
    static QString memberKey(const WorkspaceMember &member);

    QCoro::Task<> loadMembers();

    NewChatMode mode() const { return mode_; }
    bool isModeStep() const { return isModeStep_; }
    bool isLoadingMembers() const { return isLoadingMembers_; }
    bool isSubmitting() const { return isSubmitting_; }
    const std::optional<QString> &error() const { return error_; }
    const QList<WorkspaceMember> &members() const { return members_; }
    const std::optional<WorkspaceMember> &selectedMember() const { return selectedMember_; }
    const QSet<QString> &selectedMemberIds() const { return selectedMemberIds_; }
    const std::optional<ChatRoomModel> &createdRoom() const { return createdRoom_; }
    const QString &searchText() const { return searchText_; }
    const QString &titleText() const { return titleText_; }
    // The first step of a direct chat or convo: choosing the colleague.
    bool isPickingColleague() const;

    QList<WorkspaceMember> filteredMembers() const;
    void setSearchText(const QString &text);
    // The topic, or the group or channel title; typing clears the error.
    void setTitleText(const QString &text);
    // The group and channel entries of the first step.
    void switchToGroupLike(NewChatMode mode);
    // The radio of the second step.
    void chooseOneToOne(NewChatMode mode);
    void tapMember(const WorkspaceMember &member);

    bool canSubmit() const;
    // The room to close the dialog with, after selecting it in the inbox; none while the
    // dialog stays open.
    QCoro::Task<std::optional<ChatRoomModel>> submit();
    // Back, and cancel on any but the first step: the first step again.
    void back();
    // Escape and a click beside the dialog close it only with nothing entered.
    bool mayDismiss() const;
    Q_INVOKABLE void close();
    // The state goes once its dialog has gone (its views read the state until then), or at
    // once when no dialog opened.
    Q_INVOKABLE void keepWith(QObject *dialog);
    void release();

Q_SIGNALS:
    void changed();
    void finished(const QString &roomId);
    // The topic or title field should take the focus.
    void titleFocusRequested();

private:
    void setError(std::optional<QString> error);
    QString translate(const char *key) const;

    std::optional<NewChatDialogServices> services_;
    std::optional<QString> initialPeerId_;
    NewChatMode mode_ = NewChatMode::direct;
    bool isModeStep_ = false;
    QString searchText_;
    QString titleText_;
    QList<WorkspaceMember> members_;
    bool isLoadingMembers_ = true;
    std::optional<WorkspaceMember> selectedMember_;
    QSet<QString> selectedMemberIds_;
    std::optional<ChatRoomModel> createdRoom_;
    std::optional<QString> error_;
    bool isSubmitting_ = false;
    bool closed_ = false;
};

} // namespace vesk
