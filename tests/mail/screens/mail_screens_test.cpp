// The mailbox screen and the letter view over the real mail view models against the stand-in
// backend: the gate, route requests, live refresh, the rows' menu actions, the toolbar while an
// action runs, replies, links, printing, and the letter's texts shown isolated.

#include "../mail_notifiers_fixture.h"

#include "core/locale/long_text.h"
#include "core/logging/app_logger.h"
#include "core/network/connectivity_service.h"
#include "mail/data/letters_socket_service.h"
#include "mail/screens/mail_screens.h"
#include "support/bidi_contained.h"
#include "support/held_pool.h"
#include "ui_kit/theme/app_colors.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace vesk::test {
namespace {

using namespace std::chrono_literals;

class MailScreensTest : public MailNotifiersTest
{
protected:
    void SetUp() override
    {
        MailNotifiersTest::SetUp();
        screens = makeScreens();
    }

    std::unique_ptr<MailScreens> makeScreens()
    {
        MailScreenServices made;
        made.notifiers = notifiers.get();
        made.planStatus = &planStatus;
        made.cache = &liveCache();
        made.connectivity = connectivity;
        const QString address = server ? server->baseAddress() : QString();
        made.sockets.backendAddress = [address] { return address; };
        made.sockets.accessToken = [this] { return storage.getAccessToken(); };
        made.sockets.clock = clock;
        made.sockets.logger = logger;
        made.navigate = [this](const QString &location) { locations.append(location); };
        made.currentWorkspace = [this]() -> std::optional<MailWorkspaceAccess> {
            return MailWorkspaceAccess{workspace, canMail};
        };
        made.currentUser = [] {
            return std::optional(MailCurrentUser{demoUser(), QStringLiteral("Demo"), {}});
        };
        made.toast = [this](const QString &text, int role) { toasts.append({text, role}); };
        made.translate = [](const QString &key) { return QStringLiteral("T:") + key; };
        made.backendAddress = [] { return QStringLiteral("https://backend.test"); };
        made.openUrl = [this](const QUrl &url) {
            opened.append(url);
            return true;
        };
        made.printPdf = [this](const QString &name, const QByteArray &pdf,
                               const MailScreenServices::PrintPages &) {
            printed.append({name, pdf});
            return true;
        };
        return std::make_unique<MailScreens>(made);
    }

    // The backend's reachability the screens are given; none unless a test sets one.
    const ConnectivityService *connectivity = nullptr;

    void TearDown() override
    {
        screens.reset();
        MailNotifiersTest::TearDown();
    }

    MailboxScreenModel *loadedScreen()
    {
        MailboxScreenModel *screen = screens->newMailbox(own(), &owner);
        EXPECT_TRUE(waitUntil([&] { return !screen->isLoading(); }));
        return screen;
    }

    QStringList toastTexts() const
    {
        QStringList texts;
        for (const auto &toast : toasts)
            texts << toast.first;
        return texts;
    }

    QString workspace = own();
    bool canMail = true;
    QStringList locations;
    QList<QPair<QString, int>> toasts;
    QList<QUrl> opened;
    QList<QPair<QString, QByteArray>> printed;
    QObject owner;
    std::unique_ptr<MailScreens> screens;
};

TEST_F(MailScreensTest, ABlockedWorkspaceLeavesForTheAssistant)
{
    canMail = false;
    EXPECT_TRUE(screens->blocked());
    MailboxScreenModel *screen = screens->newMailbox(own(), &owner);
    EXPECT_TRUE(screen->blocked());
    ASSERT_TRUE(waitUntil([&] { return !locations.isEmpty(); }));
    EXPECT_EQ(locations, QStringList{QStringLiteral("/ai")});
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("sidebar.coming_soon")});
}

// The page's gate leaves after the frame, and only while the page is there: a page replaced
// before then (the user went elsewhere) must not pull the user back to "/ai".
TEST_F(MailScreensTest, TheBlockedPageLeavesOnlyWhileItIsThere)
{
    canMail = false;
    auto page = std::make_unique<QObject>();
    screens->leaveBlockedPage(page.get());
    page.reset();
    spin(50ms);
    EXPECT_TRUE(locations.isEmpty());
    EXPECT_TRUE(toasts.isEmpty());

    QObject shown;
    screens->leaveBlockedPage(&shown);
    ASSERT_TRUE(waitUntil([&] { return !locations.isEmpty(); }));
    EXPECT_EQ(locations, QStringList{QStringLiteral("/ai")});
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("sidebar.coming_soon")});
}

TEST_F(MailScreensTest, APlanInactiveFailureIsRememberedAndLeaves)
{
    store().inactivePlans.insert(own());
    MailboxScreenModel *screen = screens->newMailbox(own(), &owner);
    ASSERT_TRUE(waitUntil([&] { return screen->blocked(); }));
    ASSERT_TRUE(waitUntil([&] { return !locations.isEmpty(); }));
    EXPECT_EQ(locations, QStringList{QStringLiteral("/ai")});
    EXPECT_TRUE(cache.mailPlanStatus(own()));
    EXPECT_TRUE(planStatus.state().value(own()));
    // Later visits are refused at once.
    EXPECT_TRUE(screens->blocked());
}

