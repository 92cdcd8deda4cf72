import QtQuick
import Vesk.Tasks
import Vesk.Shell

// The board of "/board" and "/projects/<id>/board" in the main layout's card.
TaskBoardScreen {
    id: page

    required property MainLayout host

    board: page.host.taskBoard
    projectId: page.host.routeParams.projectId || ""
    // Below the rows the narrow header adds for a project.
    topPadding: page.host.headerExtraHeight
}
