// The project settings dialog over the demo account's shell on the stand-in backend: what
// counts as an unsaved change, the tabs that only announce themselves, the save (one update,
// a toast only once the server agreed), and the knowledge files with their poll.

#include "projects_page_fixture.h"

#include "projects/project_settings_dialog_controller.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vesk;
using namespace vesk::test;
using namespace std::chrono_literals;

namespace {

class ProjectSettingsTest : public ProjectsPageTest
{
protected:
    std::unique_ptr<ProjectSettingsDialogController> open(const QString &id, bool canEdit = true)
    {
        auto dialog =
            std::make_unique<ProjectSettingsDialogController>(services(), held(id), canEdit);
        dialog->setPollInterval(5ms);
        return dialog;
    }

    QString fileOf(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QStringList patches() const { return sent().filter(QStringLiteral("PATCH ")); }

    QTemporaryDir dir;
};

TEST_F(ProjectSettingsTest, OnlyARealDifferenceIsUnsaved)
{
    store().project(site())->insert("description", "Landing page");
    ASSERT_TRUE(runTask(shell().loadInitialData()));
    const QColor pink(0xB8, 0x42, 0x79);
    struct Case
    {
        const char *what;
        std::function<void(ProjectSettingsDialogController &)> edit;
        bool unsaved;
    };
    const QList<Case> cases{
        {"spaces around the name", [](auto &d) { d.setName("  " + d.name() + " "); }, false},
        {"typed and deleted back",
         [](auto &d) {
             const QString stored = d.description();
             d.setDescription(stored + "x");
             d.setDescription(stored);
         },
         false},
        {"another colour and back",
         [&](auto &d) {
             const auto stored = d.color();
             d.setColor(pink);
             d.setColor(stored);
         },
         false},
        {"a new name", [](auto &d) { d.setName("Site v2"); }, true},
        {"an emptied description", [](auto &d) { d.setDescription(""); }, true},
        {"a system prompt", [](auto &d) { d.setSystemPrompt("Be brief."); }, true},
        {"another icon", [](auto &d) { d.setIcon(QString("moon")); }, true},
        {"another colour", [&](auto &d) { d.setColor(pink); }, true},
    };
    for (const Case &c : cases) {
        auto dialog = open(site());
        c.edit(*dialog);
        EXPECT_EQ(dialog->hasUnsavedChanges(), c.unsaved) << c.what;
        dialog->discardChanges();
        EXPECT_FALSE(dialog->hasUnsavedChanges()) << c.what;
    }

    // Without the edit right nothing can be edited or saved.
    auto readOnly = open(site(), false);
    readOnly->setName("Mine now");
    readOnly->setIcon(QString("moon"));
    EXPECT_FALSE(readOnly->hasUnsavedChanges());
    runTask(readOnly->saveChanges());
    EXPECT_TRUE(patches().isEmpty());
}

TEST_F(ProjectSettingsTest, TheFourTabsOpenAndTheAdvancedRowOnlySaysItIsComing)
{
    auto dialog = open(site());
    dialog->tapAdvancedFeatures();
    dialog->selectTab("billing");
    EXPECT_EQ(dialog->tab(), "general");
    EXPECT_EQ(shown, QStringList(2, "project_settings.coming_soon"));
    for (const char *tab : {"sections", "workflows", "ai", "general"}) {
        dialog->selectTab(tab);
        EXPECT_EQ(dialog->tab(), tab);
    }
    EXPECT_EQ(shown.size(), 2);
}

TEST_F(ProjectSettingsTest, SaveSendsOneUpdateAndSaysSoOnlyAfterTheServerAgreed)
{
    store().project(site())->insert("description", "Landing page");
    store().project(site())->insert("system_prompt", "Answer in Persian.");
    ASSERT_TRUE(runTask(shell().loadInitialData()));
    server->resetCounters();

    // Refused: the server's words, every edit still unsaved and the list as it was.
    auto dialog = open(site());
    dialog->setName(" Site v2 ");
    dialog->setDescription("   ");
    dialog->setSystemPrompt("");
    dialog->setIcon(QString("moon"));
    failNext(projectPath(site()), 403, R"({"detail": "Not yours."})");
    runTask(dialog->saveChanges());
    EXPECT_EQ(shown, QStringList({"Not yours."}));
    EXPECT_TRUE(dialog->hasUnsavedChanges());
    EXPECT_FALSE(dialog->isSaving());
    EXPECT_EQ(held(site()).name, store().project(site())->value("name").toString());

    // Accepted: one update carrying every field, the emptied texts as empty.
    shown.clear();
    server->resetCounters();
    runTask(dialog->saveChanges());
    ASSERT_EQ(patches().size(), 1);
    const QJsonObject body = lastBody();
    EXPECT_EQ(body.value("name"), "Site v2");
    EXPECT_EQ(body.value("description"), "");
    EXPECT_EQ(body.value("system_prompt"), "");
    EXPECT_EQ(body.value("icon"), "moon");
    EXPECT_EQ(shown, QStringList({"project_settings.saved_success"}));
    EXPECT_FALSE(dialog->hasUnsavedChanges());
    EXPECT_EQ(held(site()).description, "");
    EXPECT_EQ(held(site()).systemPrompt, "");

    // An emptied name keeps the stored one and reads as saved.
    shown.clear();
    dialog->setName("  ");
    dialog->setColor(QColor(0x41, 0xA3, 0x75));
    runTask(dialog->saveChanges());
    EXPECT_EQ(lastBody().value("name"), "Site v2");
    EXPECT_EQ(dialog->name(), "Site v2");
    EXPECT_FALSE(dialog->hasUnsavedChanges());

    // A dialog closed before the answer shows nothing.
    shown.clear();
    server->script(projectPath(site()), {200, R"({"project": {"id": "x"}})", 100});
    auto closing = open(site());
    closing->setName("Later");
    QCoro::Task<> saving = closing->saveChanges();
    closing->close();
    runTask(std::move(saving));
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(ProjectSettingsTest, UploadedFilesArePolledOnTheAiTabUntilSettled)
{
    // The demo project holds one file, ready: nothing to poll, even on the AI tab.
    auto dialog = open(site());
    runTask(dialog->loadFiles());
    ASSERT_EQ(dialog->files().size(), 1);
    // 48,213 bytes.
    EXPECT_EQ(dialog->fileRows().first().toMap().value("sizeText"), "47.1 KB");
    dialog->selectTab("ai");
    EXPECT_FALSE(dialog->isPollArmed());
    dialog->selectTab("general");

    // The picker was cancelled: nothing changes.
    runTask(dialog->uploadFile(std::nullopt));
    EXPECT_FALSE(dialog->isUploading());
    EXPECT_FALSE(dialog->pendingFile());

    // On the general tab an upload arms no poll.
    runTask(dialog->uploadFile(fileOf("notes.md", "# Notes\nShip it.")));
    ASSERT_EQ(dialog->files().size(), 2);
    EXPECT_EQ(dialog->files().first().fileName, "notes.md");
    EXPECT_EQ(shown, QStringList({"project_settings.file_upload_success"}));
    EXPECT_FALSE(dialog->isPollArmed());
    EXPECT_FALSE(dialog->pendingFile());

    // Opening the AI tab loads nothing by itself, and polls until every file is ready.
    server->resetCounters();
    dialog->selectTab("ai");
    EXPECT_TRUE(dialog->isPollArmed());
    EXPECT_TRUE(sent().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->files().first().isSettled(); }, 5000));
    QTest::qWait(50);
    EXPECT_FALSE(dialog->isPollArmed());
    EXPECT_EQ(dialog->pollCount(), 2);
    EXPECT_EQ(sent().filter("GET ").size(), 2);
}

TEST_F(ProjectSettingsTest, PollingStopsAtThirtyAndOnLeavingClosingOrGoingOffline)
{
    // Processing ready with embedding skipped never settles.
    const QString path = projectPath(site(), "files/");
    server->script(path, {200,
                          R"({"files": [{"id": "f1", "file_name": "a.pdf", "file_size": 10,
                              "processing_status": "ready", "embedding_status": "skipped"}]})",
                          0, false, "application/json", -1});
    auto dialog = open(site());
    dialog->selectTab("ai");
    runTask(dialog->loadFiles());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->pollCount() == 30; }, 10000));
    QTest::qWait(50);
    EXPECT_FALSE(dialog->isPollArmed());
    EXPECT_EQ(server->callCount(path), 31);

    // The refresh button starts the count again.
    runTask(dialog->refreshFiles());
    EXPECT_EQ(dialog->pollCount(), 0);
    EXPECT_TRUE(dialog->isPollArmed());

    dialog->selectTab("general");
    EXPECT_FALSE(dialog->isPollArmed());
    dialog->selectTab("ai");
    EXPECT_TRUE(dialog->isPollArmed());
    dialog->close();
    EXPECT_FALSE(dialog->isPollArmed());

    auto offline = open(site());
    offline->selectTab("ai");
    runTask(offline->loadFiles());
    EXPECT_TRUE(offline->isPollArmed());
    connectivity->markOffline();
    offline->scheduleFilesRefresh();
    EXPECT_FALSE(offline->isPollArmed());
    connectivity->markOnline();
    server->clearScripts();
}