TEST_F(MailScreensTest, TheListShowsTheFolderAndItsCounters)
{
    MailboxScreenModel *screen = loadedScreen();
    EXPECT_EQ(screen->folder(), int(LetterFolderModel::unread));
    ASSERT_EQ(screen->rows()->rowCount(), 1);
    EXPECT_TRUE(screen->rows()->data(screen->rows()->index(0), LetterRowsModel::BoldRole).toBool());
    const QVariantList tabs = screen->folders();
    ASSERT_EQ(tabs.size(), 5);
    EXPECT_EQ(tabs.at(0).toMap().value("labelKey"), QStringLiteral("mail.folder_unread"));
    EXPECT_EQ(tabs.at(0).toMap().value("count").toInt(), 1);
    EXPECT_EQ(screen->unreadCount(), 1);

    QSignalSpy toTop(screen, &MailboxScreenModel::scrollToTopRequested);
    screen->setFolder(int(LetterFolderModel::outbox));
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoading() && !screen->isRefreshing(); }));
    EXPECT_EQ(toTop.count(), 1);
    ASSERT_EQ(screen->rows()->rowCount(), 1);
    EXPECT_EQ(screen->rows()->data(screen->rows()->index(0), LetterRowsModel::LetterIdRole),
              QString::fromLatin1(dev::LetterStore::kSentLetterId));
    // Outbox rows are never bold.
    EXPECT_FALSE(
        screen->rows()->data(screen->rows()->index(0), LetterRowsModel::BoldRole).toBool());

    screen->setSearch(QStringLiteral("no such words"));
    clock->advance(300ms);
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoading(); }));
    EXPECT_EQ(screen->rows()->rowCount(), 0);
    EXPECT_EQ(screen->emptyTitleKey(), QStringLiteral("mail.no_results"));
    screen->setSearch({});
    clock->advance(300ms);
    screen->setFolder(int(LetterFolderModel::paraf));
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoading(); }));
    EXPECT_EQ(screen->emptyTitleKey(), QStringLiteral("mail.empty_paraf"));
}

// A row keeps what it worked out from its stored letter (the people, the preview parsed from
// the newest body) across state changes that leave its summary and its stored letter alone: the
// view is handed the very text it had, not one made again.
TEST_F(MailScreensTest, RowsKeepTheirParsedPreview)
{
    MailboxScreenModel *screen = loadedScreen();
    screen->setFolder(int(LetterFolderModel::inbox));
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoading() && !screen->isRefreshing(); }));
    LetterRowsModel *rows = screen->rows();
    const QString id = QString::fromLatin1(dev::LetterStore::kReadLetterId);
    const auto preview = [&]() -> QString {
        for (int row = 0; row < rows->rowCount(); ++row)
            if (rows->data(rows->index(row), LetterRowsModel::LetterIdRole).toString() == id)
                return rows->data(rows->index(row), LetterRowsModel::PreviewTextRole).toString();
        return {};
    };
    const auto reload = [&] {
        screen->retry();
        ASSERT_TRUE(waitUntil([&] {
            return !screen->isLoading() && !screen->isRefreshing() && !preview().isEmpty();
        }));
    };
    // The letter opened once: its stored detail (the thread's newest body) gives the preview.
    runTask(repository->getLetter(own(), id));
    reload();
    const QString before = preview();
    reload();
    const QString after = preview();
    EXPECT_EQ(after, before);
    EXPECT_EQ(after.constData(), before.constData()) << "the stored letter was parsed again";
}

TEST_F(MailScreensTest, PagingLoadsOnceNearTheEnd)
{
    store().addInboxLetters(own(), 40);
    MailboxScreenModel *screen = loadedScreen();
    screen->setFolder(int(LetterFolderModel::inbox));
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoading() && !screen->isRefreshing(); }));
    ASSERT_EQ(screen->rows()->rowCount(), 25);
    EXPECT_TRUE(screen->hasMore());
    server->resetCounters();
    // The next page is added below the rows on screen: the list keeps the reader's place.
    QSignalSpy resets(screen->rows(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(screen->rows(), &QAbstractItemModel::rowsInserted);
    // The rows already shown are not told again: each would rebuild its bindings and avatars.
    QSignalSpy changed(screen->rows(), &QAbstractItemModel::dataChanged);
    screen->scrolled(800);
    EXPECT_EQ(listCalls("inbox"), 0);
    screen->scrolled(299);
    screen->scrolled(120);
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoadingMore(); }));
    EXPECT_EQ(listCalls("inbox"), 1);
    // The 40 added and the two seeded inbox letters.
    EXPECT_EQ(screen->rows()->rowCount(), 42);
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 25);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(screen->hasMore());
    screen->scrolled(0);
    EXPECT_EQ(listCalls("inbox"), 1);
}

TEST_F(MailScreensTest, ALetterSentElsewhereAppearsLive)
{
    MailboxScreenModel *screen = loadedScreen();
    screen->start();
    ASSERT_TRUE(waitUntil([&] { return screen->socket()->isConnected(); }));
    const int before = screen->rows()->rowCount();
    store().addInboxLetters(own(), 1);
    // The stand-in announces changes made through its API: send a letter to the demo user.
    LetterSendRequest letter;
    letter.mode = LetterComposeModeModel::reply;
    letter.parentId = QString::fromLatin1(dev::LetterStore::kParafLetterId);
    letter.body = QStringLiteral("<p>ping</p>");
    const int timers = clock->pendingTimers();
    runTask(repository->send(own(), letter));
    ASSERT_TRUE(waitUntil([&] { return clock->pendingTimers() > timers; }));
    clock->advance(300ms);
    ASSERT_TRUE(waitUntil([&] { return screen->rows()->rowCount() == before + 1; }));
}

TEST_F(MailScreensTest, RouteLettersOpenOnceAndClosingReturnsToTheMailbox)
{
    MailboxScreenModel *screen = screens->newMailbox(own(), &owner);
    QSignalSpy letters(screen, &MailboxScreenModel::openLetterRequested);
    QSignalSpy composers(screen, &MailboxScreenModel::openComposerRequested);
    screen->handleRoute(QStringLiteral("101"), false);
    screen->handleRoute(QStringLiteral("101"), false);
    ASSERT_EQ(letters.count(), 1);
    EXPECT_EQ(letters.first().first().toString(), QStringLiteral("101"));
    screen->letterClosed(QStringLiteral("101"));
    EXPECT_EQ(locations, QStringList{QStringLiteral("/mail")});
    // A row's letter closes without touching the route.
    screen->letterClosed(QString());
    EXPECT_EQ(locations.size(), 1);

    screen->handleRoute(QString(), true);
    screen->handleRoute(QString(), true);
    EXPECT_EQ(composers.count(), 1);
    screen->composerClosed(true);
    EXPECT_EQ(locations.last(), QStringLiteral("/mail"));
    EXPECT_EQ(screens->letterDialogId(own(), QStringLiteral("101")),
              QStringLiteral("letter_detail_") + own() + QStringLiteral("_101"));
}

