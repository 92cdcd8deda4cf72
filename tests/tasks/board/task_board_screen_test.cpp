// What the board screen shows and asks without a window: the rules of lists, cards and the
// board's layout, the list and card models over the view model, the screen's actions and the
// list dialogs' forms with what they report for success and failure.

#include "task_board_fixture.h"

#include "core/locale/bidi_text.h"
#include "core/locale/persian_digits.h"
#include "support/bidi_contained.h"
#include "support/recording_logger.h"
#include "tasks/board/task_board_rules.h"
#include "tasks/board/task_board_screen_model.h"
#include "tasks/board/task_column_dialog_state.h"
#include "tasks/task_dialog_openers.h"
#include "ui_kit/images/app_icons.h"
#include "ui_kit/overlays/app_dialogs.h"

#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <QSignalSpy>
#include <QTest>

using namespace vesk;
using namespace vesk::test;
namespace R = vesk::TaskBoardRules;

namespace {

using Dev = dev::TaskStore;

// Expected texts are built through the client's own digit conversion, so fa("75") is the two
// Persian digits and the tests need no Persian literals for numbers.
QString fa(const char *latin)
{
    return toPersianDigits(QString::fromLatin1(latin));
}

TEST(TaskBoardRulesTest, ColumnColoursFallBackToGrey)
{
    // Six hex digits are taken with or without the hash, in either case and with blanks around
    // them. Eight digits put the alpha first, so #80AB12CD has alpha 0x80. The three-digit form,
    // though QColor itself could read it, falls back to the same grey as an empty or unreadable
    // text.
    const struct
    {
        const char *text;
        QColor expected;
    } cases[] = {
        {"#AB12CD", QColor(0xAB, 0x12, 0xCD)},         {" ab12cd ", QColor(0xAB, 0x12, 0xCD)},
        {"#80AB12CD", QColor(0xAB, 0x12, 0xCD, 0x80)}, {"#abc", QColor(0x8E, 0x8E, 0x93)},
        {"zzzzzz", QColor(0x8E, 0x8E, 0x93)},          {"", QColor(0x8E, 0x8E, 0x93)},
    };
    // Comparing rgba() takes the alpha into account, which the eight-digit case depends on.
    for (const auto &c : cases)
        EXPECT_EQ(R::parseColumnColor(QString::fromLatin1(c.text)).rgba(), c.expected.rgba())
            << c.text;
}

// Two names lead to each of the special pictures. Other names go through the general icon lookup,
// and a list without an icon gets what an empty name gets there.
TEST(TaskBoardRulesTest, ColumnIconsOfCheckAndClose)
{
    const QString check = QStringLiteral("assets/icons/common/checkmark_outline.svg");
    const QString close = QStringLiteral("assets/icons/common/close_remove_outline.svg");
    EXPECT_EQ(R::columnIconAsset(QStringLiteral("check")), check);
    EXPECT_EQ(R::columnIconAsset(QStringLiteral("checkmark")), check);
    EXPECT_EQ(R::columnIconAsset(QStringLiteral("close")), close);
    EXPECT_EQ(R::columnIconAsset(QStringLiteral("forbidden")), close);
    EXPECT_EQ(R::columnIconAsset(QStringLiteral("play")),
              AppIcons::iconAssetForName(QStringLiteral("play")));
    EXPECT_EQ(R::columnIconAsset(std::nullopt), AppIcons::iconAssetForName(QString()));
}

TEST(TaskBoardRulesTest, ProgressIsTheListsShareOfTheBoard)
{
    // A done list reads 100 even with no cards. Elsewhere the share is rounded and kept within
    // bounds: 1 of 200 is 0.5 and gives 1, 5 of 2 would be 250 and stops at 100, and a board with
    // a total of 0 gives 0 instead of dividing by it.
    const struct
    {
        bool done;
        qsizetype cards;
        qsizetype total;
        int percent;
    } cases[] = {{false, 1, 4, 25},  {false, 3, 4, 75},  {false, 0, 4, 0},
                 {true, 0, 4, 100},  {false, 1, 10, 10}, {false, 1, 3, 33},
                 {false, 1, 200, 1}, {false, 1, 0, 0},   {false, 5, 2, 100}};
    for (const auto &c : cases)
        EXPECT_EQ(R::columnProgressPercent(c.done, c.cards, c.total), c.percent)
            << c.cards << "/" << c.total;
    // The sign after the digits is U+066A, the Arabic percent sign, not the ASCII one.
    EXPECT_EQ(R::percentText(75), fa("75") + QChar(0x066A));
}

TEST(TaskBoardRulesTest, PriorityStripeAndCompletion)
{
    // Urgent and high share one colour role. The second argument says whether the card is
    // completed, and a completed card has no stripe even when it is urgent.
    EXPECT_EQ(R::cardPriorityRole(TaskPriority::urgent, false), "error");
    EXPECT_EQ(R::cardPriorityRole(TaskPriority::high, false), "error");
    EXPECT_EQ(R::cardPriorityRole(TaskPriority::medium, false), "warning");
    EXPECT_EQ(R::cardPriorityRole(TaskPriority::low, false), "info");
    EXPECT_EQ(R::cardPriorityRole(TaskPriority::none, false), "");
    EXPECT_EQ(R::cardPriorityRole(TaskPriority::urgent, true), "");
    // The task is left at its defaults, so it is the list's done flag alone that makes the card
    // count as completed in the first check and not in the second.
    TaskItem todo;
    TaskBoardColumn doneList;
    doneList.isDoneColumn = true;
    EXPECT_TRUE(R::isCardCompleted(todo, doneList));
    EXPECT_FALSE(R::isCardCompleted(todo, TaskBoardColumn{}));
}

TEST(TaskBoardRulesTest, DueDateChipNamesNearDaysElseJalaliInPersian)
{
    // A fixed clock keeps the near-day names stable. The day is 1 Farvardin 1403, so the dates
    // below also straddle the turn of the Jalali year.
    const QDateTime now(QDate(2024, 3, 20), QTime(10, 0));
    // Near days go by calendar date, not by hours: 16:30 is still today at 10:00, and a bare date
    // 14 hours away is already tomorrow. These labels carry a translation key in place of a text.
    EXPECT_EQ(R::dueDateLabel("2024-03-20T16:30:00", now).key, "tasks.today");
    EXPECT_EQ(R::dueDateLabel("2024-03-21", now).key, "tasks.tomorrow");
    EXPECT_EQ(R::dueDateLabel("2024-03-19", now).key, "tasks.yesterday");
    // Six days ahead: 7 Farvardin 1403, in Persian whatever the user chose.
    const R::DueLabel ahead = R::dueDateLabel("2024-03-26", now);
    EXPECT_TRUE(ahead.key.isEmpty());
    EXPECT_TRUE(ahead.text.contains(fa("7"))) << ahead.text.toStdString();
    EXPECT_TRUE(ahead.text.contains(QStringLiteral("فروردین"))) << ahead.text.toStdString();
    // A date that cannot be read is shown as it came, as text without a key.
    EXPECT_EQ(R::dueDateLabel("next week", now), (R::DueLabel{{}, "next week"}));
}

TEST(TaskBoardRulesTest, InsetsOfWideAndNarrowWindows)
{
    // A width of 600 still counts as wide and 599 is narrow. The last number is the height left
    // for a list: 800 - 60 - 8 = 732, and in the narrow case 800 - 80 - 106 = 614.
    EXPECT_EQ(R::boardInsets(600, 800), (R::BoardInsets{false, 60, 8, 732}));
    EXPECT_EQ(R::boardInsets(599, 800, 20, 10), (R::BoardInsets{true, 80, 106, 614}));
    // Here 200 - 60 - 8 would leave 132, so the height is held at its minimum of 180.
    EXPECT_EQ(R::boardInsets(1200, 200).columnHeight, 180);
}

TEST(TaskBoardRulesTest, ScrollEdgesHaveATolerance)
{
    // An edge counts as reached within a small distance: at 1 the view is still at the start, at
    // 499 of 500 it is already at the end, and a board that can scroll by just 2 has neither edge
    // open.
    EXPECT_EQ(R::scrollEdges(1, 500), (R::ScrollEdges{false, true}));
    EXPECT_EQ(R::scrollEdges(3, 500), (R::ScrollEdges{true, true}));
    EXPECT_EQ(R::scrollEdges(499, 500), (R::ScrollEdges{true, false}));
    EXPECT_EQ(R::scrollEdges(0, 2), (R::ScrollEdges{false, false}));
    // The target is held within the scroll range: 400 + 260 = 660 stops at 500, and 100 - 260 =
    // -160 stops at 0.
    EXPECT_EQ(R::scrollTarget(400, 260, 500), 500);
    EXPECT_EQ(R::scrollTarget(100, -260, 500), 0);
}

TEST(TaskBoardRulesTest, ListMenuOpensUpwardsOnlyNearTheBottomWithRoomAbove)
{
    // The first two cases both leave 150 below (650 - 500 and 350 - 200) and differ in the room
    // above, 500 against 200. The third has 500 below, so the menu has no reason to turn upwards.
    EXPECT_TRUE(R::menuOpensUpwards(500, 650));
    EXPECT_FALSE(R::menuOpensUpwards(200, 350));
    EXPECT_FALSE(R::menuOpensUpwards(300, 800));
}

TEST(TaskBoardRulesTest, ListEditingPermission)
{
    // With the first flag false, editing is allowed without any permission or role. With it true,
    // either the second flag or an admin role is needed; the upper-case English name and the
    // Persian word both count as one.
    EXPECT_TRUE(R::canEditTaskColumns(false, false, std::nullopt));
    EXPECT_TRUE(R::canEditTaskColumns(true, true, std::nullopt));
    EXPECT_TRUE(R::canEditTaskColumns(true, false, QStringLiteral("ADMIN")));
    EXPECT_TRUE(R::canEditTaskColumns(true, false, QStringLiteral("مدیر")));
    EXPECT_FALSE(R::canEditTaskColumns(true, false, QStringLiteral("member")));
    EXPECT_FALSE(R::canEditTaskColumns(true, false, std::nullopt));
}

// Puts the screen model on top of the board fixture's view model and shell, so a test can act
// through either model and read the result from the list and card models.
class TaskBoardScreenTest : public TaskBoardTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because it creates the view model that the screen model is
        // built over.
        TaskBoardTest::SetUp();
        screen = std::make_unique<TaskBoardScreenModel>(*viewModel, shell);
    }
    void TearDown() override
    {
        // The screen goes before the base tear-down destroys the view model it refers to. Leaving
        // it to the fixture's destructor would be too late, since that runs after TearDown.
        screen.reset();
        TaskBoardTest::TearDown();
    }

    TaskColumnCardsModel *cards(const char *columnId)
    {
        return screen->columns()->cardsOf(column(columnId));
    }
    // Reads a model as a QML delegate does, by role name. A name the model doesn't have gives key
    // 0, which is Qt::DisplayRole, so a misspelled role shows up as an unexpected value and not as
    // an error.
    QVariant role(QAbstractItemModel *model, int row, const char *name)
    {
        return model->data(model->index(row, 0), model->roleNames().key(name));
    }

    std::unique_ptr<TaskBoardScreenModel> screen;
};

