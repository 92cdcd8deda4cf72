#pragma once

#include <memory>

namespace vesk::dev {

class DevServer;
struct WorkspaceStore;

// Workspaces, members, invitations, the people directory, wallets, plans and projects, served
// from the store (which the server keeps and tests read).
void addWorkspaceRoutes(DevServer &server, std::shared_ptr<WorkspaceStore> store);

} // namespace vesk::dev