TEST_F(MailScreensTest, RowActionsGoToTheServerAndRebuildTheMailbox)
{
    MailboxScreenModel *screen = loadedScreen();
    const QString paraf = QString::fromLatin1(dev::LetterStore::kParafLetterId);
    QStringList actions;
    for (const QVariant &entry : screen->menuEntries(paraf))
        actions << entry.toMap().value("action").toString();
    EXPECT_EQ(actions,
              (QStringList{"paraf", "forward", "label", "print", "viewers", "read", "archive"}));

    runTask(screen->recordParafTask(paraf, QStringLiteral("ok")));
    EXPECT_EQ(dev::LetterStore::myEntryOf(*store().letter(paraf, own())).value("paraf_note"),
              QStringLiteral("ok"));
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("mail.paraf_done")});
    // The mailbox starts over; the row is there again once it has loaded.
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoading() && screen->rows()->rowCount() == 1; }));

    runTask(screen->toggleReadTask(paraf));
    ASSERT_TRUE(
        dev::LetterStore::myEntryOf(*store().letter(paraf, own())).value("is_read").toBool());
    // The mailbox came back from its start and loads the unread folder again: the letter left it.
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoading(); }));
    EXPECT_EQ(screen->rows()->rowCount(), 0);

    runTask(screen->changeLabelTask(paraf, QStringLiteral("فوری")));
    EXPECT_EQ(dev::LetterStore::myEntryOf(*store().letter(paraf, own())).value("label"),
              QStringLiteral("فوری"));
    runTask(screen->changeLabelTask(paraf, QString()));
    EXPECT_EQ(dev::LetterStore::myEntryOf(*store().letter(paraf, own())).value("label"), QString());
}

TEST_F(MailScreensTest, WithoutARecipientEntryNothingIsSent)
{
    MailboxScreenModel *screen = loadedScreen();
    screen->setFolder(int(LetterFolderModel::outbox));
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoading() && !screen->isRefreshing(); }));
    const QString sent = QString::fromLatin1(dev::LetterStore::kSentLetterId);
    server->resetCounters();
    runTask(screen->recordParafTask(sent, QStringLiteral("x")));
    runTask(screen->toggleArchiveTask(sent));
    EXPECT_TRUE(server->requests().isEmpty());
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(MailScreensTest, PrintingANeverOpenedLetterLoadsItFirst)
{
    MailboxScreenModel *screen = loadedScreen();
    const QString paraf = QString::fromLatin1(dev::LetterStore::kParafLetterId);
    ASSERT_FALSE(repository->cachedLetterDetail(own(), paraf));
    runTask(screen->printLetterTask(paraf));
    ASSERT_EQ(printed.size(), 1);
    const QString subject = store().letter(paraf, own())->value("subject").toString();
    EXPECT_TRUE(printed.first().first.endsWith(QStringLiteral(".pdf")));
    EXPECT_TRUE(printed.first().second.startsWith("%PDF"));

    takeServerDown();
    runTask(screen->printLetterTask(QStringLiteral("999")));
    EXPECT_EQ(toastTexts().last(), QStringLiteral("mail.print_failed"));
    EXPECT_FALSE(subject.isEmpty());
}

// A row's forward hands the composer the letter as the mail store or the server has it, never
// a guess from the row: a letter the server no longer has opens no composer and says why.
TEST_F(MailScreensTest, ForwardingFromARowNeedsTheLetterItself)
{
    MailboxScreenModel *screen = loadedScreen();
    QSignalSpy forwards(screen, &MailboxScreenModel::forwardRequested);
    const QString paraf = QString::fromLatin1(dev::LetterStore::kParafLetterId);
    ASSERT_FALSE(repository->cachedLetterDetail(own(), paraf));
    runTask(screen->forwardLetterTask(paraf));
    ASSERT_EQ(forwards.count(), 1);
    EXPECT_EQ(forwards.first().at(0).toString(), paraf);
    EXPECT_EQ(forwards.first().at(1).toString(),
              store().letter(paraf, own())->value("subject").toString());

    runTask(screen->forwardLetterTask(QStringLiteral("999")));
    EXPECT_EQ(forwards.count(), 1);
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_EQ(toasts.last().second, int(ColorRole::Error));

    // Once fetched, the stored letter serves the next forward without the server.
    ASSERT_TRUE(repository->cachedLetterDetail(own(), paraf));
    takeServerDown();
    runTask(screen->forwardLetterTask(paraf));
    EXPECT_EQ(forwards.count(), 2);
}

// A forward sent from the letter view changes the letter's thread: the view loads it again; a
// cancelled composer changes nothing.
TEST_F(MailScreensTest, ASentForwardReloadsTheLetterView)
{
    const QString paraf = QString::fromLatin1(dev::LetterStore::kParafLetterId);
    LetterViewModel *view = screens->newLetterView(own(), paraf, &owner);
    view->start();
    ASSERT_TRUE(waitUntil([&] { return view->hasLetter() && !view->isRefreshing(); }));
    const auto letterReads = [&] {
        const QList<dev::LoggedRequest> requests = server->requests();
        return std::count_if(
            requests.cbegin(), requests.cend(), [&](const dev::LoggedRequest &request) {
                return request.method == QLatin1String("GET") && request.rawPath.contains(paraf);
            });
    };
    const auto before = letterReads();
    view->forwardClosed(QString());
    spin(100ms);
    EXPECT_EQ(letterReads(), before);
    view->forwardClosed(QStringLiteral("new-letter"));
    EXPECT_TRUE(waitUntil([&] { return letterReads() > before; }));
}