TEST_F(TaskBoardScreenTest, ListsShowTheirCountsAndShareInPersianDigits)
{
    addTask("extra", Dev::kTodoColumnId, 1);
    runTask(viewModel->loadBoards(website()));
    TaskBoardColumnsModel *lists = screen->columns();

    ASSERT_EQ(lists->rowCount(), 4);
    EXPECT_EQ(lists->boardTaskTotal(), 4);
    EXPECT_EQ(role(lists, 0, "cardCountText").toString(), fa("2"));
    EXPECT_EQ(role(lists, 0, "progress").toInt(), 50);
    EXPECT_EQ(role(lists, 1, "progressText").toString(), fa("25") + QChar(0x066A));
    // The remainder is what the share leaves of 100: 100 - 25 = 75.
    EXPECT_EQ(role(lists, 1, "remainderText").toString(), fa("75") + QChar(0x066A));
    // The done list reads 100 because of its flag, although it holds one card of four; the last
    // list is empty and reads 0.
    EXPECT_EQ(role(lists, 2, "progress").toInt(), 100);
    EXPECT_EQ(role(lists, 3, "progress").toInt(), 0);
    EXPECT_EQ(role(lists, 2, "iconAsset").toString(),
              QStringLiteral("assets/icons/common/checkmark_outline.svg"));
    EXPECT_EQ(role(lists, 1, "columnColor").value<QColor>(), QColor(0x00, 0x7A, 0xFF));
}

