import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit
import Vesk.Tasks

// The harness's context properties (harness, screenshotDir) are unknown to qmllint.
// qmllint disable unqualified

// Renders the task list with every group wide and narrow, the empty list and the module title,
// in light and dark, Persian and English, to <build>/screenshots/tasks.
Rectangle {
    id: window
    width: 1000
    height: 1000
    color: AppColors.surface
    LayoutMirroring.enabled: I18n.rightToLeft
    LayoutMirroring.childrenInherit: true

    TaskListPage {
        id: page
        anchors.fill: parent
        screens: harness.screens
        windowWidth: window.width
    }

    TaskModuleTitle {
        x: 12
        y: 10
        screens: harness.screens
    }

    TestCase {
        name: "Screenshots"
        when: windowShown

        function initTestCase() {
            harness.addGroupedTasks();
            // The page has followed its (empty) project before the list is loaded again.
            wait(50);
            harness.screens.refresh();
            tryVerify(() => harness.screens.hasTasks && !harness.screens.isRefreshing && !harness.screens.isLoading, 10000);
        }

        function cleanupTestCase() {
            AppColors.setDark(false, false);
            I18n.setLocale("fa");
        }

        function rows() {
            const list = [];
            for (const theme of ["light", "dark"])
                for (const language of ["fa", "en"])
                    list.push({
                            "tag": theme + "_" + language,
                            "dark": theme === "dark",
                            "language": language
                        });
            return list;
        }

        function shoot(name, tag) {
            wait(400);
            const image = grabImage(window);
            verify(image.width > 0 && image.height > 0, name);
            image.save(screenshotDir + "/" + name + "_" + tag + ".png");
        }

        function test_list_data() {
            return rows();
        }

        function test_list(data) {
            AppColors.setDark(data.dark, false);
            I18n.setLocale(data.language);
            compare(harness.screens.groups.keys().length, 5);
            window.width = 1000;
            shoot("task_list_wide", data.tag);
            window.width = 560;
            wait(100);
            verify(findChild(page, "taskTabs").visible);
            shoot("task_list_narrow", data.tag);
            window.width = 1000;
        }

        function test_empty_data() {
            return rows();
        }

        function test_empty(data) {
            AppColors.setDark(data.dark, false);
            I18n.setLocale(data.language);
            harness.screens.setSearchQuery("no such task at all");
            tryVerify(() => !harness.screens.hasTasks && !harness.screens.isLoading, 5000);
            shoot("task_list_empty", data.tag);
            harness.screens.setSearchQuery("");
            tryVerify(() => harness.screens.hasTasks && !harness.screens.isLoading, 5000);
        }
    }
}
