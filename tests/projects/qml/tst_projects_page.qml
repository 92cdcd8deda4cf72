import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit
import Vesk.Projects
import Vesk.Shell

// The harness's context property is unknown to qmllint.
// qmllint disable unqualified

// The projects page over the demo account's shell: the toolbar only on a wide page, the grid's
// columns by width, grid and list, opening a project, the offline guard of pin and share, and
// the empty and offline states of a filter; the window header's filter and sort on the page.
Item {
    id: window
    width: 1200
    height: 800

    property var asked: []

    Component {
        id: pageComponent
        ProjectsPage {
            anchors.fill: parent
            screens: harness.screens
            motionEnabled: false
            dialogAction: (action, projectId) => window.asked.push(action + " " + projectId)
        }
    }

    Component {
        id: headerComponent
        ModuleHeader {
            width: window.width
            location: "/projects"
            projectScreens: harness.screens
        }
    }

    TestCase {
        name: "ProjectsPage"
        when: windowShown

        function init() {
            window.asked = [];
            window.width = 1200;
            harness.clearToasts();
            harness.setOffline(false);
        }

        function makePage() {
            const page = createTemporaryObject(pageComponent, window);
            tryVerify(() => harness.projectCount > 0, 10000);
            page.pageModel.filter = 0;
            page.pageModel.viewMode = ProjectsPageModel.Grid;
            waitForRendering(page);
            return page;
        }

        function test_toolbar_and_columns_follow_the_width() {
            const page = makePage();
            const grid = findChild(page, "projectsGrid");
            verify(findChild(page, "projectsToolbar").visible);
            compare(grid.columns, page.pageModel.gridColumns(grid.width));
            window.width = 599;
            verify(!findChild(page, "projectsToolbar").visible);
            compare(grid.columns, 1);
            window.width = 600;
            verify(findChild(page, "projectsToolbar").visible);
            // The sort menu orders the page.
            findChild(page, "projectsSortDropdown").changedAction(1);
            compare(page.pageModel.sort, 1);
            findChild(page, "projectsSortDropdown").changedAction(0);
            compare(page.pageModel.sort, 0);
        }

        function test_grid_and_list_show_the_same_projects() {
            const page = makePage();
            const id = harness.projectId(0);
            verify(findChild(page, "projectGridCard_" + id) !== null);
            page.pageModel.viewMode = ProjectsPageModel.List;
            waitForRendering(page);
            verify(!findChild(page, "projectsGrid").visible);
            verify(findChild(page, "projectCard_" + id) !== null);
        }

        function test_member_stacks_of_card_and_row() {
            const page = makePage();
            const id = harness.siteId();
            const check = holder => {
                const stack = findChild(holder, "membersStack");
                tryVerify(() => stack.people.length > 0, 10000);
                compare(stack.size, 22);
                compare(stack.overlap, 11);
                compare(stack.maxVisible, 3);
                const avatar = findChild(stack, "avatar0");
                compare(avatar.borderWidth, 1.5);
                compare(avatar.borderColor, AppColors.card);
                verify(avatar.name !== "");
                compare(avatar.shownTooltip, avatar.name);
            };
            check(findChild(page, "projectGridCard_" + id));
            page.pageModel.viewMode = ProjectsPageModel.List;
            waitForRendering(page);
            check(findChild(page, "projectCard_" + id));
        }

        function test_a_click_opens_the_project() {
            const page = makePage();
            const id = harness.projectId(0);
            const card = findChild(page, "projectGridCard_" + id);
            mouseClick(card, card.width / 2, card.height - 10);
            compare(harness.location, "/projects/" + id + "/ai");
        }

        function test_offline_pin_and_share_only_warn() {
            const page = makePage();
            const id = harness.projectId(0);
            harness.takeRequests();
            harness.setOffline(true);
            mouseClick(findChild(findChild(page, "projectGridCard_" + id), "pinButton"));
            page.chosen("share", id);
            page.chosen("archive", id);
            compare(harness.toasts.length, 3);
            for (const toast of harness.toasts)
                verify(toast.endsWith(qsTrId("projects.offline_guard")), toast);
            compare(harness.takeRequests().length, 0);
            compare(window.asked.length, 0);
            // Settings are not guarded.
            page.chosen("edit", id);
            compare(window.asked, ["edit " + id]);
        }

        function test_an_empty_filter_and_the_offline_state() {
            const page = makePage();
            // The header's filter bar sets the page's filter; the demo workspace archives nothing.
            compare(harness.screens.archivedCount, 0);
            compare(harness.screens.activeCount, page.pageModel.projects.length);
            harness.screens.filter = 2;
            compare(page.pageModel.filter, 2);
            compare(page.pageModel.projects.length, 0);
            const empty = findChild(page, "projectsEmptyState");
            verify(empty.visible);
            compare(empty.shownDescription, qsTrId("projects.empty_archived_desc"));
            harness.setOffline(true);
            tryVerify(() => findChild(page, "projectsOfflineState") !== null);
            compare(findChild(page, "projectsOfflineState").shownTitle, qsTrId("common.offline_title"));
            harness.screens.filter = 0;
        }

        function test_header_carries_filter_and_sort_on_a_narrow_page() {
            tryVerify(() => harness.projectCount > 0, 10000);
            const header = createTemporaryObject(headerComponent, window);
            const wideHeight = header.implicitHeight;
            verify(findChild(header, "projectsFilterBar").visible);
            verify(!findChild(header, "headerSecondRow").visible);
            window.width = 420;
            const row = findChild(header, "headerSecondRow");
            verify(row.visible);
            verify(!findChild(header, "projectsFilterBar").visible);
            compare(header.implicitHeight, wideHeight + 40);
            findChild(row, "headerProjectsFilterCompact").changedAction(1);
            compare(harness.screens.filter, 1);
            harness.screens.filter = 0;

            // The sort menu hangs from the pill's end edge and orders the projects.
            const sort = findChild(row, "headerProjectsSort");
            mouseClick(sort);
            const menu = findChild(sort, "menu");
            tryCompare(menu, "opened", true);
            // The end edge: the left one in right-to-left text.
            compare(menu.x, I18n.rightToLeft ? 0 : sort.width - menu.width);
            mouseClick(findChild(menu.contentItem, "option1"));
            tryCompare(menu, "visible", false);
            compare(harness.screens.sort, 1);
            compare(sort.sort, 1);
            harness.screens.sort = 0;

            // Elsewhere there is no second row.
            header.location = "/ai";
            verify(!row.visible);
        }
    }
}