TEST_F(TaskBoardScreenTest, CardsShowTheirTaskAsTheListSeesIt)
{
    // A card in the done list is ticked and has no stripe whatever its status.
    store().task(QString::fromLatin1(Dev::kDoneTaskId))->insert("status", "todo");
    // A description of nothing but blanks must reach the card as an empty text, which is checked
    // further down.
    store().task(designTask())->insert("description", "   ");
    runTask(viewModel->loadBoards(website()));

    TaskColumnCardsModel *done = cards(Dev::kDoneColumnId);
    ASSERT_EQ(done->count(), 1);
    EXPECT_TRUE(role(done, 0, "isCompleted").toBool());
    EXPECT_EQ(role(done, 0, "priorityRole").toString(), "");

    TaskColumnCardsModel *todo = cards(Dev::kTodoColumnId);
    EXPECT_EQ(role(todo, 0, "description").toString(), "");
    // The same priority rules as above, now through the model: a card outside the done list keeps
    // its stripe.
    EXPECT_EQ(role(todo, 0, "priorityRole").toString(), "error");
    EXPECT_TRUE(role(todo, 0, "showCounts").toBool());
    EXPECT_FALSE(role(todo, 0, "labels").toList().isEmpty());
    TaskColumnCardsModel *doing = cards(Dev::kDoingColumnId);
    EXPECT_TRUE(role(doing, 0, "hasDueDate").toBool());
    EXPECT_EQ(role(doing, 0, "assignees").toList().size(), 1);
}