TEST_F(MailScreensTest, TheToolbarWaitsForAnActionAndTheViewActs)
{
    const QString paraf = QString::fromLatin1(dev::LetterStore::kParafLetterId);
    LetterViewModel *view = screens->newLetterView(own(), paraf, &owner);
    view->start();
    ASSERT_TRUE(waitUntil([&] { return view->hasLetter() && !view->isRefreshing(); }));
    const auto enabledOf = [view] {
        QMap<QString, bool> enabled;
        for (const QVariant &entry : view->toolbar())
            enabled.insert(entry.toMap().value("action").toString(),
                           entry.toMap().value("enabled").toBool());
        return enabled;
    };
    EXPECT_TRUE(enabledOf().value("paraf"));

    QList<QMap<QString, bool>> whileUpdating;
    QObject::connect(view, &LetterViewModel::stateChanged, view, [&] {
        if (view->isUpdating())
            whileUpdating.append(enabledOf());
    });
    EXPECT_TRUE(runTask(view->toggleArchiveTask()));
    ASSERT_FALSE(whileUpdating.isEmpty());
    const QMap<QString, bool> busy = whileUpdating.first();
    EXPECT_FALSE(busy.value("paraf"));
    EXPECT_FALSE(busy.value("forward"));
    EXPECT_FALSE(busy.value("unread"));
    EXPECT_FALSE(busy.value("archive"));
    EXPECT_TRUE(busy.value("print"));
    EXPECT_TRUE(busy.value("viewers"));
    // The reloaded letter now offers to unarchive.
    EXPECT_TRUE(enabledOf().contains("unarchive"));

    // A recorded paraf is no longer asked for: the reloaded letter drops the paraf action.
    EXPECT_TRUE(runTask(view->recordParafTask(QStringLiteral("دیدم"))));
    EXPECT_FALSE(enabledOf().contains("paraf"));
    EXPECT_TRUE(enabledOf().value("unarchive"));

    // Mark unread closes the view once the server accepted it.
    QSignalSpy closing(view, &LetterViewModel::closeRequested);
    EXPECT_TRUE(runTask(view->markUnreadTask()));
    EXPECT_EQ(closing.count(), 1);

    // Forwarding asks the view for the composer of this letter.
    QSignalSpy forwards(view, &LetterViewModel::forwardRequested);
    view->forward();
    ASSERT_EQ(forwards.count(), 1);
    EXPECT_EQ(forwards.first().at(0).toString(), view->subject());

    // Body links: web addresses and backend paths open, anything else does not.
    EXPECT_TRUE(view->openLink(QStringLiteral("/media/a.pdf")));
    EXPECT_FALSE(view->openLink(QStringLiteral("file:///etc/passwd")));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().toString(), QStringLiteral("https://backend.test/media/a.pdf"));

    // A workspace switch closes the view.
    QSignalSpy switched(view, &LetterViewModel::closeRequested);
    workspace = member();
    screens->shellChanged();
    EXPECT_EQ(switched.count(), 0); // already closing after mark-unread
}

TEST_F(MailScreensTest, AWorkspaceSwitchClosesTheLetter)
{
    LetterViewModel *view =
        screens->newLetterView(own(), QString::fromLatin1(dev::LetterStore::kReadLetterId), &owner);
    QSignalSpy closing(view, &LetterViewModel::closeRequested);
    // Other changes of the shell leave the page (which remakes its mailbox on a change) alone.
    QSignalSpy pageChanges(screens.get(), &MailScreens::changed);
    screens->shellChanged();
    planStatus.setInactive(member(), false);
    EXPECT_EQ(pageChanges.count(), 0);
    EXPECT_EQ(closing.count(), 0);
    workspace = member();
    screens->shellChanged();
    EXPECT_EQ(pageChanges.count(), 1);
    EXPECT_EQ(closing.count(), 1);
}

TEST_F(MailScreensTest, ARepliesTextIsSentEscapedAndShowsInTheThread)
{
    const QString paraf = QString::fromLatin1(dev::LetterStore::kParafLetterId);
    LetterViewModel *view = screens->newLetterView(own(), paraf, &owner);
    ASSERT_TRUE(waitUntil([&] { return view->hasLetter() && !view->isRefreshing(); }));
    const int before = view->thread()->messages().size();

    // Only spaces: nothing goes out.
    view->setDraftText(QStringLiteral("   "));
    server->resetCounters();
    runTask(view->sendReplyTask());
    EXPECT_TRUE(server->requests().isEmpty());

    view->setDraftText(QStringLiteral("<b>bold?</b>\nnext line"));
    QSignalSpy sent(view, &LetterViewModel::replySent);
    runTask(view->sendReplyTask());
    ASSERT_EQ(sent.count(), 1) << toastTexts().join(',').toStdString();
    EXPECT_TRUE(view->draftText().isEmpty());
    EXPECT_FALSE(view->isSending());

    const QJsonObject stored = store().replies(paraf, own()).last();
    EXPECT_EQ(stored.value("body").toString(),
              QStringLiteral("<p>&lt;b&gt;bold?&lt;&#47;b&gt;<br>next line</p>"));
    // Without a reply target the letter itself is the parent.
    EXPECT_EQ(stored.value("parent_id").toString(), paraf);
    ASSERT_EQ(view->thread()->messages().size(), before + 1);
    const ChatMessageModel shown = view->thread()->messages().last();
    EXPECT_EQ(shown.body, QStringLiteral("<b>bold?</b>\nnext line"));
    EXPECT_EQ(shown.roomId, QStringLiteral("letter_") + paraf);

    // A reply target chosen in the list becomes the parent, and is cleared once answered.
    view->setReplyTarget(shown.id);
    EXPECT_EQ(view->replyTargetId(), shown.id);
    view->setDraftText(QStringLiteral("to that"));
    runTask(view->sendReplyTask());
    ASSERT_EQ(sent.count(), 2) << toastTexts().join(',').toStdString();
    EXPECT_TRUE(view->replyTargetId().isEmpty());
    EXPECT_EQ(store().replies(shown.id, own()).size(), 1);

    // A file that cannot be read stops the reply before anything is sent; the draft stays.
    view->setDraftText(QStringLiteral("with a file"));
    AiPromptAttachment missing;
    missing.id = QStringLiteral("file_1");
    missing.name = QStringLiteral("missing.pdf");
    missing.url = QStringLiteral("/nowhere/missing.pdf");
    view->stageAttachment(QVariant::fromValue(missing));
    server->resetCounters();
    runTask(view->sendReplyTask());
    EXPECT_TRUE(server->requests().isEmpty());
    EXPECT_EQ(toastTexts().last(), QStringLiteral("mail.file_unavailable"));
    EXPECT_EQ(view->draftText(), QStringLiteral("with a file"));
    EXPECT_EQ(view->stagedNames(), QStringList{QStringLiteral("missing.pdf")});
}

