/*
 * Turns the rooms of a ChatSidebarState, or of a preview, into list rows for QML and passes the
 * user's actions back by room id. A change of the state leads to rebuild, which makes a Row per
 * room with rowFor, merges the rows into the shown list with applyRows, then emits changed and,
 * where the listed ids moved, the key signals. data, people and applyRows read a row through
 * mapOf, so the views and the check for differences see the same values. state_ picks the source:
 * while it is set, reads and actions go to it; without it the preview fields answer and several
 * actions do nothing. Actions look their room up with find, so an id that is not listed is ignored
 * or gets an empty or fallback answer.
 */
#include "chat_sidebar_model.h"

#include "chat/screens/chat_inbox_view_model.h"
#include "chat/screens/chat_room_texts.h"
#include "chat/screens/chat_shell_link.h"
#include "chat_sidebar_state.h"
#include "core/i18n/translation_service.h"
#include "core/locale/bidi_text.h"
#include "core/providers/engine_services.h"
#include "ui_kit/images/app_icons.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QStringList>

namespace vesk {

namespace {

// A project colour that reads as no colour of its own.
const QString kPlainProjectColor = QStringLiteral("#3d4351");

// These names are the contract with the views, which get them as "action" in menuEntries;
// deleteChat is told as "delete", not by its enumerator's name.
QString actionName(ChatRoomMenuAction action)
{
    switch (action) {
    case ChatRoomMenuAction::roomInfo:
        return QStringLiteral("roomInfo");
    case ChatRoomMenuAction::leave:
        return QStringLiteral("leave");
    case ChatRoomMenuAction::deleteChat:
        return QStringLiteral("delete");
    }
    // A value outside the listed actions gives an empty name.
    return {};
}

} // namespace

ChatSidebarModel::ChatSidebarModel(QObject *parent) : QAbstractListModel(parent) {}

ChatSidebarModel::~ChatSidebarModel() = default;

// Passing null is allowed: the model then has no state and the rebuild at the end fills the list
// from the preview rooms.
void ChatSidebarModel::attach(ChatSidebarState *state)
{
    disconnect(connection_);
    state_ = state;
    if (state_) {
        // A change of the state is not handed on directly: it goes through rebuild, which emits
        // this model's changed once the rows are up to date. The views thus never hear of a change
        // before the rows show it.
        connection_ = connect(state_, &ChatSidebarState::changed, this, &ChatSidebarModel::rebuild);
        connect(state_, &ChatSidebarState::roomSelected, this,
                [this](const ChatRoomModel &room) { Q_EMIT roomSelected(room.id); });
        connect(state_, &ChatSidebarState::toastRequested, this, &ChatSidebarModel::toastRequested);
    }
    rebuild();
}

// The state's service comes first; a model without a state asks the QML engine that made it. A
// model made outside an engine has neither and gets null, so callers must check.
const TranslationService *ChatSidebarModel::translations() const
{
    if (state_)
        return &state_->services().translations;
    if (QQmlEngine *engine = qmlEngine(this))
        return &EngineServices::of(engine).get<TranslationService>();
    return nullptr;
}

int ChatSidebarModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(rows_.size());
}

// The names must stay equal to the keys in mapOf, because data finds a role's value by its name
// there. A name that is changed on one side alone makes the role read as an invalid value.
QHash<int, QByteArray> ChatSidebarModel::roleNames() const
{
    return {{RoomIdRole, "roomId"},
            {TitleRole, "title"},
            {PreviewRole, "preview"},
            {TimeRole, "time"},
            {UnreadRole, "unreadCount"},
            {TickRole, "tick"},
            {SelectedRole, "selected"},
            {SelfRole, "isSelf"},
            {ProjectAvatarRole, "projectAvatar"},
            {ProjectIconRole, "projectIcon"},
            {ProjectColorRole, "projectColor"},
            {AvatarUrlRole, "avatarUrl"},
            {AvatarNameRole, "avatarName"},
            {OnlineRole, "online"},
            {RoomTypeRole, "roomType"},
            {PendingRole, "pending"}};
}

QVariant ChatSidebarModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    // The whole map is built to answer for one role. An unknown role has an empty name, which no
    // key matches, so the answer is an invalid QVariant.
    const QVariantMap map = mapOf(rows_.at(index.row()));
    return map.value(QString::fromLatin1(roleNames().value(role)));
}

