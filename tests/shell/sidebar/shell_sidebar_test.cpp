// The sidebar's sections over the demo account's shell: which entry the location selects, the
// badges from the cache, the mail entry without a plan for it, and what each tap does; the
// create-new control's captions and steps; the colours of an entry in its states.

#include "chat/data/chat_cache_service.h"
#include "chat/data/chat_inbox_socket_service.h"
#include "chat/data/chat_local_files.h"
#include "chat/data/dio_chat_messages_repository.h"
#include "chat/data/dio_chat_rooms_repository.h"
#include "chat/screens/chat_inbox_services.h"
#include "chat/screens/chat_inbox_state.h"
#include "chat/screens/chat_inbox_view_model.h"
#include "chat/screens/chat_shell_link.h"
#include "mail/mail_counts_provider.h"
#include "shell/layout/layout_fixture.h"
#include "shell/shell_guards.h"
#include "shell/sidebar/create_new_actions.h"
#include "shell/sidebar/shell_sidebar_model.h"
#include "shell/sidebar/sidebar_item_look.h"
#include "tasks/feed/task_badge_count.h"
#include "ui_kit/theme/app_colors.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vesk;
using namespace vesk::test;

namespace {

// The helpers go through the layout's own model and hand it the current location before each read,
// so a test navigates first and then asks for an entry or the selection.
class ShellSidebarTest : public LayoutTest
{
protected:
    ShellSidebarModel &sidebar()
    {
        // The location is set again on every call, so a list read after a navigation is worked out
        // for the new route and not for the one of the previous call.
        ShellSidebarModel &model = *layout().sidebar();
        model.setLocation(location());
        return model;
    }

    // Searches the main, tool and pinned lists in that order and returns a copy of the first
    // match. An unknown id gives nullopt, so a caller that uses -> directly must name an entry
    // that is known to be listed.
    std::optional<SidebarEntry> entry(const QString &id)
    {
        for (const auto &list :
             {sidebar().mainList(), sidebar().toolList(), sidebar().pinnedList()})
            for (const SidebarEntry &e : list)
                if (e.id == id)
                    return e;
        return std::nullopt;
    }