TEST_F(MailScreensTest, WhatTheReplysComposerStagesGoesOutAndLeavesTheStage)
{
    const QString paraf = QString::fromLatin1(dev::LetterStore::kParafLetterId);
    LetterViewModel *view = screens->newLetterView(own(), paraf, &owner);
    ASSERT_TRUE(waitUntil([&] { return view->hasLetter() && !view->isRefreshing(); }));

    // The composer hands over records (a pasted picture by its bytes, a long pasted text)
    // and removes them by their id.
    AiPromptAttachment picture;
    picture.id = QStringLiteral("img_1");
    picture.name = QStringLiteral("clipboard_image_1.png");
    picture.type = QStringLiteral("image");
    picture.bytes = QByteArray("PNG");
    AiPromptAttachment pasted;
    pasted.id = QStringLiteral("pasted-text-1");
    pasted.name = QStringLiteral("pasted-text.txt");
    pasted.bytes = QByteArray(4097, 'x');
    view->stageAttachment(QVariant::fromValue(picture));
    view->stageAttachment(QVariant::fromValue(pasted));
    view->stageAttachment(QVariant(42));
    ASSERT_EQ(view->stagedAttachments().size(), 2);
    AiPromptAttachment renamed = pasted;
    renamed.name = QStringLiteral("other.txt");
    view->unstageAttachment(QVariant::fromValue(renamed));
    EXPECT_EQ(view->stagedNames(), QStringList{QStringLiteral("clipboard_image_1.png")});

    view->setDraftText(QStringLiteral("see the picture"));
    QSignalSpy sent(view, &LetterViewModel::replySent);
    runTask(view->sendReplyTask());
    ASSERT_EQ(sent.count(), 1) << toastTexts().join(',').toStdString();
    EXPECT_TRUE(view->stagedAttachments().isEmpty());
    const QJsonObject stored = store().replies(paraf, own()).last();
    EXPECT_TRUE(QJsonDocument(stored).toJson().contains("clipboard_image_1.png"))
        << QJsonDocument(stored).toJson().toStdString();
}

TEST_F(MailScreensTest, AReplyToAParentOutsideTheThreadIsRefusedQuietly)
{
    const QString paraf = QString::fromLatin1(dev::LetterStore::kParafLetterId);
    LetterDetailNotifier &letter = notifiers->letterDetail(own(), paraf);
    ASSERT_TRUE(waitUntil([&] { return letter.state().letter && !letter.state().isRefreshing; }));
    server->resetCounters();
    EXPECT_FALSE(runTask(
        letter.sendReply(letterReplyRequest(QStringLiteral("hi"), QStringLiteral("nope"), {}))));
    LetterSendRequest notAReply = letterReplyRequest(QStringLiteral("hi"), paraf, {});
    notAReply.mode = LetterComposeModeModel::forward;
    EXPECT_FALSE(runTask(letter.sendReply(notAReply)));
    EXPECT_TRUE(server->requests().isEmpty());
    EXPECT_FALSE(letter.state().error);

    // A file over the limit fails the check: its key is the state's error.
    LetterDraftAttachment huge{QStringLiteral("big.bin"),
                               LetterSendRequest::kMaxAttachmentBytes + 1,
                               QStringLiteral("/tmp/big.bin"), std::nullopt};
    EXPECT_FALSE(
        runTask(letter.sendReply(letterReplyRequest(QStringLiteral("hi"), paraf, {huge}))));
    EXPECT_EQ(letter.state().error, QStringLiteral("mail.file_too_large"));
    EXPECT_TRUE(server->requests().isEmpty());
}

// A letter nested 50,000 deep opens with its text, and the next start, with the server gone,
// reads it back from the store for its row and its view: such a letter once crashed every start
// as soon as the mailbox opened.
TEST_F(MailScreensTest, ADeeplyNestedLetterOpensAndIsReadBackAtTheNextStart)
{
    const QString read = QString::fromLatin1(dev::LetterStore::kReadLetterId);
    QJsonObject *stored = store().letter(read, own());
    ASSERT_TRUE(stored);
    stored->insert(QStringLiteral("body"), QStringLiteral("<div><blockquote>").repeated(25000) +
                                               QStringLiteral("deep text"));
    MailboxScreenModel *screen = loadedScreen();
    screen->setFolder(int(LetterFolderModel::inbox));
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoading() && !screen->isRefreshing(); }));
    LetterViewModel *view = screens->newLetterView(own(), read, &owner);
    ASSERT_TRUE(waitUntil([&] { return view->hasLetter() && !view->bodyHtml().isEmpty(); }));
    EXPECT_TRUE(view->bodyHtml().contains(QStringLiteral("deep text")));

    takeServerDown();
    screens = makeScreens();
    MailboxScreenModel *again = screens->newMailbox(own(), &owner);
    again->setFolder(int(LetterFolderModel::inbox));
    ASSERT_TRUE(waitUntil([&] { return again->rows()->rowCount() > 0; }));
    bool previewed = false;
    for (int row = 0; row < again->rows()->rowCount(); ++row)
        previewed =
            previewed || again->rows()
                             ->data(again->rows()->index(row), LetterRowsModel::PreviewTextRole)
                             .toString()
                             .contains(QStringLiteral("deep text"));
    EXPECT_TRUE(previewed);
    LetterViewModel *reopened = screens->newLetterView(own(), read, &owner);
    ASSERT_TRUE(waitUntil([&] { return !reopened->bodyHtml().isEmpty(); }));
    EXPECT_TRUE(reopened->bodyHtml().contains(QStringLiteral("deep text")));
}