// One map serves three uses: roles in data, tiles in people, and the comparison in applyRows. A
// field of Row that is left out here can change without the views being told.
QVariantMap ChatSidebarModel::mapOf(const Row &row) const
{
    // A room the user has no membership in counts as read.
    const qint64 unread = row.room.membership ? row.room.membership->unreadCount : 0;
    // Title and preview are isolated so that right-to-left text in them does not reorder what
    // stands around it.
    return {{QStringLiteral("roomId"), row.room.id},
            {QStringLiteral("title"), isolatedText(row.title)},
            {QStringLiteral("preview"), isolatedText(row.preview)},
            {QStringLiteral("time"), row.time},
            {QStringLiteral("unreadCount"), unread},
            {QStringLiteral("tick"), int(row.tick)},
            {QStringLiteral("selected"), row.selected},
            {QStringLiteral("isSelf"), row.room.type == ChatRoomTypeModel::self},
            {QStringLiteral("projectAvatar"), row.projectAvatar},
            {QStringLiteral("projectIcon"), row.projectIcon},
            {QStringLiteral("projectColor"), row.projectColor},
            {QStringLiteral("avatarUrl"), row.avatarUrl},
            {QStringLiteral("avatarName"), row.avatarName},
            {QStringLiteral("online"), row.online},
            {QStringLiteral("roomType"), wireName(row.room.type)},
            {QStringLiteral("pending"), row.room.id.startsWith(QStringLiteral("pending-"))}};
}

// Works out what a row shows, so that data does no more than read it. forRow is true for the room
// panel and false for the people rail; it changes only the title, which entryTitle words
// differently for the focused person's own chat.
ChatSidebarModel::Row ChatSidebarModel::rowFor(const ChatRoomModel &room, bool forRow) const
{
    Row row;
    row.room = room;
    const TranslationService *texts = translations();
    const QString userId = state_ ? state_->services().shell.currentUserId() : currentUserId_;
    // openRoom may be unset in the services; the rules then get a default value in its place.
    const ChatRowOpenRoom open =
        state_ && state_->services().openRoom ? state_->services().openRoom() : ChatRowOpenRoom{};
    // The avatar's name comes from the room alone, while the title may also depend on the project
    // and the focus. Without translations the room's raw title has to do.
    row.avatarName = texts ? chatRoomDisplayTitle(room, *texts) : room.title;
    row.title = state_ ? state_->entryTitle(room, forRow) : row.avatarName;
    const ChatRoomRowRules rules(room, open, userId);
    ChatRowTexts rowTexts;
    if (texts)
        rowTexts = {texts->translate(QStringLiteral("chat.your_message")),
                    texts->translate(QStringLiteral("chat.message"))};
    row.preview = rules.preview(rowTexts);
    row.time = rules.time();
    row.tick = rules.tick();
    const QString selected =
        state_ ? state_->services().inbox.state().selectedRoomId.value_or(QString())
               : selectedRoomId_;
    // The check for an empty id keeps a room without an id from showing as selected when nothing
    // is selected.
    row.selected = !selected.isEmpty() && selected == room.id;
    const bool hasProject = !room.projectId.value_or(QString()).isEmpty();
    // The self chat keeps its own avatar even when its record carries a project id.
    row.projectAvatar = hasProject && room.type != ChatRoomTypeModel::self;
    if (row.projectAvatar) {
        const std::optional<ChatShellProject> project =
            state_ ? state_->projectOf(room) : std::nullopt;
        // The project may be unknown to the shell, or there may be no state to ask, as in
        // previews; the row then gets a plain folder.
        row.projectIcon = project ? AppIcons::itemIconAsset(project->icon, false)
                                  : QStringLiteral("assets/icons/common/folder_file_bold.svg");
        // A plain colour leaves projectColor empty, so the views can tell "no colour" from a
        // chosen one. The comparison ignores case: "#3D4351" counts as plain too.
        if (project && project->color.compare(kPlainProjectColor, Qt::CaseInsensitive) != 0)
            row.projectColor = project->color;
    }
    row.avatarUrl = chatRoomAvatarUrl(room, [](const QString &source) { return source; });
    const bool oneToOne =
        room.type == ChatRoomTypeModel::direct || room.type == ChatRoomTypeModel::convo;
    // The dot is for one person, so rooms of a project and rooms of other types stay without it
    // whatever their peer says.
    row.online = !hasProject && oneToOne && (room.peer && room.peer->online);
    // The shell knows who of the selected project is online, sooner than the room's record.
    if (!row.online && !hasProject && oneToOne && state_) {
        QString peerId = room.peer ? room.peer->id.trimmed() : QString();
        // A room may name its person only in dmPeerId. With a blank peer id and dmPeerId "u7", the
        // row is online when "u7" is among the shell's online members; with both blank it stays
        // offline.
        if (peerId.isEmpty())
            peerId = room.dmPeerId.value_or(QString()).trimmed();
        row.online =
            !peerId.isEmpty() && state_->services().shell.onlineProjectMemberIds().contains(peerId);
    }
    return row;
}

