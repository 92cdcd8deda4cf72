#pragma once

#include "chat/data/chat_room_model.h"
#include "chat_room_row.h"

#include "chat_sidebar_state.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QQmlEngine>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace vesk {

class TranslationService;

// The chat sidebar as its views draw it: one row per entry of the room panel (title, preview,
// time, tick, unread count, avatar and online dot), the people rail's tiles, the filter chips'
// badges, the collapse and the focus. In the window it follows a ChatSidebarState and hands
// taps, menus and confirmations to it; previews fill it from room records instead.
class ChatSidebarModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool collapsed READ collapsed NOTIFY changed)
    Q_PROPERTY(bool focused READ focused NOTIFY changed)
    Q_PROPERTY(int category READ category WRITE setCategory NOTIFY changed)
    Q_PROPERTY(QString searchQuery READ searchQuery NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(int count READ rowCount NOTIFY changed)
    // The people rail's tiles while a person is in focus (maps with the row roles' names).
    Q_PROPERTY(QVariantList people READ people NOTIFY changed)
    // What the room panel and the people rail list: the focused person (else "all") and the
    // listed ids. The views replay their arrival animation only when it changes, not when a
    // row's preview or count does.
    Q_PROPERTY(QString listKey READ listKey NOTIFY listKeyChanged)
    Q_PROPERTY(QString peopleKey READ peopleKey NOTIFY peopleKeyChanged)
    // Per filter chip, in chip order: the rooms with unread messages.
    Q_PROPERTY(QVariantList categoryBadges READ categoryBadges NOTIFY changed)
    // Previews: the signed-in user and the selected room.
    Q_PROPERTY(QString currentUserId MEMBER currentUserId_ NOTIFY changed)
    Q_PROPERTY(QString selectedRoomId MEMBER selectedRoomId_ NOTIFY changed)

public:
    enum Role
    {
        RoomIdRole = Qt::UserRole + 1,
        TitleRole,
        PreviewRole,
        TimeRole,
        UnreadRole,
        TickRole,
        SelectedRole,
        SelfRole,
        ProjectAvatarRole,
        ProjectIconRole,
        ProjectColorRole,
        AvatarUrlRole,
        AvatarNameRole,
        OnlineRole,
        RoomTypeRole,
        PendingRole,
    };
    Q_ENUM(Role)

    explicit ChatSidebarModel(QObject *parent = nullptr);
    ~ChatSidebarModel() override;

    // Follows the state from now on (the state outlives the model or is owned by it).
    void attach(ChatSidebarState *state);
    ChatSidebarState *state() const { return state_; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool collapsed() const;
    bool focused() const;
    int category() const;
    void setCategory(int category);
    QString searchQuery() const;
    bool loading() const;
    QVariantList people() const;
    QVariantList categoryBadges() const;
    QString listKey() const { return listKey_; }
    QString peopleKey() const { return peopleKey_; }

    // Previews: the rooms in their wire form.
    Q_INVOKABLE void setRoomsJson(const QVariantList &rooms);
    Q_INVOKABLE void setCollapsedPreview(bool collapsed);

    Q_INVOKABLE void setSearchText(const QString &text);
    Q_INVOKABLE void toggleCollapsed();
    Q_INVOKABLE void applyWindowWidth(int windowWidth, bool navigationExpanded);
    Q_INVOKABLE void leavePersonFocus();
    Q_INVOKABLE void tapRow(const QString &roomId);
    Q_INVOKABLE void tapTile(const QString &roomId);
    // Whether a menu may open now (a right click asks twice).
    Q_INVOKABLE bool mayOpenMenu();
    // The room menu's entries: maps of action ("roomInfo", "leave", "delete"), labelKey, icon
    // and isError; and the menu's height estimate.
    Q_INVOKABLE QVariantList menuEntries(const QString &roomId) const;
    Q_INVOKABLE double menuHeight(const QString &roomId) const;
    // The confirmation before a delete or leave: dialogId, title, messageKey, confirmKey.
    Q_INVOKABLE QVariant removalDialog(const QString &roomId) const;
    Q_INVOKABLE void confirmRemoval(const QString &roomId);
    // The room's record in its wire form (for the details dialog), empty when unknown.
    Q_INVOKABLE QVariantMap roomJson(const QString &roomId) const;

Q_SIGNALS:
    void changed();
    void listKeyChanged();
    void peopleKeyChanged();
    void roomSelected(const QString &roomId);
    void toastRequested(const QString &text, bool isError);

private:
    struct Row
    {
        ChatRoomModel room;
        QString title;
        QString avatarName;
        QString preview;
        QString time;
        ChatRowTick tick = ChatRowTick::none;
        bool selected = false;
        bool projectAvatar = false;
        QString projectIcon;
        QString projectColor;
        QString avatarUrl;
        bool online = false;
    };
    void rebuild();
    void applyRows(QList<Row> next);
    Row rowFor(const ChatRoomModel &room, bool forRow) const;
    QVariantMap mapOf(const Row &row) const;
    const TranslationService *translations() const;
    std::optional<ChatRoomModel> find(const QString &roomId) const;

    QPointer<ChatSidebarState> state_;
    QList<Row> rows_;
    QList<Row> peopleRows_;
    QString listKey_;
    QString peopleKey_;
    QList<ChatRoomModel> previewRooms_;
    bool previewCollapsed_ = false;
    int previewCategory_ = 0;
    ChatMenuOpenGuard previewGuard_;
    QString currentUserId_;
    QString selectedRoomId_;
    QMetaObject::Connection connection_;
};

} // namespace vesk
