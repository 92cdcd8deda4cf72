/*
 * Sets a real inbox view model over a local chat server and lets the test play the application
 * shell around it. makeInbox() builds the inbox socket, the services and the view model in that
 * order; readyInbox() also waits for the first load and the connection. A test drives the shell
 * through switchTo() or by emitting its signals, then reads the outcome from the view model's
 * state or the server's request counts. TearDown() disposes first and destroys afterwards, so
 * requests still out can end while the base fixture is up.
 */
#pragma once

#include "chat/data/chat_socket_fixture.h"
#include "chat/screens/chat_inbox_services.h"
#include "chat/screens/chat_inbox_view_model.h"
#include "chat/screens/chat_shell_link.h"

#include <memory>

namespace vesk::test {

// A shell the test drives: the demo user in the demo workspace, with the website project.
class FakeChatShellLink : public ChatShellLink
{
public:
    QString currentUserId() const override { return userId; }
    std::optional<QString> currentWorkspaceId() const override { return current; }
    QStringList workspaceIds() const override { return workspaces; }
    QList<ChatShellProject> projects() const override { return projectList; }
    std::optional<ChatShellProject> selectedProject() const override { return std::nullopt; }
    std::optional<ChatUserModel> currentUser() const override { return profile; }
    void selectProject(const QString &projectId) override { selectedProjects.append(projectId); }
    QStringList onlineProjectMemberIds() const override { return onlineMembers; }

    // The new workspace is set before the signal goes out, so a slot that asks
    // currentWorkspaceId() already gets the new one. With no workspace before, the previous id is
    // an empty string.
    void switchTo(const QString &workspace)
    {
        const QString previous = current.value_or(QString());
        current = workspace;
        Q_EMIT workspaceChanged(previous, workspace);
    }

    QString userId = QString::fromLatin1(dev::WorkspaceStore::kDemoUserId);
    std::optional<QString> current = own();
    QStringList workspaces{own()};
    std::optional<ChatUserModel> profile =
        ChatUserModel{QString::fromLatin1(dev::WorkspaceStore::kDemoUserId),
                      QStringLiteral("سارا احمدی"),
                      QStringLiteral("سارا احمدی"),
                      QStringLiteral("sara"),
                      QString(),
                      QString(),
                      true,
                      {}};
    QStringList selectedProjects;
    QStringList onlineMembers;
    QList<ChatShellProject> projectList{
        {QString::fromLatin1(dev::WorkspaceStore::kWebsiteProjectId),
         QStringLiteral("وب‌سایت")}};
};

// The inbox view model over the stand-in: its own inbox socket, the repositories, the chat
// cache and a clock the test moves.
class ChatInboxTest : public ChatSocketTest
{
protected:
    void TearDown() override
    {
        if (inbox)
            inbox->dispose();
        if (socket)
            socket->dispose();
        // Requests the view model started end before the test does.
        settle();
        inbox.reset();
        socket.reset();
        ChatSocketTest::TearDown();
    }

    // A second call replaces all three objects and ends references to the earlier view model. The
    // old one is disposed first because its socket is destroyed on the next line, while the view
    // model itself lives until its replacement is built.
    ChatInboxViewModel &makeInbox()
    {
        if (inbox)
            inbox->dispose();
        socket = std::make_unique<ChatInboxSocketService>(settings());
        services = std::make_unique<ChatInboxServices>(ChatInboxServices{
            *rooms, *messages, chatCache, storage, translations, shell, logger, clock});
        inbox = std::make_unique<ChatInboxViewModel>(*services, *socket);
        return *inbox;
    }

    // Built, its first load over and its socket connected.
    ChatInboxViewModel &readyInbox()
    {
        ChatInboxViewModel &made = makeInbox();
        EXPECT_TRUE(waitUntil([&] {
            return made.state().isSocketConnected && !made.state().isLoading &&
                   made.state().rooms.size() == store().roomOrder.value(own()).size();
        }));
        settle();
        return made;
    }

    // The condition is never met, so the whole time passes while events run. Tests use it to show
    // that something did not happen.
    void settle(std::chrono::milliseconds time = std::chrono::milliseconds(150))
    {
        waitUntil([] { return false; }, time);
    }

    int roomListReads() const
    {
        return server->callCount(QStringLiteral("businesses/") + own() +
                                 QStringLiteral("/zozizoro/rooms/"));
    }
    int roomReads(const QString &room) const
    {
        return server->callCount(QStringLiteral("businesses/") + own() +
                                 QStringLiteral("/zozizoro/rooms/") + room + QLatin1Char('/'));
    }

    // Members are destroyed in reverse order, so the view model goes before the services, socket
    // and shell it was built over.
    FakeChatShellLink shell;
    std::unique_ptr<ChatInboxSocketService> socket;
    std::unique_ptr<ChatInboxServices> services;
    std::unique_ptr<ChatInboxViewModel> inbox;
};

} // namespace vesk::test