TEST_F(ProjectSettingsTest, FailedCancelledAndEmptyUploadsKeepTheFileForARetry)
{
    auto dialog = open(site());
    const QString empty = fileOf("empty.txt", "");
    runTask(dialog->uploadFile(empty));
    EXPECT_EQ(dialog->uploadError(), "Empty file");
    EXPECT_EQ(dialog->pendingFile(), empty);
    EXPECT_EQ(shown, QStringList({"Empty file"}));

    // The retry sends the kept file, not the one given.
    shown.clear();
    store().storageFull.insert(own());
    const QString notes = fileOf("notes.txt", "hello");
    runTask(dialog->uploadFile(notes));
    EXPECT_EQ(dialog->uploadError(), "workspace.storage_limit_exceeded");
    store().storageFull.remove(own());
    runTask(dialog->uploadFile(fileOf("other.txt", "x"), true));
    ASSERT_EQ(dialog->files().size(), 1);
    EXPECT_EQ(dialog->files().first().fileName, "notes.txt");
    EXPECT_FALSE(dialog->uploadError());

    // Cancelled: no error and no toast, the file kept for a retry.
    shown.clear();
    server->script(projectPath(site(), "files/"), {201, "{}", 300});
    QCoro::Task<> uploading = dialog->uploadFile(fileOf("slow.txt", "slow"));
    EXPECT_TRUE(dialog->isUploading());
    EXPECT_EQ(dialog->uploadingFileName(), "slow.txt");
    dialog->cancelUpload();
    runTask(std::move(uploading));
    EXPECT_FALSE(dialog->isUploading());
    EXPECT_FALSE(dialog->uploadError());
    EXPECT_TRUE(dialog->pendingFile());
    EXPECT_TRUE(shown.isEmpty());

    // The dialog goes away while a file is on its way: the answer changes nothing.
    QCoro::Task<> orphan = dialog->uploadFile(fileOf("late.txt", "late"));
    dialog.reset();
    runTask(std::move(orphan));
    EXPECT_TRUE(shown.isEmpty());
    server->clearScripts();
}

