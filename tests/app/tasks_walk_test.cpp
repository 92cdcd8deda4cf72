// The task screens in the real client against the stand-in backend, as a person uses them, wide
// and narrow, in Persian and English: a task's title edited, the edit cancelled and started
// again, then saved; the create-task dialog's description clicked below its first line; two
// tags edited one after the other in the same tag editor; and a card dropped in the empty
// lower part of a board list. It writes the screenshots to <build>/screenshots/tasks_walk.

#include "app/running_client.h"
#include "core/locale/bidi_text.h"
#include "devserver/dev_server.h"
#include "devserver/task_store.h"
#include "devserver/workspace_store.h"
#include "support/quick_items.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>

using namespace std::chrono_literals;

namespace {

using Tasks = vesk::dev::TaskStore;
using vesk::test::findNamed;
using vesk::test::fullyShown;
using vesk::test::RunningClient;
using vesk::test::visibleNamed;
using vesk::test::waitUntil;

struct Walk
{
    const char *language;
    QSize size;
};

class TasksWalkTest : public vesk::test::ClientTest, public ::testing::WithParamInterface<Walk>
{
protected:
    QString prefix() const
    {
        return QStringLiteral("%1_%2x%3_")
            .arg(QLatin1String(GetParam().language))
            .arg(GetParam().size.width())
            .arg(GetParam().size.height());
    }

    static QString storedTask(const char *taskId, const char *key)
    {
        const QJsonObject *task = server->taskStore().task(QString::fromLatin1(taskId));
        return task ? task->value(QLatin1String(key)).toVariant().toString() : QString();
    }

    static QString storedLabelTitle(const char *labelId)
    {
        const QString own = QString::fromLatin1(vesk::dev::WorkspaceStore::kOwnWorkspaceId);
        for (const QJsonObject &label : server->taskStore().labels.value(own))
            if (label.value(QStringLiteral("id")).toString() == QLatin1String(labelId))
                return label.value(QStringLiteral("title")).toString();
        return {};
    }

    static QQuickItem *editorOf(QQuickItem *field)
    {
        return field ? qobject_cast<QQuickItem *>(findNamed(field, QStringLiteral("editor")))
                     : nullptr;
    }

    static QString textOf(QQuickItem *item)
    {
        return item ? item->property("text").toString() : QString();
    }

    // Whole within the window, so that nothing is cut off at its edge.
    static void expectInside(RunningClient &client, QQuickItem *item, const char *what)
    {
        ASSERT_NE(item, nullptr) << what;
        const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        const QRectF window(0, 0, client.window->width(), client.window->height());
        EXPECT_TRUE(window.adjusted(-0.5, -0.5, 0.5, 0.5).contains(box))
            << what << " at " << box.x() << "," << box.y() << " " << box.width() << "x"
            << box.height();
    }

    // A pop-up (a menu, a dialog) of that name once it has opened, and the item it shows.
    static QQuickItem *openedPopup(RunningClient &client, const QString &name)
    {
        QObject *popup = nullptr;
        waitUntil([&] {
            popup = findNamed(client.window.get(), name);
            return popup && popup->property("opened").toBool();
        });
        if (!popup || !popup->property("opened").toBool())
            return nullptr;
        return qobject_cast<QQuickItem *>(popup->property("contentItem").value<QObject *>());
    }

    static bool popupClosed(RunningClient &client, const char *name)
    {
        QObject *popup = findNamed(client.window.get(), QLatin1String(name));
        // A dialog made for one opening is gone once it closed.
        return !popup || !popup->property("visible").toBool();
    }

