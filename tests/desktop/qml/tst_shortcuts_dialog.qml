import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit
import Vesk.Desktop

// The harness's context property (screenshotDir) is unknown to qmllint.
// qmllint disable unqualified

// The keyboard shortcuts dialog: one copy however often it is asked for, its categories and
// scroll hints, and its screenshots in light and dark, Persian and English, to
// <build>/screenshots/desktop/shortcuts_dialog_<theme>_<language>.png.
Item {
    id: window
    width: 900
    height: 700
    LayoutMirroring.enabled: I18n.rightToLeft
    LayoutMirroring.childrenInherit: true

    Component {
        id: dialogComponent
        AppShortcutsDialog {
        }
    }

    TestCase {
        name: "ShortcutsDialog"
        when: windowShown

        function open() {
            const dialog = AppDialogs.showUniqueDialog(dialogComponent, window, "app_shortcuts", true);
            verify(dialog !== null);
            tryCompare(dialog, "opened", true);
            return dialog;
        }

        function child(item, name) {
            if (item.objectName === name)
                return item;
            for (let i = 0; i < item.children.length; ++i) {
                const found = child(item.children[i], name);
                if (found)
                    return found;
            }
            return null;
        }

        function cleanup() {
            const dialog = AppDialogs.dialogFor("app_shortcuts") as AppShortcutsDialog;
            if (dialog) {
                dialog.close();
                tryVerify(() => !AppDialogs.isOpen("app_shortcuts"));
            }
        }

        function cleanupTestCase() {
            AppColors.setDark(false, false);
            I18n.setLocale("fa");
        }

        function test_oneCopyAndItsCategories() {
            const dialog = open();
            // Asked again (the tray, the app menu, Ctrl+/): no second copy.
            compare(AppDialogs.showUniqueDialog(dialogComponent, window, "app_shortcuts", true), null);
            const list = child(dialog.contentItem, "shortcutList");
            compare(list.count, 32);
            // Everything does not fit: more below, nothing above.
            const down = child(dialog.contentItem, "scrollDownButton");
            const up = child(dialog.contentItem, "scrollUpButton");
            tryVerify(() => down.parent.enabled && down.parent.opacity === 1);
            verify(!up.parent.enabled);
            mouseClick(down);
            tryVerify(() => up.parent.enabled);
            mouseClick(child(dialog.contentItem, "category_projects"));
            tryCompare(list, "count", 2);
            tryVerify(() => !down.parent.enabled && !up.parent.enabled);
            mouseClick(child(dialog.contentItem, "category_ai"));
            tryCompare(list, "count", 7);
        }

        function test_screenshots_data() {
            const rows = [];
            for (const theme of ["light", "dark"])
                for (const language of ["fa", "en"])
                    rows.push({
                            "tag": theme + "_" + language,
                            "dark": theme === "dark",
                            "language": language
                        });
            return rows;
        }

        function test_screenshots(data) {
            AppColors.setDark(data.dark, false);
            I18n.setLocale(data.language);
            const dialog = open();
            // Past the entrance.
            wait(250);
            const card = dialog.background.parent;
            waitForRendering(card);
            const image = grabImage(card);
            verify(image.width > 0 && image.height > 0);
            image.save(screenshotDir + "/shortcuts_dialog_" + data.tag + ".png");
        }
    }
}