// What members wrote (a list's title, a card's description, its labels and people) comes
// isolated, so that an override in one cannot reorder the card or header around it; the
// delete dialog quotes the list's title isolated inside its sentence.
TEST_F(TaskBoardScreenTest, MembersTextsOnListsAndCardsAreIsolated)
{
    const QString hostile = hostileBidiText();
    store().column(QString::fromLatin1(Dev::kTodoColumnId))->insert("title", hostile);
    QJsonObject *task = store().task(designTask());
    task->insert("description", hostile);
    task->insert("labels", QJsonArray{QJsonObject{{"id", "l1"}, {"title", hostile}}});
    task->insert("assignees", QJsonArray{QJsonObject{{"id", "u9"}, {"name", hostile}}});
    runTask(viewModel->loadBoards(website()));

    TaskBoardColumnsModel *lists = screen->columns();
    // The row is looked up by the list's id; -1 stays if it is missing, and the assertion after
    // the loop then ends the test before any row is read.
    int todoRow = -1;
    for (int row = 0; row < lists->rowCount(); ++row)
        if (role(lists, row, "columnId").toString() == column(Dev::kTodoColumnId))
            todoRow = row;
    ASSERT_GE(todoRow, 0);
    TaskColumnCardsModel *todo = cards(Dev::kTodoColumnId);
    ASSERT_GE(todo->count(), 1);
    // Reading with value() keeps a missing label or person from crashing the test: it yields an
    // empty text, which then fails the check below under its own name.
    const struct
    {
        const char *where;
        QString shown;
    } cases[] = {
        {"list title", role(lists, todoRow, "title").toString()},
        {"card description", role(todo, 0, "description").toString()},
        {"label", role(todo, 0, "labels").toList().value(0).toMap().value("title").toString()},
        {"assignee", role(todo, 0, "assignees").toList().value(0).toMap().value("name").toString()},
    };
    for (const auto &c : cases) {
        EXPECT_TRUE(firstStrongIsolated(c.shown)) << c.where;
        // The override character itself must not reach the screen; it is spelled out as visible
        // text, so the file name after it keeps its order.
        EXPECT_TRUE(c.shown.contains(QStringLiteral("[U+202E]gpj.exe"))) << c.where;
    }
    // The list's record keeps its title as it came, for the edit dialog.
    EXPECT_EQ(role(lists, todoRow, "column").toMap().value("title").toString(), hostile);

    // The title is set by property name, as QML would set it, and the state isolates it for
    // display.
    TaskColumnDeleteState remove;
    remove.setProperty("title", hostile);
    EXPECT_EQ(remove.shownTitle(), isolatedText(hostile));
}