// The order matters: people rows and list rows are both replaced before changed goes out, since
// people and count are read again on that signal. The keys come last because they are made from
// the finished rows.
void ChatSidebarModel::rebuild()
{
    QList<Row> next;
    const QList<ChatRoomModel> &entries = state_ ? state_->entries() : previewRooms_;
    next.reserve(entries.size());
    for (const ChatRoomModel &room : entries)
        next.append(rowFor(room, true));
    peopleRows_.clear();
    if (state_)
        for (const ChatRoomModel &room : state_->people())
            peopleRows_.append(rowFor(room, false));
    applyRows(std::move(next));
    // "all" stands for no focus, so entering or leaving a person's focus changes the key even when
    // the listed ids happen to be the same.
    const QString focus =
        state_ ? state_->focusedPeerId().value_or(QStringLiteral("all")) : QStringLiteral("all");
    // With the focus "u7" and rows a and b the key is "u7:a,b". A new preview in b leaves it
    // alone, but b moving above a gives "u7:b,a", which counts as a change.
    const auto keyOf = [&focus](const QList<Row> &rows) {
        QStringList ids;
        ids.reserve(rows.size());
        for (const Row &row : rows)
            ids.append(row.room.id);
        return focus + u':' + ids.join(u',');
    };
    const QString listKey = keyOf(rows_);
    const QString peopleKey = keyOf(peopleRows_);
    const bool listMoved = listKey != listKey_;
    const bool peopleMoved = peopleKey != peopleKey_;
    // Both keys are stored before any signal, so a handler of changed that reads them already gets
    // the new ones.
    listKey_ = listKey;
    peopleKey_ = peopleKey;
    Q_EMIT changed();
    if (listMoved)
        Q_EMIT listKeyChanged();
    if (peopleMoved)
        Q_EMIT peopleKeyChanged();
}