// A knowledge file still on its way when the dialog closes (or goes with its window) is
// called off: it never reaches the project, and the dialog's end is not held up by it.
TEST_F(ProjectSettingsTest, ClosingTheDialogCallsOffTheFileOnItsWay)
{
    const std::pair<const char *,
                    std::function<void(std::unique_ptr<ProjectSettingsDialogController> &)>>
        closings[] = {
            {"closed", [](auto &dialog) { dialog->close(); }},
            {"destroyed", [](auto &dialog) { dialog.reset(); }},
        };
    for (const auto &[name, closeIt] : closings) {
        server->resetCounters();
        auto dialog = open(site());
        QCoro::Task<> uploading = dialog->uploadFile(fileOf("late.txt", "late"));
        ASSERT_TRUE(dialog->isUploading()) << name;
        closeIt(dialog);
        runTask(std::move(uploading));
        EXPECT_EQ(server->callCount(projectPath(site(), "files/")), 0) << name;
        EXPECT_TRUE(shown.isEmpty()) << name;
    }
}

TEST_F(ProjectSettingsTest, DeletingAFileAndAFailedLoad)
{
    auto dialog = open(site());
    runTask(dialog->uploadFile(fileOf("a.txt", "a")));
    runTask(dialog->uploadFile(fileOf("b.txt", "b")));
    ASSERT_EQ(dialog->files().size(), 2);
    EXPECT_EQ(dialog->files().first().fileName, "b.txt");
    shown.clear();
    const ProjectFile first = dialog->files().first();
    failNext(projectPath(site(), "files/") + first.id + "/", 500);
    runTask(dialog->deleteFile(first));
    EXPECT_EQ(dialog->files().size(), 2);
    EXPECT_FALSE(dialog->deletingFileId());
    ASSERT_EQ(shown.size(), 1);
    runTask(dialog->deleteFile(first));
    ASSERT_EQ(dialog->files().size(), 1);
    EXPECT_EQ(dialog->files().first().fileName, "a.txt");
    EXPECT_EQ(shown.last(), "project_settings.file_delete_success");

    // A failed first load says why; the next one clears it.
    auto fresh = open(app());
    failNext(projectPath(app(), "files/"), 500);
    runTask(fresh->loadFiles());
    EXPECT_TRUE(fresh->loadError());
    EXPECT_FALSE(fresh->isLoadingFiles());
    runTask(fresh->loadFiles());
    EXPECT_FALSE(fresh->loadError());
}

} // namespace
