import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit
import Vesk.Projects

// The harness's context properties (harness, screenshotDir) are unknown to qmllint.
// qmllint disable unqualified

// Renders the projects page as a grid and as a list, in light and dark, Persian and English,
// to <build>/screenshots/projects.
Rectangle {
    id: window
    width: 1100
    height: 720
    color: AppColors.card
    LayoutMirroring.enabled: I18n.rightToLeft
    LayoutMirroring.childrenInherit: true

    Component {
        id: pageComponent
        ProjectsPage {
            anchors.fill: parent
            screens: harness.screens
            motionEnabled: false
        }
    }

    TestCase {
        name: "Screenshots"
        when: windowShown

        function cleanupTestCase() {
            AppColors.setDark(false, false);
            I18n.setLocale("fa");
        }

        function test_page_data() {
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

        function test_page(data) {
            AppColors.setDark(data.dark, false);
            I18n.setLocale(data.language);
            const page = createTemporaryObject(pageComponent, window);
            tryVerify(() => harness.projectCount > 0 && !page.pageModel.loading, 10000);
            for (const mode of ["grid", "list"]) {
                page.pageModel.viewMode = mode === "grid" ? ProjectsPageModel.Grid : ProjectsPageModel.List;
                wait(400);
                const image = grabImage(window);
                verify(image.width > 0 && image.height > 0);
                image.save(screenshotDir + "/page_" + mode + "_" + data.tag + ".png");
            }
            page.pageModel.viewMode = ProjectsPageModel.Grid;
        }
    }
}