TEST_F(TaskBoardScreenTest, StatusChangeUpdatesTheRowAndAMoveResetsTheLists)
{
    runTask(viewModel->loadBoards(QString::fromLatin1(dev::WorkspaceStore::kAppProjectId)));
    TaskColumnCardsModel *backlog = cards(Dev::kBacklogColumnId);
    // Both spies start after the load, so they count just what the two changes below cause.
    QSignalSpy reset(backlog, &QAbstractItemModel::modelReset);
    QSignalSpy changed(backlog, &QAbstractItemModel::dataChanged);

    runTask(viewModel->toggleCompletion(QString::fromLatin1(Dev::kAppTaskId), true));
    // A reset would make a view rebuild its cards. A status change leaves the card where it is, so
    // dataChanged on the row is enough.
    EXPECT_EQ(reset.size(), 0);
    EXPECT_GE(changed.size(), 1);
    EXPECT_TRUE(role(backlog, 0, "isCompleted").toBool());

    // The list at index 1 is another list than the backlog. The drop starts a move that the test
    // can't await directly, so it waits for the reset that empties the backlog.
    screen->dropCard(viewModel->state().columns.at(1).id, QString::fromLatin1(Dev::kAppTaskId));
    ASSERT_TRUE(waitUntil([&] { return reset.size() == 1; }));
    EXPECT_EQ(backlog->count(), 0);
}

TEST_F(TaskBoardScreenTest, DropOnItsOwnListMovesTheCardToTheEnd)
{
    addTask("second", Dev::kTodoColumnId, 1);
    runTask(viewModel->loadBoards(website()));

    screen->dropCard(column(Dev::kTodoColumnId), designTask());
    // The request is logged before its answer has been applied, so the wait also needs the move to
    // be over; checking the order sooner could still meet the move in progress.
    ASSERT_TRUE(waitUntil(
        [&] { return countOf("POST", "/move/") == 1 && !viewModel->state().isMovingCard; }));

    EXPECT_EQ(idsOf(Dev::kTodoColumnId), (QStringList{"second", designTask()}));
    // The position counts the list without the moved card: of two cards one remains, so the end is
    // 1 and not 2.
    EXPECT_EQ(lastBody("POST", "/move/").value("position").toInt(), 1);
}

TEST_F(TaskBoardScreenTest, SyncSelectsTheRoutesProjectOnlyWhenItDiffers)
{
    // The fixture's shell already has the website project selected, so the same project from the
    // route must not select it again.
    screen->syncProject(website());
    EXPECT_TRUE(shell.selected.isEmpty());

    const QString app = QString::fromLatin1(dev::WorkspaceStore::kAppProjectId);
    screen->syncProject(app);
    EXPECT_EQ(shell.selected, QStringList{app});
    // Not loading is also true before a load has begun, so the wait asks for the new board's id as
    // well.
    ASSERT_TRUE(waitUntil([&] {
        return !viewModel->state().isLoading && screen->selectedBoardId() == Dev::kAppBoardId;
    }));

    // Without a route project the shell's selected one loads.
    screen->syncProject(QString());
    // Still the one selection from before: an empty route project leaves the shell's choice alone.
    EXPECT_EQ(shell.selected.size(), 1);
}

TEST_F(TaskBoardScreenTest, RefusedCardChangeBecomesANotice)
{
    runTask(viewModel->loadBoards(website()));
    QSignalSpy notices(screen.get(), &TaskBoardScreenModel::failureNotice);
    // The scripted answer has no error text in its body, so the notice has to fall back to the
    // client's own message for a failed move.
    reply(QStringLiteral("tasks/items/") + designTask() + QStringLiteral("/move/"), 500, "{}");

    runTask(viewModel->moveCard(column(Dev::kDoingColumnId), 0, designTask()));

    ASSERT_EQ(notices.size(), 1);
    // The notice carries the finished translation, unlike the list dialogs' toasts below, which
    // can carry a key.
    EXPECT_EQ(notices.first().first().toString(), translated("tasks.error_move_card"));
}

