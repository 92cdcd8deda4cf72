import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit
import Vesk.Tasks

// The harness's context properties (harness, screenshotDir) are unknown to qmllint.
// qmllint disable unqualified

// Renders the board of the website project wide and narrow, a list's open menu and the list
// dialog, in light and dark, Persian and English, to <build>/screenshots/tasks.
Rectangle {
    id: window
    width: 1100
    height: 720
    color: AppColors.surface
    LayoutMirroring.enabled: I18n.rightToLeft
    LayoutMirroring.childrenInherit: true

    TaskBoardScreen {
        id: screen
        anchors.fill: parent
        board: harness.board
        projectId: harness.websiteProjectId
        windowWidth: window.width
    }

    TestCase {
        name: "Screenshots"
        when: windowShown

        function initTestCase() {
            harness.addCards(4);
            harness.board.retry();
            tryVerify(() => harness.board.hasColumns && !harness.board.isLoading, 10000);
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

        function test_board_data() {
            return rows();
        }

        function test_board(data) {
            AppColors.setDark(data.dark, false);
            I18n.setLocale(data.language);
            window.width = 1100;
            shoot("board_wide", data.tag);
            window.width = 560;
            wait(100);
            compare(harness.board.insets(window.width, window.height).bottom, 96);
            shoot("board_narrow", data.tag);
            window.width = 1100;
        }

        function test_list_menu_data() {
            return rows();
        }

        // The open menu of the first list, its entries come in.
        function test_list_menu(data) {
            AppColors.setDark(data.dark, false);
            I18n.setLocale(data.language);
            const row = findChild(screen, "boardRow");
            row.positionViewAtBeginning();
            wait(50);
            const first = row.itemAtIndex(0);
            mouseClick(findChild(first, "columnMenuButton"));
            const menu = findChild(first, "columnMenu");
            tryCompare(menu, "opened", true);
            shoot("list_menu", data.tag);
            menu.close();
            tryVerify(() => !menu.visible);
        }

        function test_list_dialog_data() {
            return rows();
        }

        function test_list_dialog(data) {
            AppColors.setDark(data.dark, false);
            I18n.setLocale(data.language);
            screen.openColumnDialog({});
            tryVerify(() => AppDialogs.isOpen("create_or_edit_column"));
            const dialog = AppDialogs.dialogFor("create_or_edit_column");
            tryCompare(dialog, "opened", true);
            findChild(dialog.contentItem, "columnNameField").edited(data.language === "fa" ? "در حال بررسی" : "In review");
            shoot("list_dialog", data.tag);
            findChild(dialog.contentItem, "columnNameField").edited("");
            dialog.finish(false);
            tryVerify(() => !AppDialogs.isOpen("create_or_edit_column"));
        }
    }
}