// A body of a megabyte shows the beginning of its text in place and gives all of it on request.
TEST_F(MailScreensTest, AHugeLetterShowsItsBeginning)
{
    const QString read = QString::fromLatin1(dev::LetterStore::kReadLetterId);
    QJsonObject *stored = store().letter(read, own());
    ASSERT_TRUE(stored);
    const QString paragraph = QStringLiteral("<p>A long paragraph &amp; more of it.</p>");
    stored->insert(QStringLiteral("body"), paragraph.repeated(30000));
    LetterViewModel *view = screens->newLetterView(own(), read, &owner);
    ASSERT_TRUE(waitUntil([&] { return view->hasLetter() && !view->isRefreshing(); }));
    // A megabyte of markup is cleaned on the file pool: seconds under the sanitizers.
    ASSERT_TRUE(waitUntil([&] { return !view->bodyHtml().isEmpty(); }, std::chrono::seconds(60)));
    EXPECT_TRUE(view->bodyCut());
    EXPECT_LE(view->bodyHtml().size(), 2 * kShownTextChars);
    // Each line of the beginning in an isolate of its own, as a paragraph of the whole is.
    EXPECT_TRUE(
        view->bodyHtml().startsWith(QChar(0x2068) + QStringLiteral("A long paragraph &amp; more")));
    EXPECT_TRUE(test::bidiContained(view->bodyHtml()));
    const QString whole = view->wholeBodyText();
    EXPECT_EQ(whole.count(QStringLiteral("A long paragraph & more of it.")), 30000);
}

// A large body is cleaned off the GUI thread: the letter shows at once, its body once it is
// ready, and a view closed before that is left alone.
TEST_F(MailScreensTest, ALargeBodyIsPreparedOffTheGuiThread)
{
    const QString read = QString::fromLatin1(dev::LetterStore::kReadLetterId);
    QJsonObject *stored = store().letter(read, own());
    ASSERT_TRUE(stored);
    stored->insert(QStringLiteral("body"),
                   QStringLiteral("<p>Paragraph <b>bold</b></p>").repeated(1000) +
                       QStringLiteral("<p>the end</p>"));
    for (const bool closedEarly : {false, true}) {
        SCOPED_TRACE(closedEarly ? "closed before the body was ready" : "kept open");
        test::HeldPool held;
        QPointer<LetterViewModel> view = screens->newLetterView(own(), read, &owner);
        ASSERT_TRUE(waitUntil([&] { return view->hasLetter() && !view->isRefreshing(); }));
        EXPECT_EQ(view->bodyHtml(), QString());
        EXPECT_FALSE(view->subject().isEmpty());
        if (closedEarly) {
            delete view.data();
            // The pool's answer comes back to a view that is no longer there.
            held.release();
            spin(std::chrono::milliseconds(200));
            continue;
        }
        QSignalSpy changed(view.data(), &LetterViewModel::stateChanged);
        held.release();
        ASSERT_TRUE(waitUntil([&] { return !view->bodyHtml().isEmpty(); }));
        EXPECT_TRUE(view->bodyHtml().contains(QStringLiteral("the end")));
        EXPECT_TRUE(view->bodyHtml().startsWith(QStringLiteral("<p>\u2068Paragraph <b>bold</b>")))
            << qPrintable(view->bodyHtml().left(80));
        EXPECT_GE(changed.count(), 1);
        delete view.data();
    }
}

// A long thread's messages are made into text off the GUI thread: the letter shows at once,
// its replies once they are ready; a shorter thread that arrives meanwhile shows at once and
// the longer one's late answer does not replace it; a view closed meanwhile is left alone.
TEST_F(MailScreensTest, ALongThreadIsMadeOffTheGuiThread)
{
    const QString paraf = QString::fromLatin1(dev::LetterStore::kParafLetterId);
    QList<QJsonObject *> replies;
    for (QJsonObject &letter : store().letters)
        if (letter.value(QStringLiteral("parent_id")).toString() == paraf)
            replies.append(&letter);
    ASSERT_EQ(replies.size(), 2);
    // Two replies of 10,000 characters or more are past what is made in place, and short of
    // what the client's decoding would take to the pool too.
    const auto writeReplies = [&](const QString &paragraph, int times) {
        for (int i = 0; i < replies.size(); ++i)
            replies.at(i)->insert(QStringLiteral("body"), QStringLiteral("<p>reply %1</p>").arg(i) +
                                                              paragraph.repeated(times));
    };
    const auto loadedHas = [](LetterViewModel *view, const QString &text) {
        const std::optional<LetterDetail> &letter = view->notifier().state().letter;
        return letter && !view->isRefreshing() && !view->isLoading() &&
               std::all_of(letter->thread.cbegin(), letter->thread.cend(),
                           [&](const LetterRecord &entry) {
                               return entry.id == letter->letter.id || entry.body.contains(text);
                           });
    };
    const auto shownHas = [](LetterViewModel *view, const QString &text) {
        const QList<ChatMessageModel> &messages = view->thread()->messages();
        return messages.size() == 2 &&
               std::all_of(messages.cbegin(), messages.cend(),
                           [&](const ChatMessageModel &m) { return m.body.contains(text); });
    };
    writeReplies(QStringLiteral("<p>Reply <b>text</b></p>"), 400);

    for (const bool closedEarly : {true, false}) {
        SCOPED_TRACE(closedEarly ? "closed before the thread was ready" : "kept open");
        std::optional<test::HeldPool> held(std::in_place);
        QPointer<LetterViewModel> view = screens->newLetterView(own(), paraf, &owner);
        ASSERT_TRUE(
            waitUntil([&] { return loadedHas(view, QStringLiteral("Reply <b>text</b>")); }));
        EXPECT_TRUE(view->thread()->messages().isEmpty());
        EXPECT_FALSE(view->subject().isEmpty());
        if (closedEarly) {
            delete view.data();
            // The pool's answer comes back to a view that is no longer there.
            held.reset();
            spin(std::chrono::milliseconds(200));
            continue;
        }
        held.reset();
        ASSERT_TRUE(waitUntil([&] { return shownHas(view, QStringLiteral("Reply text")); }));
        EXPECT_TRUE(view->thread()->messages().first().body.startsWith(QStringLiteral("reply 0")));

        // Made longer (its messages held on the pool), then short before those are ready.
        held.emplace();
        writeReplies(QStringLiteral("<p>Longer <b>reply</b></p>"), 500);
        view->reload();
        ASSERT_TRUE(
            waitUntil([&] { return loadedHas(view, QStringLiteral("Longer <b>reply</b>")); }));
        EXPECT_TRUE(shownHas(view, QStringLiteral("Reply text")));
        writeReplies(QStringLiteral("<p>short</p>"), 1);
        view->reload();
        ASSERT_TRUE(waitUntil([&] { return shownHas(view, QStringLiteral("short")); }));
        held.reset();
        spin(std::chrono::milliseconds(300));
        EXPECT_TRUE(shownHas(view, QStringLiteral("short")));
        delete view.data();
    }
}

