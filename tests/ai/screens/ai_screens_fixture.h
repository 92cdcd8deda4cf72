#pragma once

#include "ai/data/ai_repository_fixture.h"
#include "ai/screens/ai_chat_view_model.h"
#include "ai/screens/ai_pending_creation.h"
#include "ai/screens/ai_screens_services.h"
#include "ai/screens/ai_shell_link.h"
#include "ai/screens/project_ai_chat_view_model.h"

#include "devserver/ai_store.h"
#include "devserver/workspace_store.h"

#include <algorithm>
#include <memory>

namespace vesk::test {

// A shell of the test's own: the current workspace, the selected project, the user, the
// offline flag and the start-up approval are set by the test, which also emits the changes.
class FakeAiShellLink : public AiShellLink
{
public:
    std::optional<QString> currentWorkspaceId() const override { return workspace; }
    QStringList workspaceIds() const override { return workspaces; }
    std::optional<ProjectModel> selectedProject() const override { return project; }
    std::optional<AiSignedInUser> currentUser() const override { return user; }
    void selectProject(const ProjectModel &selected) override
    {
        selections.append(selected.id);
        setProject(selected);
    }
    // The shell finds none of the ids the test has not listed in known.
    void selectProjectById(const QString &projectId, const ProjectModel &fallback) override
    {
        const auto held = std::find_if(known.cbegin(), known.cend(),
                                       [&](const ProjectModel &p) { return p.id == projectId; });
        selectProject(held != known.cend() ? *held : fallback);
    }
    bool isOffline() const override { return offline; }
    bool startupCheckApproved() const override { return approved; }

    void setWorkspace(const QString &id)
    {
        const QString previous = workspace.value_or(QString());
        workspace = id;
        Q_EMIT workspaceChanged(previous, id);
    }
    void setProject(std::optional<ProjectModel> selected)
    {
        const QString before = project ? project->id : QString();
        project = std::move(selected);
        const QString after = project ? project->id : QString();
        if (before != after)
            Q_EMIT selectedProjectChanged(after);
    }
    void approve()
    {
        approved = true;
        Q_EMIT startupCheckApprovedChanged(true);
    }

    std::optional<QString> workspace = ownWorkspace();
    QStringList workspaces{ownWorkspace()};
    std::optional<ProjectModel> project;
    QList<ProjectModel> known;
    std::optional<AiSignedInUser> user = AiSignedInUser{
        QString::fromLatin1(dev::WorkspaceStore::kDemoUserId), QStringLiteral("Demo"), QString()};
    bool offline = false;
    bool approved = true;
    QStringList selections;
};

inline ProjectModel websiteProject()
{
    ProjectModel project;
    project.id = QString::fromLatin1(dev::WorkspaceStore::kWebsiteProjectId);
    project.workspaceId = ownWorkspace();
    project.name = QStringLiteral("Website");
    project.icon = QStringLiteral("globe");
    project.color = QColor(QStringLiteral("#3366ff"));
    return project;
}

// Both AI view models over the repositories of the data fixture, against the stand-in, with a
// shell link of the test's own. The view models are made on first use, so a test sets the link
// up first.
class AiScreensTest : public AiRepositoryTest
{
protected:
    void SetUp() override
    {
        AiRepositoryTest::SetUp();
        finishPendingConversationCreation();
        services = std::make_unique<AiScreensServices>(AiScreensServices{
            *conversations, *chats, aiCache, maps, storage, translations, shell, logger});
    }

    void TearDown() override
    {
        chat.reset();
        list.reset();
        finishPendingConversationCreation();
        AiRepositoryTest::TearDown();
    }

    ProjectAiChatViewModel &listVm()
    {
        if (!list)
            list = std::make_unique<ProjectAiChatViewModel>(*services);
        return *list;
    }
    AiChatViewModel &chatVm()
    {
        if (!chat)
            chat = std::make_unique<AiChatViewModel>(*services, listVm());
        return *chat;
    }
    const AiChatState &chatState() { return chatVm().state(); }
    const ProjectAiChatState &listState() { return listVm().state(); }

    // Waits until the open conversation's answer has ended.
    bool answered(std::chrono::milliseconds limit = std::chrono::seconds(15))
    {
        return waitUntil(
            [this] { return !chatState().isGenerating && !chatVm().hasAnswerStream(); }, limit);
    }

    QStringList messageIds()
    {
        QStringList ids;
        if (chatState().conversation) {
            for (const AiMessage &m : chatState().conversation->messages)
                ids.append(m.id);
        }
        return ids;
    }

    int countSent(const QString &prefix) const
    {
        int n = 0;
        for (const QString &line : sent())
            n += line.startsWith(prefix) ? 1 : 0;
        return n;
    }

    FakeAiShellLink shell;
    std::unique_ptr<AiScreensServices> services;
    std::unique_ptr<ProjectAiChatViewModel> list;
    std::unique_ptr<AiChatViewModel> chat;
};

} // namespace vesk::test