TEST_F(TaskBoardScreenTest, ClosedDetailDialogReloadsSilentlyOnlyWhileTheScreenLives)
{
    // Just enough of an AppDialog for the openers.
    QQmlEngine engine;
    // The window is never shown; it gives the caller an item tree to belong to, which the opener's
    // later checks depend on.
    QQuickWindow window;
    auto *caller = new QQuickItem(window.contentItem());
    caller->setParentItem(window.contentItem());
    AppDialogs dialogs{&engine, std::make_shared<RecordingLogger>()};
    QQmlComponent component{&engine};
    // The inline component declares the properties the openers fill in and the open() they call.
    // Being given as data, it is ready at once.
    component.setData("import QtQuick\nItem { property bool barrierDismissible; property var "
                      "taskId; property var initialTask; property var people; property var "
                      "result: null; function open() {} }",
                      QUrl(QStringLiteral("qrc:/StandInDialog.qml")));
    ASSERT_TRUE(component.isReady());
    TaskDialogOpeners openers{dialogs, &component, {}, &component, {}};
    screen->setDialogOpeners(&openers);
    runTask(viewModel->loadBoards(website()));
    const QVariantMap design = viewModel->state()
                                   .tasksByColumn.value(column(Dev::kTodoColumnId))
                                   .first()
                                   .toJson()
                                   .toVariantMap();
    const QString id = TaskDialogOpeners::detailDialogId(designTask());
    // The dialog is looked up by its id at the moment of closing, so the same helper serves every
    // dialog opened below.
    const auto close = [&] { dialogs.dialogClosed(dialogs.dialogFor(id)); };

    screen->openTaskDetail(caller, design);
    ASSERT_TRUE(dialogs.isOpen(id));
    EXPECT_EQ(dialogs.dialogFor(id)->property("taskId").toString(), designTask());
    const int loads = server->callCount("tasks/boards/");
    // Dropping the states of the first load leaves those of the reload, none of which may show the
    // board as loading.
    states.clear();
    close();
    ASSERT_TRUE(waitUntil([&] { return server->callCount("tasks/boards/") == loads + 1; }));
    // One request for the tasks came from the first load; the second shows that the reload fetched
    // the cards too and not just the boards.
    ASSERT_TRUE(waitUntil([&] { return countOf("GET", "/tasks/") >= 2; }));
    for (const TaskBoardState &shown : states)
        EXPECT_FALSE(shown.isLoading);

    // The board screen left before the dialog closed while the window's model stays: the
    // screen's item is taken off the window (as its loader does), then deleted.
    screen->openTaskDetail(caller, design);
    // The caller still exists but belongs to no window, so this close must not reload. Below it is
    // put back, then deleted while its dialog is open, which must not reload either.
    caller->setParentItem(nullptr);
    close();
    caller->setParentItem(window.contentItem());
    screen->openTaskDetail(caller, design);
    delete caller;
    close();
    // The model itself gone.
    screen->openTaskDetail(window.contentItem(), design);
    // The caller here is the window's own content item, which stays alive, so what is tested is a
    // close after the screen model has gone.
    screen.reset();
    close();
    // A request that must not happen gives nothing to wait for, so the test leaves time for one to
    // arrive. The count still includes just the reload after the first close.
    QTest::qWait(100);
    EXPECT_EQ(server->callCount("tasks/boards/"), loads + 1);
}

// A board whose lists are all gone shows its empty view; a refused new list there is the
// dialog's to report, not a board that could not be reached.
TEST_F(TaskBoardScreenTest, RefusedListOnABoardWithoutListsKeepsTheEmptyView)
{
    loadAppBoardWithoutLists();
    ASSERT_FALSE(screen->hasColumns());

    // A blank title makes the call fail without a scripted answer.
    EXPECT_FALSE(
        runTask(viewModel->createColumn(QStringLiteral(" "), QStringLiteral("#3D4351"), "widget"))
            .ok);
    // The view model records the failure, but the screen must not pass it on, or the error view
    // would replace the empty one.
    EXPECT_TRUE(viewModel->state().error);
    EXPECT_TRUE(screen->error().isEmpty());
    EXPECT_FALSE(screen->isLoading());
}

TEST_F(TaskBoardScreenTest, ListFromTheNoBoardViewIsReportedAsNotCreated)
{
    // An empty list of boards leaves the view model with no selected board, so there is nothing to
    // add a list to.
    reply(QStringLiteral("tasks/boards/"), 200, "[]");
    runTask(viewModel->loadBoards(website()));
    ASSERT_FALSE(viewModel->state().selectedBoard);
    TaskColumnDialogState dialog;
    dialog.setScreen(screen.get());
    QSignalSpy toasts{&dialog, &TaskColumnDialogState::toastRequested};
    QSignalSpy closes{&dialog, &TaskColumnDialogState::closeRequested};
    dialog.setName(QStringLiteral("Review"));
    runTask(dialog.save(true));

    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts.first(), (QVariantList{"error", "tasks.list_save_error", true}));
    EXPECT_TRUE(closes.isEmpty());
    EXPECT_FALSE(dialog.isSaving());
    // Without a board no request goes out, yet the user is still told that saving failed and the
    // dialog stays open.
    EXPECT_EQ(countOf("POST", "/columns/"), 0);
    EXPECT_TRUE(screen->error().isEmpty());
}

