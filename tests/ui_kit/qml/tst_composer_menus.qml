import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit

// The composers' menus as a user drives them: the attachment menu's entries (closing first,
// the project entry only where asked), and the mention menu's action, search, arrows, Enter
// and empty list; saved as composer_menus_<language>.png.
Item {
    id: window
    width: 760
    height: 240
    LayoutMirroring.enabled: I18n.rightToLeft
    LayoutMirroring.childrenInherit: true

    Component {
        id: attachmentComponent
        ComposerAttachmentMenu {
            property var calls: []
            x: 20
            y: 20
            onCloseRequested: calls = calls.concat(["close"])
            onImageChosen: calls = calls.concat(["image"])
            onFileChosen: calls = calls.concat(["file"])
            onProjectChosen: calls = calls.concat(["project"])
        }
    }

    Component {
        id: mentionComponent
        AiMentionMenu {
            property var actions: 0
            property var chosen: []
            property int closes: 0
            x: 260
            y: 20
            projects: [{
                    "id": "p1",
                    "title": I18n.language === "fa" ? "وب‌سایت" : "Website",
                    "icon": "code",
                    "color": "#2F80ED"
                }, {
                    "id": "p2",
                    "title": I18n.language === "fa" ? "اپ موبایل" : "Mobile app",
                    "icon": "",
                    "color": ""
                }, {
                    "id": "p3",
                    "title": "Web API",
                    "icon": "",
                    "color": "#27AE60"
                }]
            onProjectAction: actions += 1
            onProjectSelected: project => chosen = chosen.concat([project.id])
            onCloseRequested: closes += 1
        }
    }

    TestCase {
        name: "ComposerMenus"
        when: windowShown

        function cleanupTestCase() {
            I18n.setLocale("fa");
        }

        function test_attachment_menu_entries() {
            I18n.setLocale("en");
            const menu = createTemporaryObject(attachmentComponent, window);
            verify(!findChild(menu, "attachProjectEntry").parent.visible);
            mouseClick(findChild(menu, "attachImageEntry"));
            compare(menu.calls, ["close", "image"]);
            mouseClick(findChild(menu, "attachFileEntry"));
            compare(menu.calls, ["close", "image", "close", "file"]);
            menu.showProjectItem = true;
            const project = findChild(menu, "attachProjectEntry");
            tryVerify(() => project.parent.visible && project.opacity === 1);
            mouseClick(project);
            compare(menu.calls.slice(4), ["close", "project"]);
        }

        function test_mention_menu_flow() {
            I18n.setLocale("en");
            const menu = createTemporaryObject(mentionComponent, window);
            mouseClick(findChild(menu, "mentionProjectAction"));
            compare(menu.actions, 1);
            menu.mode = AiMentionMenuState.ProjectPicker;
            const field = findChild(menu, "mentionSearchField");
            tryVerify(() => field.focused, 1000, "the list with no query focuses its search");
            keyClick(Qt.Key_Up);
            compare(menu.menuState.highlightIndex, 2, "up from the first row goes to the last");
            keyClick(Qt.Key_Down);
            keyClick(Qt.Key_Down);
            keyClick(Qt.Key_Return);
            compare(menu.chosen, ["p2"]);
            keyClick(Qt.Key_W);
            keyClick(Qt.Key_E);
            keyClick(Qt.Key_B);
            tryCompare(menu.menuState, "searchText", "web");
            compare(menu.menuState.filteredProjects.length, 2);
            keyClick(Qt.Key_Z);
            tryVerify(() => findChild(menu, "mentionNoProjects").visible);
            keyClick(Qt.Key_Return);
            compare(menu.chosen, ["p2"], "Enter on an empty list does nothing");
            keyClick(Qt.Key_Escape);
            compare(menu.closes, 1);
        }

        function test_menus_screenshot_data() {
            return [{
                    "tag": "fa"
                }, {
                    "tag": "en"
                }];
        }

        function test_menus_screenshot(data) {
            I18n.setLocale(data.tag);
            const attachments = createTemporaryObject(attachmentComponent, window, {
                    "showProjectItem": true
                });
            const mention = createTemporaryObject(mentionComponent, window, {
                    "mode": AiMentionMenuState.ProjectPicker
                });
            const actions = createTemporaryObject(mentionComponent, window, {
                    "x": 520
                });
            wait(400);
            verify(attachments.opacity === 1 && mention.opacity === 1 && actions.opacity === 1);
            grabImage(window).save(screenshotDir + "/composer_menus_" + data.tag + ".png");
        }
    }
}