    // Joins the selected ids with a comma, so two entries selected at once show up as "ai,chat"
    // and fail the comparison. Pinned projects are left out, as their selection is checked on its
    // own; an empty string means no module is selected.
    QString selectedEntry()
    {
        QStringList selected;
        for (const auto &list : {sidebar().mainList(), sidebar().toolList()})
            for (const SidebarEntry &e : list)
                if (e.selected)
                    selected.append(e.id);
        return selected.join(u',');
    }
};

TEST(SidebarModuleTest, TheLocationsModule)
{
    const QList<SidebarModuleItem> modules = sortedSidebarModules();
    // A module page inside a project resolves to that module, while the project itself and its
    // board resolve to none. A query is ignored, a match needs a whole path segment ("/mailbox" is
    // not "/mail"), and "/" must not act as a prefix of all the other paths.
    const std::pair<const char *, const char *> cases[] = {
        {"/", "home"},
        {"/projects", "projects"},
        {"/projects/p1/chat", "chat"},
        {"/projects/p1/ai/conversation/c", "ai"},
        {"/projects/p1/board", ""},
        {"/projects/p1", ""},
        {"/chat?room=r1", "chat"},
        {"/ai/conversation/new", "ai"},
        {"/mail", "mail"},
        {"/mailbox", ""},
        {"/profile", ""},
    };
    for (const auto &[location, module] : cases)
        EXPECT_EQ(ShellSidebarModel::resolveModuleId(QString::fromLatin1(location), modules),
                  QString::fromLatin1(module))
            << location;
}

TEST_F(ShellSidebarTest, SectionsOfTheDemoAccount)
{
    layout();
    // Nothing has navigated yet, so this is the entry the shell starts on.
    EXPECT_EQ(selectedEntry(), QStringLiteral("ai"));
    router().go(QStringLiteral("/projects"));
    EXPECT_EQ(selectedEntry(), QStringLiteral("projects"));
    router().go(QStringLiteral("/projects/%1/board").arg(website()));
    EXPECT_EQ(selectedEntry(), QString());

    EXPECT_FALSE(entry("home")->enabled);
    // The expected badge is taken from the shell's state, so the check holds however many projects
    // the demo account has.
    EXPECT_EQ(entry("projects")->badgeCount, shell().state().projects.size());
    for (const char *soon : {"cloud", "notes"}) {
        EXPECT_FALSE(entry(QString::fromLatin1(soon))->enabled) << soon;
        EXPECT_EQ(entry(QString::fromLatin1(soon))->badgeTextKey,
                  QStringLiteral("sidebar.coming_soon"));
    }
    EXPECT_EQ(entry("chat")->shortcutCaption, QStringLiteral("Ctrl 2"));

    // The pinned website project, in its own colour in every state.
    const QList<SidebarEntry> pinned = sidebar().pinnedList();
    // Has to stop the test on a mismatch, because first() below must not be called on an empty
    // list.
    ASSERT_EQ(pinned.size(), 1);
    EXPECT_EQ(pinned.first().label, QString::fromUtf8("وب‌سایت"));
    EXPECT_EQ(pinned.first().color, QColor(QStringLiteral("#2E7D32")));
    EXPECT_TRUE(pinned.first().alwaysUseColor);
    // The location is already the website project's board, yet its entry is not selected: the
    // route alone is not enough, and the selection appears once the project is selected in the
    // shell.
    EXPECT_FALSE(pinned.first().selected);
    selectProject(website());
    EXPECT_TRUE(sidebar().pinnedList().first().selected);
}

TEST_F(ShellSidebarTest, TapsOpenModulesInsideOrOutsideTheProject)
{
    layout();
    selectProject(website());
    // With a project selected, chat opens under that project's path and the project stays
    // selected.
    sidebar().tap(QStringLiteral("chat"));
    EXPECT_EQ(location(), QStringLiteral("/projects/%1/chat").arg(website()));
    EXPECT_EQ(selectedProjectId(), website());
    // The assistant and the task feed leave the project.
    sidebar().tap(QStringLiteral("tasks"));
    EXPECT_EQ(location(), QStringLiteral("/tasks"));
    EXPECT_EQ(selectedProjectId(), QString());

    // A pinned project's entry id is "project:" followed by the project's id; tapping it selects
    // the project and opens its AI page.
    sidebar().tap(QStringLiteral("project:") + website());
    EXPECT_EQ(location(), QStringLiteral("/projects/%1/ai").arg(website()));
    EXPECT_EQ(selectedProjectId(), website());
    // Starts from the project's own AI page, so this shows that the module entry leaves the
    // project even when the same kind of page is already open.
    sidebar().tap(QStringLiteral("ai"));
    EXPECT_EQ(location(), QStringLiteral("/ai"));
    EXPECT_EQ(selectedProjectId(), QString());
    sidebar().tap(QStringLiteral("projects"));
    EXPECT_EQ(location(), QStringLiteral("/projects"));

    for (const char *soon : {"home", "cloud", "notes"}) {
        // Cleared on each round, so that every entry is held to exactly one notice of its own.
        toasts.clear();
        sidebar().tap(QString::fromLatin1(soon));
        EXPECT_EQ(toasts, QStringList{QStringLiteral("sidebar.coming_soon")}) << soon;
        EXPECT_EQ(location(), QStringLiteral("/projects")) << soon;
    }
}

TEST_F(ShellSidebarTest, BadgesComeFromTheCacheOfThisUserAndWorkspace)
{
    layout();
    // The cache key is the user id and the workspace id joined by a colon; a badge stored under
    // another pair must stay invisible here.
    const QString key = sidebar().badgeKey();
    ASSERT_EQ(key, QString::fromLatin1(Store::kDemoUserId) + u':' + own());
    cache.setModuleBadge(key, QStringLiteral("chat"), 5);
    cache.setModuleBadge(QString::fromLatin1(Store::kDemoUserId) + u':' + memberOf(),
                         QStringLiteral("tasks"), 9);
    // The count is read after the cache was written, with no reload in between, so entries have to
    // take their badge from the cache when the list is asked for.
    EXPECT_EQ(entry("chat")->badgeCount, 5);
    EXPECT_TRUE(entry("chat")->badgeFilled);
    EXPECT_TRUE(entry("chat")->showsDot);
    // Another workspace's count never shows here; a soft count never becomes a dot.
    EXPECT_EQ(entry("tasks")->badgeCount, 0);
    // The projects entry carries the project count as its badge, but that is a total and not
    // something unread, so it gives no dot.
    EXPECT_FALSE(entry("projects")->showsDot);
}

// The chat count is the inbox's own only while that inbox is this workspace's, whole and sound;
// otherwise the cached count stays.
TEST(SidebarChatCountTest, TheInboxCountsOnlyWhenItIsThisWorkspacesAndSettled)
{
    // Without an argument the room has no membership at all, which is a different case from a
    // membership with zero unread.
    const auto room = [](std::optional<qint64> unread) {
        ChatRoomModel model;
        if (unread) {
            model.membership = ChatRoomMembershipModel{};
            model.membership->unreadCount = *unread;
        }
        return model;
    };
    ChatInboxState loaded;
    loaded.workspaceId = QStringLiteral("w1");
    // The expected sum is 3 + 0 + 4 + 0 = 7: a room without membership adds nothing and a negative
    // count is taken as zero. Adding the raw numbers would give 5.
    loaded.rooms = {room(3), room(std::nullopt), room(4), room(-2)};
    // The loading and failed states keep the same rooms and workspace, so only the flag or the
    // error can be what turns the sum into nullopt.
    ChatInboxState loading = loaded;
    loading.isLoading = true;
    ChatInboxState failed = loaded;
    failed.error = QStringLiteral("down");
    const struct
    {
        const char *name;
        ChatInboxState inbox;
        const char *workspace;
        // nullopt means the inbox has no say and the cached count stays; it must not be confused
        // with 0, which would clear the badge.
        std::optional<int> sum;
    } cases[] = {
        {"loaded for this workspace", loaded, "w1", 7},
        {"another workspace's inbox", loaded, "w2", std::nullopt},
        {"no current workspace", loaded, "", std::nullopt},
        {"still loading", loading, "w1", std::nullopt},
        {"failed", failed, "w1", std::nullopt},
        {"never loaded", ChatInboxState{}, "w1", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ShellSidebarModel::chatUnreadSum(c.inbox, QString::fromLatin1(c.workspace)),
                  c.sum)
            << c.name;
}

// The chat inbox's own view of the shell: the demo user in the demo workspace.
class DemoChatShell : public ChatShellLink
{
public:
    QString currentUserId() const override { return QString::fromLatin1(Store::kDemoUserId); }
    // Has to be the workspace the sidebar is in, or the inbox's rooms would not count towards the
    // sidebar's chat badge.
    std::optional<QString> currentWorkspaceId() const override { return own(); }
    QStringList workspaceIds() const override { return {own()}; }
    QList<ChatShellProject> projects() const override { return {}; }
    std::optional<ChatShellProject> selectedProject() const override { return std::nullopt; }
};

// A busy room changes the inbox with every message; the sidebar shows only the chat's unread
// sum, so only a change of that sum changes the sidebar (its items are made again on each) and
// stores the count.
TEST_F(ShellSidebarTest, TheChatInboxChangesTheSidebarOnlyWhenItsUnreadSumDoes)
{
    ShellSidebarModel &model = sidebar();
    // The inbox is built on the repositories, the services and the socket, so it is declared last:
    // locals are destroyed in reverse order, and it goes before the things it uses.
    ChatCacheService chatCache{cache, processLogger};
    DioChatRoomsRepository rooms(*client, storage, chatCache, *connectivity, translations, logger);
    DioChatMessagesRepository messages(
        *client, storage, chatCache,
        std::make_shared<ChatLocalFiles>(QDir::tempPath(), QDir::tempPath()), translations, logger);
    ChatSocketSettings settings;
    // Address and token are passed as functions, so they are read when the socket asks for them
    // and not fixed at this point.
    settings.backendAddress = [this] { return server->baseAddress(); };
    settings.accessToken = [this] { return storage.getAccessToken(); };
    settings.clock = clock;
    settings.logger = logger;
    ChatInboxSocketService socket(settings);
    DemoChatShell chatShell;
    ChatInboxServices services{rooms,        messages,  chatCache, storage,
                               translations, chatShell, logger,    clock};
    ChatInboxViewModel inbox(services, socket);
    // The first load and the socket connection must be over before anything is counted; otherwise
    // their own changes would mix with those of the two messages below.
    ASSERT_TRUE(waitUntil([&] {
        return inbox.state().isSocketConnected && !inbox.state().isLoading &&
               !inbox.state().rooms.isEmpty();
    }));
    QList<int> stored;
    // The store callback keeps only the chat counts. Attaching the inbox already stores its
    // current sum once, which is why the list holds one value before any message arrives.
    model.setLiveSources(
        {&inbox, nullptr, nullptr, [&](const QString &, const QString &module, int count) {
             if (module == QLatin1String("chat"))
                 stored.append(count);
         }});
    const int unread = entry("chat")->badgeCount;
    ASSERT_EQ(stored, QList<int>{unread});
    // Needs a room with a membership, since one without it adds nothing to the unread sum.
    const auto counted =
        std::find_if(inbox.state().rooms.cbegin(), inbox.state().rooms.cend(),
                     [](const ChatRoomModel &room) { return room.membership.has_value(); });
    ASSERT_NE(counted, inbox.state().rooms.cend());
    // A copy, because applying a message changes the inbox's rooms. It also keeps lastSeq at its
    // starting value, so the two messages below get rising numbers, +1 and then +2.
    const ChatRoomModel room = *counted;
    // Created after the sources are attached, so the change that attaching may cause is not
    // counted.
    QSignalSpy changes(&model, &ShellSidebarModel::changed);

    // A message the user sees: a new line in the room's row, the same unread sum.
    inbox.applyLastMessage(room.lastSeq + 1, QStringLiteral("seen"), room.id, std::nullopt,
                           QDateTime::currentDateTimeUtc(), std::nullopt, false);
    EXPECT_EQ(changes.size(), 0);
    // One the user has not seen yet: the sum and the badge grow.
    inbox.applyLastMessage(room.lastSeq + 2, QStringLiteral("unseen"), room.id, std::nullopt,
                           QDateTime::currentDateTimeUtc(), std::nullopt, true);
    // Checked before entry() is called again, as that helper sets the model's location and could
    // add changes of its own.
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(entry("chat")->badgeCount, unread + 1);
    // Two values and not three: the seen message stored nothing.
    EXPECT_EQ(stored, (QList<int>{unread, unread + 1}));
    inbox.dispose();
    socket.dispose();
    // The condition is never true, so this waits out the full 100 ms and lets work still under way
    // after the disposals finish while the objects it may touch exist.
    waitUntil([] { return false; }, std::chrono::milliseconds(100));
}

TEST_F(ShellSidebarTest, MailWithoutAPlanForItIsLocked)
{
    shellContainer();
    // The window says the mail plan of the own workspace is inactive.
    bool inactive = true;
    // Captures the flag by reference, so changing the variable later changes the answer for the
    // model that already exists. It is replaced before the model is built, because the model is
    // given this function below.
    container->read(shellServicesProvider).isMailPlanInactive = [&](const QString &) {
        return inactive;
    };
    runTask(shell().loadInitialData());
    ShellSidebarModel model({shell(),
                             container->read(shellGuardsProvider),
                             {},
                             container->read(shellServicesProvider).isMailPlanInactive,
                             [this](const QString &l) { router().go(l); }});
    // Placing the model on the mail route makes the selection check mean something: the entry
    // would be selected here if it were not locked.
    model.setLocation(QStringLiteral("/mail"));
    // Looks the entry up afresh on each call, so the checks after the plan changes do not read an
    // old copy.
    const auto mail = [&] {
        for (const SidebarEntry &e : model.toolList())
            if (e.id == QLatin1String("mail"))
                return e;
        return SidebarEntry{};
    };
    EXPECT_TRUE(mail().locked);
    EXPECT_FALSE(mail().selected);
    EXPECT_EQ(mail().badgeCount, 0);
    model.tap(QStringLiteral("mail"));
    EXPECT_EQ(toasts, QStringList{QStringLiteral("sidebar.coming_soon")});
    // Asks the router and not the model, whose location was set to "/mail" by hand above.
    EXPECT_NE(router().location(), QStringLiteral("/mail"));

    inactive = false;
    // Once the plan is active, the lock depends on the workspace's mail permission alone, so the
    // expected value is read from the state.
    EXPECT_EQ(mail().locked, !shell().state().currentWorkspace->permissions.canMail);
}

TEST_F(ShellSidebarTest, CreateNewCaptionsAndSteps)
{
    layout();
    CreateNewActions &create = *layout().createNew();
    // The projects module and an empty module id have no caption of their own and fall back to the
    // new-chat one.
    const std::pair<const char *, const char *> captions[] = {
        {"ai", "sidebar.cta.new_chat"},        {"chat", "sidebar.cta.new_chat"},
        {"tasks", "sidebar.cta.new_task"},     {"mail", "sidebar.cta.new_mail"},
        {"cloud", "sidebar.cta.upload_cloud"}, {"notes", "sidebar.cta.new_note"},
        {"projects", "sidebar.cta.new_chat"},  {"", "sidebar.cta.new_chat"},
    };
    for (const auto &[module, key] : captions)
        EXPECT_EQ(create.primaryLabelKey(QString::fromLatin1(module)), QString::fromLatin1(key))
            << module;
    // A caption without a key is matched by its Persian text, with or without the joiner.
    SidebarModuleItem literal;
    // The first two texts differ only in the zero-width non-joiner (U+200C) and must give the same
    // key. A text that matches nothing comes back unchanged.
    for (const auto &[text, key] :
         {std::pair{QString::fromUtf8("گفت\u200Cوگو جدید"), "sidebar.cta.new_chat"},
          {QString::fromUtf8("گفتگو جدید"), "sidebar.cta.new_chat"},
          {QString::fromUtf8("بارگذاری در فضای ابری"), "sidebar.cta.upload_cloud"},
          {QStringLiteral("Something else"), "Something else"}}) {
        literal.ctaLabel = text;
        EXPECT_EQ(CreateNewActions::createLabelKey(literal), QString::fromLatin1(key));
    }

    // In a project the menu's new AI chat stays in it; the main button goes to "/ai".
    selectProject(website());
    create.createKind(QStringLiteral("ai"));
    EXPECT_EQ(location(), QStringLiteral("/projects/%1/ai").arg(website()));
    create.primaryCreate(QStringLiteral("ai"));
    EXPECT_EQ(location(), QStringLiteral("/ai"));

    // A new letter is the mail page's composer, asked for through the route.
    create.createKind(QStringLiteral("mail"));
    EXPECT_EQ(location(), QStringLiteral("/mail?compose=1"));
    // Leaves the mail page, so that the location check after the coming-soon kinds starts from
    // "/ai".
    create.primaryCreate(QStringLiteral("ai"));

    toasts.clear();
    for (const char *kind : {"notes", "cloud"})
        create.createKind(QString::fromLatin1(kind));
    // The list is cleared once before both kinds, so two equal notices are expected, one for each.
    EXPECT_EQ(toasts, QStringList(2, QStringLiteral("sidebar.coming_soon")));
    EXPECT_EQ(location(), QStringLiteral("/ai"));

    // A new project, a new workspace and a new chat go to the window's dialogs, with no
    // coming-soon notice.
    QSignalSpy createProject(&layout(), &ShellLayout::createProjectRequested);
    QSignalSpy createWorkspace(&layout(), &ShellLayout::createWorkspaceRequested);
    QSignalSpy newChat(&layout(), &ShellLayout::newChatRequested);
    toasts.clear();
    create.createKind(QStringLiteral("project"));
    create.createKind(QStringLiteral("workspace"));
    create.createKind(QStringLiteral("chat"));
    EXPECT_EQ(createProject.count(), 1);
    EXPECT_EQ(createWorkspace.count(), 1);
    EXPECT_EQ(newChat.count(), 1);
    EXPECT_TRUE(toasts.isEmpty()) << toasts.join(QLatin1Char(' ')).toStdString();
}

TEST_F(ShellSidebarTest, ACreatedTaskLandsOnTheTaskFeed)
{
    layout();
    // A marker value: if the hook were never called, the target would still be "unset" and not
    // nullopt, and the first check below would fail.
    std::optional<QString> target = QStringLiteral("unset");
    bool created = false;
    CreateNewActions::Hooks hooks{[this](const QString &l) { router().go(l); }};
    // Stands in for the create dialog: it records the project it was given and answers whether a
    // task was made. The variables it captures by reference outlive both runs.
    hooks.createTask = [&](std::optional<QString> projectId) -> QCoro::Task<bool> {
        target = projectId;
        co_return created;
    };
    CreateNewActions create(shell(), container->read(shellGuardsProvider), std::move(hooks));
    runTask(create.runModuleCreateAction(QStringLiteral("tasks")));
    EXPECT_EQ(target, std::nullopt);
    // The hook answered false, so the user stays on the page they were on.
    EXPECT_EQ(location(), QStringLiteral("/ai"));
    created = true;
    selectProject(app());
    runTask(create.runModuleCreateAction(QStringLiteral("tasks")));
    // With a project selected its id reaches the hook, yet the route afterwards is the general
    // task feed and not a page of that project.
    EXPECT_EQ(target, app());
    EXPECT_EQ(location(), QStringLiteral("/tasks"));
}

TEST(SidebarItemLookTest, ColoursOfAnEntryInItsStates)
{
    const AppColors &p = AppColors::light();
    // Builds the expected colour through setAlphaF, because QColor stores alpha as a rounded
    // integer; a colour made the same way compares equal.
    const auto faded = [&](double alpha) {
        QColor c = p.text;
        c.setAlphaF(float(alpha));
        return c;
    };
    SidebarEntry chat;
    chat.colorRole = ColorRole::Info;
    SidebarEntry project;
    project.color = QColor(QStringLiteral("#2E7D32"));
    project.alwaysUseColor = true;
    SidebarEntry plain;
    SidebarEntry selectedPlain = plain;
    selectedPlain.selected = true;
    SidebarEntry selectedChat = chat;
    selectedChat.selected = true;
    // Copied from the project with a fixed colour, so the disabled case has a colour to override.
    SidebarEntry disabled = project;
    disabled.enabled = false;

    struct Case
    {
        const char *name;
        SidebarEntry entry;
        bool hovered;
        bool pressed;
        QColor icon;
        QColor label;
        QColor background;
    };
    // A role colour shows on the icon only when the entry is selected, and the label keeps the
    // text colour. Pressed beats hovered: with both set the background is 0.08 and not 0.06.
    const Case cases[] = {
        {"quiet", chat, false, false, faded(0.8), faded(0.8), Qt::transparent},
        {"hovered", chat, true, false, p.text, p.text, faded(0.06)},
        {"pressed", chat, true, true, p.text, p.text, faded(0.08)},
        {"selected", selectedChat, false, false, p.info, p.text, p.card},
        {"selected without colour", selectedPlain, false, false, p.text, p.text, p.card},
        {"own colour always", project, false, false, QColor("#2E7D32"), faded(0.8),
         Qt::transparent},
        // Disabled wins over the own colour, and shows no hover.
        {"disabled", disabled, true, true, faded(0.6), faded(0.6), Qt::transparent},
    };
    for (const Case &c : cases) {
        const SidebarItemColors colors =
            SidebarItemLook::colorsOf(p, c.entry, c.hovered, false, c.pressed);
        EXPECT_EQ(colors.icon, c.icon) << c.name;
        EXPECT_EQ(colors.label, c.label) << c.name;
        EXPECT_EQ(colors.background, c.background) << c.name;
    }
}

} // namespace