// A message or a read mark in any room changes the list a little: the rows are moved,
// inserted, removed and updated in place, so that the list neither jumps to its top nor stops
// a scroll. Only a list that names one room twice is replaced whole.
void ChatSidebarModel::applyRows(QList<Row> next)
{
    // Rooms are matched by id. A repeated id overwrites its earlier entry, so the hash ends up
    // smaller than the list, and that is how a duplicate is noticed.
    QHash<QString, qsizetype> nextIndex;
    nextIndex.reserve(next.size());
    for (qsizetype i = 0; i < next.size(); ++i)
        nextIndex.insert(next.at(i).room.id, i);
    if (nextIndex.size() != next.size()) {
        // Qt needs each change of rows_ to stand between its begin and end call, here and in the
        // steps below; otherwise views and persistent indexes lose track of the rows.
        beginResetModel();
        rows_ = std::move(next);
        endResetModel();
        return;
    }
    // Rows whose room went, in runs from the end so that earlier rows keep their places.
    for (qsizetype i = rows_.size() - 1; i >= 0;) {
        if (nextIndex.contains(rows_.at(i).room.id)) {
            --i;
            continue;
        }
        qsizetype first = i;
        while (first > 0 && !nextIndex.contains(rows_.at(first - 1).room.id))
            --first;
        // With rows A, B, C, D and a new list A, D, the walk passes D, meets C, stretches the run
        // back to B and removes places 1 to 2 in one go. It then goes on at A.
        beginRemoveRows({}, int(first), int(i));
        rows_.remove(first, i - first + 1);
        endRemoveRows();
        i = first - 1;
    }
    // Rows that stay, each moved up to its new place among the staying ones.
    QSet<QString> staying;
    for (const Row &row : std::as_const(rows_))
        staying.insert(row.room.id);
    // The ids of the staying rows in the order the new list wants them; the moves below bring
    // rows_ into this order.
    QList<QString> order;
    for (const Row &row : std::as_const(next))
        if (staying.contains(row.room.id))
            order.append(row.room.id);
    for (qsizetype i = 0; i < order.size(); ++i) {
        if (rows_.at(i).room.id == order.at(i))
            continue;
        // The places before i already hold the earlier ids of order, so the wanted one stands
        // further down and the search is sure to find it.
        qsizetype from = i + 1;
        while (rows_.at(from).room.id != order.at(i))
            ++from;
        // Rows move only upwards, so i can serve as Qt's destination as it is; a move downwards
        // would need one more. For A, B, C wanted as C, A, B, a single move from 2 to 0 is enough.
        beginMoveRows({}, int(from), int(from), {}, int(i));
        rows_.move(from, i);
        endMoveRows();
    }
    // New rooms, in runs, where they stand in the new list.
    for (qsizetype i = 0; i < next.size();) {
        if (staying.contains(next.at(i).room.id)) {
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < next.size() && !staying.contains(next.at(end).room.id))
            ++end;
        // What stands before i is already in place, so an index in next is also the right index in
        // rows_. With rows A, B and a new list A, X, Y, B, the run 1 to 2 goes in between them.
        beginInsertRows({}, int(i), int(end - 1));
        for (qsizetype k = i; k < end; ++k)
            rows_.insert(k, next.at(k));
        endInsertRows();
        i = end;
    }
    // Rows that show something else now, each told with the roles it has.
    for (qsizetype i = 0; i < next.size(); ++i) {
        // The comparison must come before the assignment. The row is taken over even when nothing
        // visible differs, so that the parts of the room outside the map stay current. Rows just
        // inserted compare equal and send no signal.
        const bool differs = mapOf(rows_.at(i)) != mapOf(next.at(i));
        rows_[i] = next.at(i);
        if (differs)
            Q_EMIT dataChanged(index(int(i)), index(int(i)));
    }
}

bool ChatSidebarModel::collapsed() const
{
    return state_ ? state_->isCollapsed() : previewCollapsed_;
}

bool ChatSidebarModel::focused() const
{
    return state_ && state_->focusedPeerId().has_value();
}

int ChatSidebarModel::category() const
{
    return state_ ? int(state_->category()) : previewCategory_;
}

void ChatSidebarModel::setCategory(int category)
{
    // The views pass a plain int, so a value outside the filters is dropped before it is cast to
    // the enum.
    if (category < 0 || category > int(ChatFilterCategory::projects))
        return;
    if (state_) {
        // No signal is sent here: the change comes back through the category holder and the
        // state's rebuild.
        state_->setCategory(ChatFilterCategory(category));
        return;
    }
    // Previews only move the chips' highlight; their rooms stay as given.
    if (previewCategory_ != category) {
        previewCategory_ = category;
        Q_EMIT changed();
    }
}

QString ChatSidebarModel::searchQuery() const
{
    return state_ ? state_->searchQuery() : QString();
}

bool ChatSidebarModel::loading() const
{
    return state_ && state_->services().inbox.state().isLoading;
}

// Tiles have the same keys as the row roles, so one delegate's names fit both. Empty unless a
// person is in focus.
QVariantList ChatSidebarModel::people() const
{
    QVariantList list;
    for (const Row &row : peopleRows_)
        list.append(mapOf(row));
    return list;
}

// Counts rooms, not messages: a chip that keeps two rooms with 5 and 0 unread messages shows 1. It
// reads the whole inbox rather than the listed rows, so neither the search nor the chosen chip
// changes the badges.
QVariantList ChatSidebarModel::categoryBadges() const
{
    const QList<ChatRoomModel> &rooms =
        state_ ? state_->services().inbox.state().rooms : previewRooms_;
    QVariantList badges;
    for (int category = 0; category <= int(ChatFilterCategory::projects); ++category) {
        int unread = 0;
        for (const ChatRoomModel &room : rooms)
            if (chatFilterKeeps(ChatFilterCategory(category), room) && room.membership &&
                room.membership->unreadCount > 0)
                ++unread;
        badges.append(unread);
    }
    return badges;
}

// While a state is attached the records are stored, but the list still comes from the state.
void ChatSidebarModel::setRoomsJson(const QVariantList &rooms)
{
    previewRooms_.clear();
    for (const QVariant &room : rooms)
        previewRooms_.append(ChatRoomModel::fromJson(QJsonObject::fromVariantMap(room.toMap())));
    rebuild();
}

