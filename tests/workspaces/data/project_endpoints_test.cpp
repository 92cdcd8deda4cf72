// The project calls of the shell repository against the stand-in backend: who an invitation
// reaches, a delete the server stopped half-way, what the client keeps because the server
// does not, and knowledge files streamed from disk and read while the server works on them.

#include "shell_repository_fixture.h"

#include "core/network/cancel_token.h"
#include "projects/data/project_archived_not_deleted.h"
#include "projects/data/project_local_store.h"

#include <QFile>

using namespace vesk;
using namespace vesk::test;

namespace {

QString site()
{
    return QString::fromLatin1(Store::kWebsiteProjectId);
}

QString membersPath()
{
    return QStringLiteral("businesses/") + own() + QStringLiteral("/projects/") + site() +
           QStringLiteral("/members/");
}

// Every line written anywhere: the repository's and the process's (the request log's).
QStringList allLines(const RecordingLogger &logger)
{
    QStringList lines;
    for (const LogRecord &record : logger.records)
        lines.append(record.message + QLatin1Char(' ') + record.error);
    for (const LogRecord &record : LogFacility::instance().history())
        lines.append(record.message + QLatin1Char(' ') + record.error);
    return lines;
}

TEST_F(ShellRepositoryTest, InvitationsReachOnlyThePersonNamedExactly)
{
    runTask(repository->getProjects(own()));
    const QJsonObject maryam = *store().person(Store::kMaryamId);
    const QString maryamEmail = maryam.value("email").toString();
    ASSERT_FALSE(maryamEmail.isEmpty());

    // Nobody is exactly "rez", and nobody has this phone: refused before anything is sent,
    // and neither text reaches a log line.
    for (const char *typed : {"rez", "09129998877"}) {
        SCOPED_TRACE(typed);
        failNext("users/lookup/");
        server->resetCounters();
        EXPECT_EQ(outcomeOf(repository->inviteProjectMember(site(), QString::fromUtf8(typed), "",
                                                            AppProjectMemberRole::member))
                      .message,
                  "common.user_not_found");
        EXPECT_EQ(server->callCount(membersPath()), 0);
    }
    const AppProjectMember invited = runTask(
        repository->inviteProjectMember(site(), maryamEmail, "", AppProjectMemberRole::member));
    EXPECT_EQ(invited.userId, Store::kMaryamId);
    for (const QString &line : allLines(*logger)) {
        EXPECT_FALSE(line.contains("09129998877")) << line.toStdString();
        EXPECT_FALSE(line.contains(maryamEmail, Qt::CaseInsensitive)) << line.toStdString();
    }

    // An answer whose list does not show the invitee names nobody else: the member is the
    // person the look-up found.
    store().projectMembers[site()].removeIf(
        [](const QJsonObject &m) { return m.value("id") == Store::kMaryamId; });
    const QByteArray others = R"({"members": [{"id": "someone-else", "display_name": "Other"}]})";
    server->script(membersPath(), {201, others});
    const AppProjectMember built = runTask(
        repository->inviteProjectMember(site(), "@maryam", "Writer", AppProjectMemberRole::member));
    EXPECT_EQ(built.id, Store::kMaryamId);
    EXPECT_EQ(built.fullName, maryam.value("display_name").toString());
    EXPECT_EQ(built.jobTitle, "Writer");

    // Invited by id, nothing to name them by: the list is read again, and without them in it
    // either the member is still the one invited, never the other entry.
    server->script(membersPath(), {201, others});
    server->resetCounters();
    const AppProjectMember byId = runTask(repository->inviteProjectMember(
        site(), QString::fromLatin1(Store::kOmidId), "", AppProjectMemberRole::manager));
    EXPECT_EQ(byId.id, Store::kOmidId);
    EXPECT_EQ(byId.role, AppProjectMemberRole::manager);
    EXPECT_EQ(byId.fullName, "common.user");
    EXPECT_EQ(server->callCount(membersPath()), 2);
}

TEST_F(ShellRepositoryTest, ADeleteStoppedAfterItsArchiveLeavesTheProjectArchived)
{
    const QString app = QString::fromLatin1(Store::kAppProjectId);
    runTask(repository->getProjects(own()));
    const QString path = QStringLiteral("businesses/") + own() + QStringLiteral("/projects/") +
                         app + QStringLiteral("/");
    server->script(path, {400, R"({"detail": "پروژه را ابتدا آرشیو کنید"})"});
    server->script(path, {200, R"({"project": {"id": "x"}})"});
    server->script(path, {500, R"({"detail": "boom"})"});
    bool archivedOnly = false;
    try {
        runTask(repository->deleteProject(app, own()));
    } catch (const ProjectArchivedNotDeleted &error) {
        archivedOnly = true;
        EXPECT_EQ(error.projectId(), app);
        EXPECT_EQ(error.message(), "projects.delete_archived_only");
    }
    EXPECT_TRUE(archivedOnly);
    bool cachedArchived = false;
    const QList<ProjectModel> cached = cachedProjectModels(cache, translations, own()).value();
    for (const ProjectModel &p : cached)
        cachedArchived = cachedArchived || (p.id == app && p.status == "archived");
    EXPECT_TRUE(cachedArchived);
}

// Sections, workflows and job titles live only with the client; a saved change must come back
// with every later read, from a new process's repository too, and outlive the cache's expiry.
TEST_F(ShellRepositoryTest, WhatTheServerDoesNotKeepSurvivesTheNextRead)
{
    const QList<ProjectModel> listed = runTask(repository->getProjects(own()));
    ProjectModel project;
    for (const ProjectModel &p : listed)
        if (p.id == site())
            project = p;
    ASSERT_EQ(project.id, site());
    ProjectSection section = ProjectSection::create(site(), "Launch", std::nullopt, 1);
    section.workflows.append(ProjectWorkflow::create(site(), section.id, "Review", {}, 2));
    project.sections = std::make_shared<const QList<ProjectSection>>(QList{section});
    runTask(repository->updateProject(project, false));
    runTask(repository->updateProjectMember(site(), Store::kRezaId, std::nullopt,
                                            QString("Architect")));

    cache.setClock([] { return QDateTime::currentDateTimeUtc().addDays(30); });
    cache.cleanup();
    cache.clear();
    DioShellRepository later(*client, storage, cache, *connectivity, translations, logger);
    bool found = false;
    for (const ProjectModel &p : runTask(later.getProjects(own()))) {
        if (p.id != site())
            continue;
        found = true;
        ASSERT_EQ(p.sections->size(), 1);
        EXPECT_EQ(p.sections->first().name, "Launch");
        ASSERT_EQ(p.sections->first().workflows.size(), 1);
        EXPECT_EQ(p.sections->first().workflows.first().name, "Review");
    }
    EXPECT_TRUE(found);
    std::optional<QString> title;
    for (const AppProjectMember &m : runTask(later.getProjectMembers(site())))
        if (m.id == Store::kRezaId)
            title = m.jobTitle;
    EXPECT_EQ(title, "Architect");
    // The server was never sent a job title, and neither the cache of projects.
    for (const dev::LoggedRequest &request : server->requests())
        EXPECT_FALSE(request.body.contains("Architect"));
    EXPECT_FALSE(
        QJsonDocument(cache.getCachedProjects(own())->first()).toJson().contains("Launch"));
}

TEST_F(ShellRepositoryTest, KnowledgeFilesStreamFromDiskAndSettleOverPolls)
{
    runTask(repository->getProjects(own()));
    const auto write = [&](const char *name, qint64 size) {
        QFile file(home.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
        return file.fileName();
    };
    const QString notes = write("notes.txt", 3 * 1024 * 1024);
    const QString broken = write("corrupt.txt", 10);
    qint64 mostSent = 0;
    qint64 total = 0;
    const ProjectFile uploaded = runTask(repository->uploadProjectFile(
        site(), notes, "notes.txt", own(), {}, [&](qint64 sent, qint64 all) {
            // Qt ends with a (0, 0) report; the largest counts.
            mostSent = std::max(mostSent, sent);
            total = std::max(total, all);
        }));
    EXPECT_EQ(uploaded.fileSize, 3 * 1024 * 1024);
    EXPECT_GT(total, 3 * 1024 * 1024);
    EXPECT_EQ(mostSent, total);
    runTask(repository->uploadProjectFile(site(), broken, "corrupt.txt", own()));

    // A cancelled upload sends nothing the server keeps; a file that is gone is refused.
    const auto token = std::make_shared<CancelToken>();
    token->cancel();
    EXPECT_EQ(
        outcomeOf(repository->uploadProjectFile(site(), notes, "again.txt", own(), token)).message,
        "errors.operation_cancelled");
    EXPECT_EQ(outcomeOf(repository->uploadProjectFile(site(), home.filePath("gone.txt"), "gone.txt",
                                                      own()))
                  .message,
              "projects.file_unreadable");
    EXPECT_EQ(store().projectFiles.value(site()).size(), 3);

    const auto settled = [&] {
        QStringList states;
        for (const ProjectFile &file : runTask(repository->getProjectFiles(site(), own())))
            states.append(file.fileName + (file.isSettled() ? "=settled" : "=working"));
        return states;
    };
    EXPECT_EQ(settled(),
              QStringList({"brief.pdf=settled", "notes.txt=working", "corrupt.txt=settled"}));
    EXPECT_EQ(settled(),
              QStringList({"brief.pdf=settled", "notes.txt=settled", "corrupt.txt=settled"}));
}

} // namespace