// Adds a list dialog's state, tied to the screen model of a loaded website board, and records what
// it asks its QML side to do: show a toast or close.
class TaskColumnDialogTest : public TaskBoardScreenTest
{
protected:
    void SetUp() override
    {
        TaskBoardScreenTest::SetUp();
        runTask(viewModel->loadBoards(website()));
        dialog.setScreen(screen.get());
    }

    // Gives a list in the form setColumn takes. The index must be one of the loaded lists, as at()
    // does not allow one past the end.
    QVariantMap columnJson(qsizetype index) const
    {
        return viewModel->state().columns.at(index).toJson().toVariantMap();
    }

    // Declared before the spies, because their initialisers connect to it and members are built in
    // order of declaration.
    TaskColumnDialogState dialog;
    QSignalSpy toasts{&dialog, &TaskColumnDialogState::toastRequested};
    QSignalSpy closes{&dialog, &TaskColumnDialogState::closeRequested};
};

TEST_F(TaskColumnDialogTest, OpensWithTheListsValuesAndTellsChanges)
{
    EXPECT_FALSE(dialog.isEditMode());
    EXPECT_EQ(dialog.selectedColor(), TaskColumnDialogState::kDefaultColor);
    EXPECT_EQ(dialog.selectedIcon(), AppIcons::normalizeIconName("widget"));
    // An untouched form may be dismissed; once a real name is typed, dismissing would lose it, so
    // it no longer may.
    EXPECT_TRUE(dialog.isDismissible());
    dialog.setName(QStringLiteral("   "));
    EXPECT_FALSE(dialog.canSubmit());
    dialog.setName(QStringLiteral("Review"));
    EXPECT_FALSE(dialog.isDismissible());

    QVariantMap coloured = columnJson(1);
    coloured.insert("color", "#B84279");
    // A list without an icon gets the default one, and filling that in must not count as a change
    // by the user.
    coloured.remove("icon");
    dialog.setColumn(coloured);
    EXPECT_TRUE(dialog.isEditMode());
    EXPECT_EQ(dialog.name(), viewModel->state().columns.at(1).title);
    EXPECT_EQ(dialog.selectedIcon(), AppIcons::normalizeIconName("widget"));
    EXPECT_FALSE(dialog.hasChanges());
    // Another alpha with the same red, green and blue is no change.
    dialog.setSelectedColor(QColor(0xB8, 0x42, 0x79, 0x40));
    EXPECT_FALSE(dialog.hasChanges());
    EXPECT_TRUE(dialog.isSwatchSelected(QColor(0xB8, 0x42, 0x79), false));
    // The second argument marks the default swatch: the colour passed with it is ignored and the
    // default colour chosen. Asking whether that swatch is selected ignores the colour in the same
    // way.
    dialog.chooseSwatch(QColor(0xF5, 0xF5, 0xF5), true);
    EXPECT_EQ(dialog.selectedColor(), TaskColumnDialogState::kDefaultColor);
    EXPECT_TRUE(dialog.hasChanges());
    EXPECT_TRUE(dialog.isSwatchSelected(QColor(), true));

    // A grey list selects no swatch.
    dialog.setColumn(columnJson(0));
    EXPECT_FALSE(dialog.isSwatchSelected(QColor(), true));
    EXPECT_FALSE(dialog.isSwatchSelected(QColor(0xB8, 0x42, 0x79), false));
}

TEST_F(TaskColumnDialogTest, BlankNameOrNoPermissionSendsNothing)
{
    dialog.setName(QStringLiteral("  "));
    QSignalSpy focus(&dialog, &TaskColumnDialogState::focusNameRequested);
    // A blank name is caught in the dialog: it sets the error under the field and asks for the
    // focus, and typing a name then clears the error.
    runTask(dialog.save(true));
    EXPECT_EQ(dialog.errorKey(), "tasks.list_name_required");
    EXPECT_EQ(focus.size(), 1);
    dialog.setName(QStringLiteral("Review"));
    EXPECT_TRUE(dialog.errorKey().isEmpty());

    shell.canManage = false;
    runTask(dialog.save(false));
    // The refusal is reported by the shell's own notice, so the dialog adds no toast and stays
    // open. The one notice is from this second attempt.
    EXPECT_EQ(shell.deniedNotices.size(), 1);
    EXPECT_EQ(countOf("POST", "/columns/"), 0);
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_TRUE(closes.isEmpty());
}