void ChatSidebarModel::setCollapsedPreview(bool collapsed)
{
    previewCollapsed_ = collapsed;
    Q_EMIT changed();
}

void ChatSidebarModel::setSearchText(const QString &text)
{
    if (state_)
        state_->setSearchText(text);
}

void ChatSidebarModel::toggleCollapsed()
{
    if (state_)
        state_->toggleCollapsed();
    else
        setCollapsedPreview(!previewCollapsed_);
}

void ChatSidebarModel::applyWindowWidth(int windowWidth, bool navigationExpanded)
{
    if (state_)
        state_->applyWindowWidth(windowWidth, navigationExpanded);
}

void ChatSidebarModel::leavePersonFocus()
{
    if (state_)
        state_->leavePersonFocus();
}

// Gives a copy, so the caller's room stays whole when an action rebuilds the lists. With a state
// it finds people's tiles as well as panel rows.
std::optional<ChatRoomModel> ChatSidebarModel::find(const QString &roomId) const
{
    if (state_)
        return state_->entry(roomId);
    for (const ChatRoomModel &room : previewRooms_)
        if (room.id == roomId)
            return room;
    return std::nullopt;
}

// The state's task is not waited for; the outcome arrives later as roomSelected.
void ChatSidebarModel::tapRow(const QString &roomId)
{
    if (!state_)
        return;
    if (const auto room = find(roomId))
        state_->tapRow(*room);
}

void ChatSidebarModel::tapTile(const QString &roomId)
{
    if (!state_)
        return;
    if (const auto room = find(roomId))
        state_->tapTile(*room);
}

// Asking is not free of effect: the guard may take the question as an opening, so call it once per
// attempt to open a menu.
bool ChatSidebarModel::mayOpenMenu()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (state_)
        return state_->mayOpenMenu(now);
    return previewGuard_.tryOpen(now);
}

QVariantList ChatSidebarModel::menuEntries(const QString &roomId) const
{
    const auto room = find(roomId);
    if (!room)
        return {};
    // The two flags passed on are opposites, so a room is offered either leaving or deleting, not
    // both.
    const bool leave = chatRoomOffersLeave(*room);
    QVariantList list;
    for (const ChatRoomMenuEntry &entry : chatRoomMenuEntries(*room, !leave, leave))
        list.append(QVariantMap{{QStringLiteral("action"), actionName(entry.action)},
                                {QStringLiteral("labelKey"), entry.labelKey},
                                {QStringLiteral("icon"), entry.icon},
                                {QStringLiteral("isError"), entry.isError}});
    return list;
}

double ChatSidebarModel::menuHeight(const QString &roomId) const
{
    const auto room = find(roomId);
    // A room that is not found gets a fixed height, so the caller can still place a menu.
    return room ? chatRoomMenuHeight(*room) : 52;
}

// An invalid value means there is nothing to confirm. The title comes translated because the name
// is put into it; the message and the button come as keys for the view to translate.
QVariant ChatSidebarModel::removalDialog(const QString &roomId) const
{
    const auto room = find(roomId);
    const TranslationService *texts = translations();
    if (!room || !texts)
        return {};
    const ChatRoomRemovalTexts removal = chatRoomRemovalTexts(*room);
    // forRow is false so that the dialog names the person even while their chat is listed under
    // its general label.
    const QString name = state_ ? state_->entryTitle(*room, false) : room->title;
    return QVariantMap{
        {QStringLiteral("dialogId"), removal.dialogId},
        {QStringLiteral("title"), chatRemovalDialogTitle(texts->translate(removal.titleKey), name)},
        {QStringLiteral("messageKey"), removal.messageKey},
        {QStringLiteral("confirmKey"), removal.confirmKey},
        {QStringLiteral("itemName"), name}};
}

// Runs after the user agreed in the dialog; success or failure is told by toastRequested.
void ChatSidebarModel::confirmRemoval(const QString &roomId)
{
    if (!state_)
        return;
    if (const auto room = find(roomId))
        state_->removeRoom(*room);
}

QVariantMap ChatSidebarModel::roomJson(const QString &roomId) const
{
    const auto room = find(roomId);
    return room ? room->toJson().toVariantMap() : QVariantMap{};
}

} // namespace vesk