// The subject, the body's paragraphs and the people's names a sender wrote reach the letter
// view isolated, their direction controls shown as codes.
TEST_F(MailScreensTest, TheLettersTextsFromOutsideAreIsolated)
{
    const QString read = QString::fromLatin1(dev::LetterStore::kReadLetterId);
    QJsonObject *stored = store().letter(read, own());
    ASSERT_TRUE(stored);
    stored->insert(QStringLiteral("subject"), test::hostileBidiText());
    stored->insert(QStringLiteral("body"), QStringLiteral("<p>") + test::hostileBidiText() +
                                               QStringLiteral("</p><p>second</p>"));
    for (QJsonObject &person : store().people[own()])
        person.insert(QStringLiteral("display_name"), test::hostileBidiText());
    LetterViewModel *view = screens->newLetterView(own(), read, &owner);
    ASSERT_TRUE(waitUntil([&] { return view->hasLetter() && !view->isRefreshing(); }));

    QList<std::pair<QString, QString>> texts{{"subject", view->shownSubject()},
                                             {"sender", view->shownSenderName()}};
    for (const QVariant &recipient : view->recipients())
        texts.append({"recipient", recipient.toMap().value(QStringLiteral("name")).toString()});
    ASSERT_GE(texts.size(), 3);
    for (const auto &[name, text] : texts)
        EXPECT_TRUE(test::firstStrongIsolated(text))
            << qPrintable(name) << ": " << qPrintable(text);
    const QString body = view->bodyHtml();
    EXPECT_TRUE(
        body.startsWith(QStringLiteral("<p>\u2068invoice [U+202E]gpj.exe [U+2066]tail\u2069</p>")))
        << qPrintable(body);
    EXPECT_TRUE(test::bidiContained(body));
}

TEST_F(MailScreensTest, TheViewPrintsTheLetterWithItsCorrespondence)
{
    const QString paraf = QString::fromLatin1(dev::LetterStore::kParafLetterId);
    LetterViewModel *view = screens->newLetterView(own(), paraf, &owner);
    ASSERT_TRUE(waitUntil([&] { return view->hasLetter() && !view->isRefreshing(); }));
    view->print();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_FALSE(view->isPrinting());
    const QVariantList viewers = [&] {
        QSignalSpy asked(view, &LetterViewModel::viewersRequested);
        view->showViewers();
        return asked.isEmpty() ? QVariantList() : asked.first().first().toList();
    }();
    EXPECT_EQ(viewers.size(), view->notifier().state().letter->letter.viewers.size());
}

} // namespace
} // namespace vesk::test

namespace vesk::test {
namespace {

// The pages of a PDF as pdftotext reads them, Persian turned back from presentation forms.
QString pdfText(const QByteArray &pdf)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("letter.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(pdf);
    file.close();
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (!tool.waitForFinished(30000))
        return {};
    QString text =
        QString::fromUtf8(tool.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    return text.remove(QChar(0x202B)).remove(QChar(0x202A)).remove(QChar(0x202C));
}

// "/mail" as a user goes through it on the stand-in: search, open a letter, reply in its
// thread, sign it off, forward it, label it, print it; and a letter sent meanwhile appears.
TEST_F(MailScreensTest, ALetterFromTheListToPaper)
{
    MailboxScreenModel *screen = loadedScreen();
    screen->start();
    ASSERT_TRUE(waitUntil([&] { return screen->socket()->isConnected(); }));
    const QString paraf = QString::fromLatin1(dev::LetterStore::kParafLetterId);
    const QString subject = store().letter(paraf, own())->value("subject").toString();

    // Search for it.
    screen->setFolder(int(LetterFolderModel::inbox));
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoading() && !screen->isRefreshing(); }));
    screen->setSearch(subject.left(7));
    clock->advance(300ms);
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoading() && screen->rows()->rowCount() == 1; }));
    EXPECT_EQ(screen->rows()->data(screen->rows()->index(0), LetterRowsModel::LetterIdRole), paraf);

    // Open it (from its row: the route stays) and answer in the thread.
    QSignalSpy opened(screen, &MailboxScreenModel::openLetterRequested);
    screen->handleRoute(paraf, false);
    ASSERT_EQ(opened.count(), 1);
    LetterViewModel *view = screens->newLetterView(own(), paraf, &owner);
    view->start();
    ASSERT_TRUE(waitUntil([&] { return view->hasLetter() && !view->isRefreshing(); }));
    const qsizetype replies = view->thread()->messages().size();
    view->setDraftText(QStringLiteral("Looks right"));
    runTask(view->sendReplyTask());
    ASSERT_EQ(view->thread()->messages().size(), replies + 1);

    // Sign it off, label it.
    ASSERT_TRUE(runTask(view->recordParafTask(QStringLiteral("approved"))));
    EXPECT_TRUE(view->notifier().state().letter->letter.myRecipient->parafedAt);
    const QVariant urgent = view->pickedLabel(QStringLiteral("urgent"));
    ASSERT_TRUE(runTask(view->changeLabelTask(urgent.toString())));
    EXPECT_EQ(view->labelText(), urgent.toString());

    // Print: named by its number, with the header, the subject and the new reply.
    view->print();
    ASSERT_EQ(printed.size(), 1);
    const QString number = store().letter(paraf, own())->value("number").toString();
    EXPECT_EQ(printed.first().first, number + QStringLiteral(".pdf"));
    const QString text = pdfText(printed.first().second);
    // (pdftotext reorders the number's Persian prefix; its digits are enough.)
    for (const QString &expected :
         {QStringLiteral("T:mail.print_title"), QStringLiteral("101"), subject,
          QStringLiteral("Looks right"), QStringLiteral("T:mail.print_done"),
          QStringLiteral("approved")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n"
                                             << text.toStdString();

    // Closing it goes back to "/mail"; a letter sent meanwhile shows up live.
    screen->letterClosed(paraf);
    EXPECT_EQ(locations.last(), QStringLiteral("/mail"));
    screen->setSearch({});
    clock->advance(300ms);
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoading() && !screen->isRefreshing(); }));
    const int before = screen->rows()->rowCount();
    store().addInboxLetters(own(), 1);
    LetterSendRequest nudge = letterReplyRequest(QStringLiteral("ping"), paraf, {});
    const int timers = clock->pendingTimers();
    runTask(repository->send(own(), nudge));
    ASSERT_TRUE(waitUntil([&] { return clock->pendingTimers() > timers; }));
    clock->advance(300ms);
    EXPECT_TRUE(waitUntil([&] { return screen->rows()->rowCount() == before + 1; }));
}