    // Replaces the focused editor's text as a person does: select all, type over it.
    static void retype(RunningClient &client, QQuickItem *editor, const QString &text)
    {
        editor->forceActiveFocus();
        client.press(Qt::Key_A, Qt::ControlModifier);
        client.typeIntoFocus(text);
    }
};

TEST_P(TasksWalkTest, TaskScreensWalk)
{
    const Walk walk = GetParam();
    const QString tag = prefix();
    RunningClient client(entry, {}, walk.size);
    client.signInAsDemo();
    // The start puts the window at its own first size; the walk's comes after it.
    ASSERT_NO_FATAL_FAILURE(client.resizeTo(walk.size));
    client.setLanguage(QLatin1String(walk.language));
    QQuickItem *scene = client.scene();
    client.window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(client.window.get()));
    const auto shown = [&](const QString &name) { return client.waitShown(name); };
    const auto clickNamed = [&](const QString &name) {
        QQuickItem *item = shown(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        client.click(item);
    };

    // --- A task's title: edit, type, cancel, edit again, then save a new one.
    const QString storedTitle = storedTask(Tasks::kDesignTaskId, "title");
    ASSERT_FALSE(storedTitle.isEmpty());
    client.go(QStringLiteral("/tasks?task=") + QLatin1String(Tasks::kDesignTaskId));
    ASSERT_NE(shown(QStringLiteral("taskDetailTitle")), nullptr);
    vesk::test::spin(400ms);
    // The welcome toast stands above the dialogs, over the detail's save button; a person
    // would wait for it to go, the walk takes it away.
    client.dismissToast();
    clickNamed(QStringLiteral("taskDetailEdit"));
    QQuickItem *titleField = shown(QStringLiteral("taskDetailTitleField"));
    QQuickItem *titleEditor = editorOf(titleField);
    ASSERT_NE(titleEditor, nullptr);
    EXPECT_EQ(textOf(titleEditor), storedTitle);
    client.type(titleEditor, QStringLiteral(" discarded"));
    EXPECT_NE(textOf(titleEditor), storedTitle);
    clickNamed(QStringLiteral("taskDetailCancel"));
    ASSERT_NE(shown(QStringLiteral("taskDetailTitle")), nullptr);
    clickNamed(QStringLiteral("taskDetailEdit"));
    titleField = shown(QStringLiteral("taskDetailTitleField"));
    titleEditor = editorOf(titleField);
    // The discarded text is gone: the field shows the stored title again.
    EXPECT_EQ(textOf(titleEditor), storedTitle);
    expectInside(client, titleField, "title field");
    vesk::test::spin(300ms);
    client.screenshot(tag + QStringLiteral("task_title_edit"));
    const QString newTitle = QStringLiteral("Home page ") + tag.chopped(1);
    retype(client, titleEditor, newTitle);
    EXPECT_EQ(textOf(titleEditor), newTitle);
    server->resetCounters();
    clickNamed(QStringLiteral("taskDetailSave"));
    EXPECT_TRUE(waitUntil([&] { return storedTask(Tasks::kDesignTaskId, "title") == newTitle; }));
    // The request carried the typed title, nothing of the cancelled edit.
    bool patched = false;
    for (const vesk::dev::LoggedRequest &request : server->requests())
        if (request.method == QLatin1String("PATCH") &&
            request.path.contains(QLatin1String(Tasks::kDesignTaskId))) {
            patched = true;
            EXPECT_EQ(QJsonDocument::fromJson(request.body).object().value("title").toString(),
                      newTitle);
        }
    EXPECT_TRUE(patched);
    QQuickItem *shownTitle = shown(QStringLiteral("taskDetailTitle"));
    // Shown isolated, as every title from outside is.
    EXPECT_TRUE(waitUntil([&] { return textOf(shownTitle) == vesk::isolatedText(newTitle); }));
    client.press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return visibleNamed(scene, "taskDetailTitle") == nullptr; }));

    // --- The create-task dialog, from a board list's add button.
    const QString website = QString::fromLatin1(vesk::dev::WorkspaceStore::kWebsiteProjectId);
    const QString boardLocation = QStringLiteral("/projects/%1/board").arg(website);
    client.go(boardLocation);
    ASSERT_TRUE(client.waitForLocation(boardLocation));
    QQuickItem *todo = shown(QStringLiteral("boardColumn_") + QLatin1String(Tasks::kTodoColumnId));
    ASSERT_NE(todo, nullptr);
    vesk::test::spin(800ms);
    client.click(qobject_cast<QQuickItem *>(findNamed(todo, QStringLiteral("columnAddTask"))));
    QQuickItem *createTitle = shown(QStringLiteral("createTaskTitle"));
    QQuickItem *description = shown(QStringLiteral("createTaskDescription"));
    ASSERT_NE(createTitle, nullptr);
    ASSERT_NE(description, nullptr);
    vesk::test::spin(400ms);
    client.type(editorOf(createTitle), QStringLiteral("Plan"));
    // A click low in the description's box, well below its first line.
    auto *box = qobject_cast<QQuickItem *>(findNamed(description, QStringLiteral("box")));
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(client.window.get(), Qt::LeftButton, {},
                      box->mapToScene(QPointF(box->width() / 2, box->height() - 14)).toPoint());
    EXPECT_TRUE(editorOf(description)->hasActiveFocus());
    client.typeIntoFocus(QStringLiteral("Notes"));
    EXPECT_EQ(textOf(editorOf(createTitle)), QStringLiteral("Plan"));
    EXPECT_EQ(textOf(editorOf(description)), QStringLiteral("Notes"));
    expectInside(client, description, "description field");
    vesk::test::spin(300ms);
    client.screenshot(tag + QStringLiteral("create_task_description"));

    // --- Two tags edited one after the other in the dialog's one tag editor.
    const auto editTag = [&](const char *labelId, const QString &suffix, bool picture) {
        const QString before = storedLabelTitle(labelId);
        ASSERT_FALSE(before.isEmpty());
        clickNamed(QStringLiteral("createTaskAddTag"));
        QQuickItem *picker = openedPopup(client, QStringLiteral("createTaskTagPicker"));
        ASSERT_NE(picker, nullptr);
        clickNamed(QStringLiteral("labelPickerEdit_") + QLatin1String(labelId));
        QQuickItem *editor = openedPopup(client, QStringLiteral("createTaskTagEditor"));
        ASSERT_NE(editor, nullptr);
        QQuickItem *field = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            field = qobject_cast<QQuickItem *>(findNamed(editor, QStringLiteral("titleField")));
            return fullyShown(field);
        }));
        // The editor opens on this tag, not empty on the new tag's blue.
        EXPECT_EQ(textOf(editorOf(field)), before);
        auto *blue = qobject_cast<QQuickItem *>(findNamed(editor, QStringLiteral("swatch3")));
        ASSERT_NE(blue, nullptr);
        EXPECT_FALSE(blue->property("selected").toBool());
        if (picture) {
            expectInside(client, editor, "tag editor");
            vesk::test::spin(300ms);
            client.screenshot(tag + QStringLiteral("tag_editor"));
        }
        client.type(editorOf(field), suffix);
        auto *save = qobject_cast<QQuickItem *>(findNamed(editor, QStringLiteral("saveButton")));
        ASSERT_NE(save, nullptr);
        client.click(save);
        EXPECT_TRUE(waitUntil([&] { return storedLabelTitle(labelId) == before + suffix; }));
        // The server said yes: the editor closes.
        EXPECT_TRUE(waitUntil([&] { return popupClosed(client, "createTaskTagEditor"); }));
        if (!popupClosed(client, "createTaskTagPicker"))
            client.press(Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&] { return popupClosed(client, "createTaskTagPicker"); }));
    };
    editTag(Tasks::kDesignLabelId, QStringLiteral("+"), true);
    editTag(Tasks::kUrgentLabelId, QStringLiteral("!"), false);
    // Its buttons lie below the window's edge: the dialog scrolled to its end first.
    QQuickItem *scroll = shown(QStringLiteral("createTaskScroll"));
    ASSERT_NE(scroll, nullptr);
    scroll->setProperty("contentY", std::max<qreal>(0, scroll->property("contentHeight").toReal() -
                                                           scroll->height()));
    vesk::test::spin(200ms);
    clickNamed(QStringLiteral("createTaskCancel"));
    EXPECT_TRUE(waitUntil([&] { return popupClosed(client, "createTaskDialog"); }));
    client.dismissToast();

    // --- A card let go in the empty lower part of the other of the first two lists.
    const QString design = QStringLiteral("boardCard_") + QLatin1String(Tasks::kDesignTaskId);
    QQuickItem *card = shown(design);
    ASSERT_NE(card, nullptr);
    const QString from = storedTask(Tasks::kDesignTaskId, "column_id");
    const QString to = from == QLatin1String(Tasks::kTodoColumnId)
                           ? QString::fromLatin1(Tasks::kDoingColumnId)
                           : QString::fromLatin1(Tasks::kTodoColumnId);
    QQuickItem *target = shown(QStringLiteral("boardColumn_") + to);
    ASSERT_NE(target, nullptr);
    const qreal below = target->height() + 60;
    ASSERT_LT(below, target->property("maxHeight").toReal());
    const QPoint start = card->mapToScene(QPointF(card->width() / 2, 20)).toPoint();
    const QPoint end = target->mapToScene(QPointF(target->width() / 2, below)).toPoint();
    ASSERT_LT(end.y(), client.window->height());
    QTest::mousePress(client.window.get(), Qt::LeftButton, {}, start);
    for (int step = 1; step <= 12; ++step) {
        QTest::mouseMove(client.window.get(), start + (end - start) * step / 12);
        vesk::test::spin(20ms);
    }
    vesk::test::spin(100ms);
    EXPECT_TRUE(target->property("isDragOver").toBool());
    client.screenshot(tag + QStringLiteral("board_drag_below_list"));
    QTest::mouseRelease(client.window.get(), Qt::LeftButton, {}, end);
    EXPECT_TRUE(waitUntil([&] { return storedTask(Tasks::kDesignTaskId, "column_id") == to; }));
    // At the list's end.
    const QList<QJsonObject> list = server->taskStore().tasksOfColumn(to);
    ASSERT_FALSE(list.isEmpty());
    EXPECT_EQ(list.last().value(QStringLiteral("id")).toString(),
              QLatin1String(Tasks::kDesignTaskId));
    EXPECT_TRUE(waitUntil([&] {
        return findNamed(target, design) != nullptr && visibleNamed(scene, "liftedCard") == nullptr;
    }));
    vesk::test::spin(400ms);
    client.screenshot(tag + QStringLiteral("board_after_drop"));
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndSizes, TasksWalkTest,
                         ::testing::Values(Walk{"fa", QSize(1366, 768)},
                                           Walk{"en", QSize(1366, 768)},
                                           Walk{"fa", QSize(560, 800)},
                                           Walk{"en", QSize(560, 800)}),
                         [](const ::testing::TestParamInfo<Walk> &info) {
                             return QStringLiteral("%1_%2")
                                 .arg(QLatin1String(info.param.language))
                                 .arg(info.param.size.width())
                                 .toStdString();
                         });

} // namespace
