import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit
import Vesk.Projects
import Vesk.Profile

// The harness's context properties (harness, screenshotDir) are unknown to qmllint.
// qmllint disable unqualified

// The profile page's projects over the demo account's shell: its cards, its filter shared with
// the projects page, pin and archive without the projects page's toasts, the silent right to
// delete, and screenshots in light and dark, Persian and English.
Rectangle {
    id: window
    width: 680
    height: 800
    color: AppColors.surface
    LayoutMirroring.enabled: I18n.rightToLeft
    LayoutMirroring.childrenInherit: true

    property var asked: []

    Component {
        id: sectionComponent
        ProfileProjectsSection {
            x: 16
            width: window.width - 32
            screens: harness.screens
            dialogAction: (action, projectId) => window.asked.push(action + " " + projectId)
        }
    }

    TestCase {
        name: "ProfileProjects"
        when: windowShown

        function init() {
            window.asked = [];
            harness.clearToasts();
            harness.setOffline(false);
            harness.screens.filter = 0;
        }

        function cleanupTestCase() {
            AppColors.setDark(false, false);
            I18n.setLocale("fa");
            harness.screens.filter = 0;
        }

        function makeSection() {
            const section = createTemporaryObject(sectionComponent, window);
            tryVerify(() => harness.projectCount > 0, 10000);
            waitForRendering(section);
            return section;
        }

        function test_cards_open_their_project() {
            const section = makeSection();
            verify(section.pageModel.quietActions);
            compare(findChild(section, "profileProjectsList").visible, true);
            for (let i = 0; i < section.pageModel.projects.length; ++i)
                verify(findChild(section, "projectCard_" + section.pageModel.projects[i].id) !== null);
            const id = harness.projectId(0);
            const card = findChild(section, "projectCard_" + id);
            mouseClick(card, card.width / 2, card.height / 2);
            compare(harness.location, "/projects/" + id + "/ai");
        }

        function test_the_filter_is_the_projects_pages() {
            const section = makeSection();
            const bar = findChild(section, "projectsFilterBar");
            compare(bar.activeCount, section.pageModel.projects.length);
            bar.changedAction(2);
            compare(harness.screens.filter, 2);
            compare(section.pageModel.filter, 2);
            compare(bar.value, 2);
            compare(section.pageModel.projects.length, 0);
            const empty = findChild(section, "projectsEmptyState");
            verify(empty.visible);
            compare(empty.shownDescription, qsTrId("projects.empty_archived_desc"));
            verify(!findChild(section, "profileProjectsList").visible);
            // The empty state's action creates, as the create button does.
            empty.actionHandler();
            compare(window.asked, ["create "]);
        }

        function test_pin_and_archive_show_no_toasts() {
            const section = makeSection();
            const id = harness.projectId(0);
            harness.takeRequests();
            section.chosen("archive", id);
            tryVerify(() => harness.screens.archivedCount === 1, 10000);
            verify(harness.takeRequests().some(line => line.startsWith("PATCH ") && line.indexOf(id) >= 0));
            section.chosen("archive", id);
            tryVerify(() => harness.screens.archivedCount === 0, 10000);
            compare(harness.toasts, []);
            // Offline there is no warning either: the pin goes to the shell, which reports.
            harness.setOffline(true);
            section.chosen("pin", id);
            wait(100);
            for (const toast of harness.toasts)
                verify(!toast.endsWith(qsTrId("projects.offline_guard")), toast);
            harness.setOffline(false);
        }

        function test_actions_reach_the_dialogs_and_delete_needs_the_right() {
            const section = makeSection();
            const id = harness.projectId(0);
            verify(section.mayManage);
            section.chosen("share", id);
            section.chosen("edit", id);
            section.chosen("delete", id);
            mouseClick(findChild(section, "profileCreateProjectButton"));
            compare(window.asked, ["share " + id, "edit " + id, "delete " + id, "create "]);
            // Without the right the delete entry stays but does nothing, and asks no notice.
            window.asked = [];
            section.mayManage = false;
            section.chosen("delete", id);
            compare(window.asked, []);
            compare(harness.toasts, []);
        }

        function test_screenshots_data() {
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

        function test_screenshots(data) {
            AppColors.setDark(data.dark, false);
            I18n.setLocale(data.language);
            const section = makeSection();
            wait(300);
            let image = grabImage(window);
            verify(image.width > 0 && image.height > 0);
            image.save(screenshotDir + "/profile_projects_" + data.tag + ".png");
            harness.screens.filter = 2;
            // Past the filter bar's move.
            wait(300);
            image = grabImage(window);
            image.save(screenshotDir + "/profile_projects_empty_" + data.tag + ".png");
        }
    }
}
