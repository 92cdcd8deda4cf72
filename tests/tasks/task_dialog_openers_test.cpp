// The task dialog openers over the kit's unique dialogs, with a stand-in dialog component:
// one dialog per task (and one assignees dialog in the whole application), the properties it
// is given and the task it closes with.

#include "tasks/task_dialog_openers.h"

#include "support/recording_logger.h"
#include "support/run_task.h"
#include "ui_kit/overlays/app_dialogs.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

// Just enough of an AppDialog: it takes its properties and keeps a result.
const QByteArray kDialog = R"(
import QtQuick
Item {
    property bool barrierDismissible
    property var taskId
    property var initialTask
    property var people
    property var result: null
    function open() {}
}
)";

class TaskDialogOpenersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        component.setData(kDialog, QUrl(QStringLiteral("qrc:/StandInDialog.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        caller->setParentItem(window.contentItem());
    }

    void close(const QString &id, const QVariant &result = {})
    {
        QObject *dialog = dialogs.dialogFor(id);
        ASSERT_TRUE(dialog);
        dialog->setProperty("result", result);
        dialogs.dialogClosed(dialog);
    }

    QQmlEngine engine;
    QQuickWindow window;
    QQuickItem *caller = new QQuickItem(window.contentItem());
    AppDialogs dialogs{&engine, std::make_shared<test::RecordingLogger>()};
    QQmlComponent component{&engine};
    TaskDialogOpeners openers{dialogs, &component, {}, &component, {}};
};

TEST_F(TaskDialogOpenersTest, OneDetailDialogPerTaskClosingWithItsTask)
{
    TaskItem initial;
    initial.id = QStringLiteral("42");
    initial.title = QStringLiteral("Plan");
    int answers = 0;
    std::optional<TaskItem> closedWith;
    openers.showTaskDetailDialog(caller, QStringLiteral("42"), initial,
                                 [&](std::optional<TaskItem> task) {
                                     ++answers;
                                     closedWith = std::move(task);
                                 });
    QObject *dialog = dialogs.dialogFor(QStringLiteral("task_detail_42"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->property("taskId").toString(), "42");
    EXPECT_TRUE(dialog->property("barrierDismissible").toBool());
    EXPECT_EQ(QJsonObject::fromVariantMap(dialog->property("initialTask").toMap()),
              initial.toJson());

    // A second opening of the same task shows nothing and is answered with nothing at once.
    bool secondAnswered = false;
    openers.showTaskDetailDialog(caller, QStringLiteral("42"), std::nullopt,
                                 [&](std::optional<TaskItem> task) {
                                     secondAnswered = true;
                                     EXPECT_FALSE(task);
                                 });
    EXPECT_TRUE(secondAnswered);
    EXPECT_EQ(AppDialogs::openDialogIds(), QStringList({"task_detail_42"}));

    TaskItem edited = initial;
    edited.title = QStringLiteral("Plan B");
    close(QStringLiteral("task_detail_42"), edited.toJson().toVariantMap());
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(closedWith, edited);
    EXPECT_TRUE(AppDialogs::openDialogIds().isEmpty());

    // Closed without a task.
    openers.showTaskDetailDialog(caller, QStringLiteral("42"), std::nullopt,
                                 [&](std::optional<TaskItem> task) { closedWith = task; });
    EXPECT_TRUE(dialogs.dialogFor("task_detail_42")->property("initialTask").isNull());
    close(QStringLiteral("task_detail_42"));
    EXPECT_FALSE(closedWith);
}

TEST_F(TaskDialogOpenersTest, OneAssigneesDialogForTheWholeApplication)
{
    TaskUser sara;
    sara.id = QStringLiteral("u1");
    sara.name = QStringLiteral("Sara");
    sara.username = QStringLiteral("sara");
    TaskUser reza{.id = QStringLiteral("u2"), .name = QStringLiteral("Reza")};
    reza.username = QStringLiteral("reza");
    reza.usernameHandle = QStringLiteral("@reza.k");
    int closed = 0;
    openers.showTaskAssigneesDialog(caller, {sara, reza, TaskUser{.id = QStringLiteral("u3")}},
                                    [&] { ++closed; });
    QObject *dialog = dialogs.dialogFor(TaskDialogOpeners::kAssigneesDialogId);
    ASSERT_TRUE(dialog);
    const QVariantList people = dialog->property("people").toList();
    ASSERT_EQ(people.size(), 3);
    // The server's handle, else "@" and the username, else nothing.
    EXPECT_EQ(people[0].toMap().value("handle"), QStringLiteral("@sara"));
    EXPECT_EQ(people[1].toMap().value("handle"), QStringLiteral("@reza.k"));
    EXPECT_EQ(people[2].toMap().value("handle"), QString());

    // Another task's assignees while it is open: nothing new, answered at once.
    openers.showTaskAssigneesDialog(caller, {}, [&] { ++closed; });
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(dialogs.dialogFor(TaskDialogOpeners::kAssigneesDialogId), dialog);

    close(TaskDialogOpeners::kAssigneesDialogId);
    EXPECT_EQ(closed, 2);
}

// The window's dialog components load in the background once a page asks for it (prepare), or
// when a dialog is asked for first: a dialog asked for before its file is ready opens once it
// is, and not at all when its caller has gone by then.
TEST_F(TaskDialogOpenersTest, ADialogAskedForWhileItsFileLoadsOpensWhenItIsReady)
{
    QTemporaryDir folder;
    const auto dialogFile = [&](const QString &name) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kDialog);
        return QUrl::fromLocalFile(file.fileName());
    };
    const QUrl url = dialogFile(QStringLiteral("LoadingDialog.qml"));
    {
        const QUrl other = dialogFile(QStringLiteral("PreparedDialog.qml"));
        QQmlComponent detail(&engine);
        QQmlComponent assignees(&engine);
        TaskDialogOpeners prepared{dialogs, &detail, other, &assignees, other};
        EXPECT_TRUE(detail.isNull()) << "nothing loads before a page asks for it";
        prepared.prepare();
        EXPECT_TRUE(detail.isLoading() || detail.isReady());
        EXPECT_TRUE(assignees.isLoading() || assignees.isReady());
        ASSERT_TRUE(test::waitUntil([&] { return detail.isReady() && assignees.isReady(); },
                                    std::chrono::seconds(10)));
        QSignalSpy reloaded(&detail, &QQmlComponent::statusChanged);
        prepared.prepare();
        EXPECT_EQ(reloaded.count(), 0) << "a second call loads nothing again";
    }
    QQmlComponent detail(&engine);
    QQmlComponent assignees(&engine);
    TaskDialogOpeners loading{dialogs, &detail, url, &assignees, url};

    bool answered = false;
    loading.showTaskDetailDialog(caller, QStringLiteral("7"), std::nullopt,
                                 [&](std::optional<TaskItem>) { answered = true; });
    auto *gone = new QQuickItem(window.contentItem());
    bool goneAnswered = false;
    loading.showTaskAssigneesDialog(gone, {}, [&] { goneAnswered = true; });
    delete gone;
    EXPECT_TRUE(detail.isLoading()) << "the dialog asked for started its file";
    EXPECT_FALSE(answered) << "not refused while the file loads";

    ASSERT_TRUE(test::waitUntil([&] { return dialogs.dialogFor(QStringLiteral("task_detail_7")); },
                                std::chrono::seconds(10)));
    EXPECT_EQ(dialogs.dialogFor(QStringLiteral("task_detail_7"))->property("taskId"), "7");
    ASSERT_TRUE(test::waitUntil([&] { return !assignees.isLoading(); }, std::chrono::seconds(10)));
    EXPECT_FALSE(dialogs.dialogFor(TaskDialogOpeners::kAssigneesDialogId)) << "its caller had gone";
    EXPECT_FALSE(goneAnswered);
    close(QStringLiteral("task_detail_7"));
    EXPECT_TRUE(answered);
}

} // namespace
