#pragma once

#include <memory>

namespace vesk::dev {

class DevServer;
struct TaskStore;

// Every task call under "tasks/", served from the store (which the server keeps and tests
// read). The workspace of a call is its "X-Business-Id" header (else its "business_id" query
// value); tasks, boards, lists and labels of another workspace are not found.
void addTaskRoutes(DevServer &server, std::shared_ptr<TaskStore> store);

} // namespace vesk::dev