TEST_F(TaskColumnDialogTest, CreatedListClosesWithItsNotice)
{
    // The blanks around the name are trimmed before it is sent, so the new list, added last, is
    // called "Review".
    dialog.setName(QStringLiteral(" Review "));
    dialog.chooseSwatch(QColor(0x25, 0x90, 0xB8), false);
    runTask(dialog.save(true));

    EXPECT_EQ(viewModel->state().columns.last().title, "Review");
    EXPECT_EQ(lastBody("POST", "/columns/").value("color").toString(), "#2590B8");
    ASSERT_EQ(toasts.size(), 1);
    // A toast has a kind, a text and a flag that tells whether the text is a translation key.
    EXPECT_EQ(toasts.first(), (QVariantList{"success", "tasks.list_created_success", true}));
    EXPECT_EQ(closes.size(), 1);
    EXPECT_FALSE(dialog.isSaving());
}

TEST_F(TaskColumnDialogTest, EditingKeepsTheListsOwnFlags)
{
    // The list at index 2 is the done list. Only its name is edited, but the request must still
    // carry its flags as they were, or a rename could turn it into an ordinary list.
    dialog.setColumn(columnJson(2));
    dialog.setName(QStringLiteral("Shipped"));
    runTask(dialog.save(true));

    const QJsonObject body = lastBody("PATCH", "tasks/columns/");
    EXPECT_TRUE(body.value("is_done_column").toBool());
    EXPECT_FALSE(body.value("is_cancelled_column").toBool());
    EXPECT_EQ(toasts.first(), (QVariantList{"success", "tasks.list_updated_success", true}));
}

TEST_F(TaskColumnDialogTest, RefusedSaveShowsTheServersTextAndStaysOpen)
{
    dialog.setColumn(columnJson(1));
    dialog.setName(QStringLiteral("Busy"));
    const QString path = QStringLiteral("tasks/columns/") + column(Dev::kDoingColumnId) + "/";
    reply(path, 409, R"({"error": "The list is locked"})");
    runTask(dialog.save(true));
    ASSERT_EQ(toasts.size(), 1);
    // The server's own text is shown as it is, so the flag is false and no translation is looked
    // up.
    EXPECT_EQ(toasts.at(0), (QVariantList{"error", "The list is locked", false}));

    // With no text in the answer the toast falls back to the general key, and the flag is true
    // again.
    reply(path, 500, "{}");
    runTask(dialog.save(true));
    ASSERT_EQ(toasts.size(), 2);
    EXPECT_EQ(toasts.at(1), (QVariantList{"error", "tasks.list_save_error", true}));
    EXPECT_TRUE(closes.isEmpty());
    // Saving has ended after both failures, so the form can be submitted again.
    EXPECT_FALSE(dialog.isSaving());
}

TEST_F(TaskColumnDialogTest, DeleteChecksThePermissionAndReportsBothWays)
{
    // The state is filled by property name, as the delete dialog's QML would do it.
    TaskColumnDeleteState remove;
    remove.setProperty("screen", QVariant::fromValue(screen.get()));
    remove.setProperty("columnId", column(Dev::kDoingColumnId));
    QSignalSpy removeToasts(&remove, &TaskColumnDeleteState::toastRequested);
    QSignalSpy removeCloses(&remove, &TaskColumnDeleteState::closeRequested);

    shell.canManage = false;
    runTask(remove.confirm());
    EXPECT_EQ(shell.deniedNotices.size(), 1);
    // Without the permission the delete stops before any request; the shell gives the notice and
    // the dialog's own toasts stay empty, as the count of one after the next attempt shows.
    EXPECT_EQ(countOf("DELETE", "tasks/columns/"), 0);

    shell.canManage = true;
    reply(QStringLiteral("tasks/columns/") + column(Dev::kDoingColumnId) + "/", 500, "{}");
    runTask(remove.confirm());
    ASSERT_EQ(removeToasts.size(), 1);
    EXPECT_EQ(removeToasts.at(0), (QVariantList{"error", "tasks.list_deleted_error", true}));
    EXPECT_TRUE(removeCloses.isEmpty());
    // The state is free again after a failure, so the same dialog can be confirmed once more.
    EXPECT_FALSE(remove.isDeleting());

    runTask(remove.confirm());
    EXPECT_EQ(removeToasts.at(1), (QVariantList{"success", "tasks.list_deleted_success", true}));
    EXPECT_EQ(removeCloses.size(), 1);
    EXPECT_EQ(viewModel->state().columns.size(), 3);
}

} // namespace