// The reply composer's send button waits while the backend cannot be reached.
TEST_F(MailScreensTest, TheReplyComposerFollowsTheOfflineState)
{
    ConnectivityService reachability(QUrl(QStringLiteral("http://127.0.0.1:1")),
                                     AppLogger::create());
    connectivity = &reachability;
    screens = makeScreens();
    const QString paraf = QString::fromLatin1(dev::LetterStore::kParafLetterId);
    std::unique_ptr<LetterViewModel> view(screens->newLetterView(own(), paraf, nullptr));
    EXPECT_FALSE(view->offline());
    QSignalSpy told(view.get(), &LetterViewModel::replyChanged);
    reachability.markOffline();
    EXPECT_TRUE(view->offline());
    EXPECT_GE(told.count(), 1);
    reachability.markOnline();
    EXPECT_FALSE(view->offline());
}

// After a restart the rows come from the summaries at once and what the stored letters add
// (their previews) follows when the stored details are read off the GUI thread (the guard fails
// the test for a read there), every row in one change; a stored letter not listed is not read.
TEST_F(MailScreensTest, AfterARestartRowsGainTheirStoredPreviewsInOneChange)
{
    lengthenLetters();
    for (const char *id : {dev::LetterStore::kParafLetterId, dev::LetterStore::kReadLetterId}) {
        const QString letterId = QString::fromLatin1(id);
        store()
            .letter(letterId, own())
            ->insert(QStringLiteral("body"),
                     "<p>" + QString(3000, QChar(0x0645)) + QLatin1Char(' ') + letterId + "</p>");
        runTask(repository->getLetter(own(), letterId));
    }
    const QString sent = QString::fromLatin1(dev::LetterStore::kSentLetterId);
    runTask(repository->getLetter(own(), sent));
    const auto previews = [](MailboxScreenModel *screen) {
        QStringList texts;
        for (int row = 0; row < screen->rows()->rowCount(); ++row)
            texts << screen->rows()
                         ->data(screen->rows()->index(row), LetterRowsModel::PreviewTextRole)
                         .toString();
        return texts;
    };
    MailboxScreenModel *screen = loadedScreen();
    screen->setFolder(int(LetterFolderModel::inbox));
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoading() && !screen->isRefreshing(); }));
    const QStringList before = previews(screen);
    ASSERT_EQ(before.size(), 2);
    EXPECT_FALSE(before.contains(QString()));

    delete screen;
    screens.reset();
    restart();
    screens = makeScreens();
    MailboxScreenModel *again = loadedScreen();
    // The folder it opens on gains the previews of its stored letters first.
    const QStringList storedIds{QString::fromLatin1(dev::LetterStore::kParafLetterId),
                                QString::fromLatin1(dev::LetterStore::kReadLetterId)};
    ASSERT_TRUE(waitUntil([&] {
        LetterRowsModel *rows = again->rows();
        for (int row = 0; row < rows->rowCount(); ++row) {
            const QModelIndex at = rows->index(row);
            if (storedIds.contains(rows->data(at, LetterRowsModel::LetterIdRole).toString()) &&
                rows->data(at, LetterRowsModel::PreviewTextRole).toString().isEmpty())
                return false;
        }
        return true;
    }));
    // The list's answer is held, so that what changes the rows is the stored page and then
    // what its letters add; the refresh lands afterwards.
    server->holds().hold(QStringLiteral("businesses/*/letters/"));
    QSignalSpy changed(again->rows(), &LetterRowsModel::dataChanged);
    again->setFolder(int(LetterFolderModel::inbox));
    ASSERT_TRUE(waitUntil([&] { return previews(again) == before; }));
    ASSERT_TRUE(waitUntil([&] { return !server->holds().heldRequests().isEmpty(); }));
    EXPECT_EQ(changed.count(), 1) << "the rows were told more than once";
    server->holds().stopHolding();
    server->holds().releaseAll();
    ASSERT_TRUE(waitUntil([&] { return !again->isRefreshing(); }));
    EXPECT_EQ(previews(again), before);
    EXPECT_FALSE(shared->cachedLetterDetail(own(), sent)) << "a letter not listed was read";
}

} // namespace
} // namespace vesk::test
