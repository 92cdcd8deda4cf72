import QtQuick
import Vesk.Tasks
import Vesk.Shell

// The task list of "/tasks" and "/projects/<id>/tasks" in the main layout's card.
TaskListPage {
    id: page

    required property MainLayout host

    screens: page.host.taskList
    projectId: page.host.routeParams.projectId || ""
    // Below the rows the narrow header adds for a project.
    topPadding: page.host.headerExtraHeight
    taskId: page.host.routeQuery.task || ""
    navigate: location => page.host.router.go(location)
}
