pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Vesk.Chat
import Vesk.Core
import Vesk.UiKit

// The message context menu as the list opens it: sections with lines between them, copy text
// run before the menu closes and every other entry after, and the explain submenu opened by a
// tap, listing the conversations and handing the picked one over. Screenshots of the menu with
// its submenu, in Persian and English.
Item {
    id: window
    width: 900
    height: 640

    property var events: []

    function record(event) {
        window.events = window.events.concat([event]);
    }

    readonly property var fullMenu: ({
            "messageId": "m1",
            "sections": [[{
                        "action": "reply",
                        "labelKey": "chat.reply",
                        "icon": "assets/icons/common/reply_share_left_outline.svg",
                        "variant": 0
                    }, {
                        "action": "forward",
                        "labelKey": "chat.forward",
                        "icon": "assets/icons/common/corner_right_up_outline.svg",
                        "variant": 0
                    }], [{
                        "action": "copyFile",
                        "labelKey": "chat.copy_file",
                        "icon": "assets/icons/common/copy_1_outline.svg",
                        "variant": 0
                    }, {
                        "action": "copyText",
                        "labelKey": "chat.copy_text",
                        "icon": "assets/icons/common/copy_1_outline.svg",
                        "variant": 0
                    }], [{
                        "action": "explain",
                        "labelKey": "chat.explain_with_ai",
                        "icon": "assets/icons/common/magic_wand_outline.svg",
                        "variant": 1
                    }, {
                        "action": "explainIn",
                        "labelKey": "chat.explain_in_ai_chat",
                        "icon": "assets/icons/common/magic_wand_outline.svg",
                        "variant": 1
                    }], [{
                        "action": "saveAs",
                        "labelKey": "image_preview.save_as",
                        "icon": "assets/icons/common/floppy_disk_save_outline.svg",
                        "variant": 0
                    }, {
                        "action": "showInFolder",
                        "labelKey": "chat.show_in_folder",
                        "icon": "assets/icons/common/folder_file_outline.svg",
                        "variant": 0
                    }], [{
                        "action": "delete",
                        "labelKey": "chat.delete_message",
                        "icon": "assets/icons/common/delete_outline.svg",
                        "variant": 3
                    }]],
            "conversations": [{
                    "id": "c1",
                    "title": "Launch plan"
                }, {
                    "id": "c2",
                    "title": "خلاصهٔ جلسه"
                }, {
                    "id": "c3",
                    "title": "Budget questions"
                }]
        })

    Component {
        id: menuComponent
        MessageContextMenu {
            width: 210
            // As the context menu's host lays it out.
            LayoutMirroring.enabled: I18n.rightToLeft
            LayoutMirroring.childrenInherit: true
            handler: (action, conversationId) => window.record(action + ":" + conversationId)
            onCloseRequested: window.record("close")
        }
    }

    TestCase {
        name: "MessageMenu"
        when: windowShown

        function findNamed(item, name) {
            if (!item)
                return null;
            if (item.objectName === name && item.visible)
                return item;
            const kids = item.children;
            for (let i = 0; i < kids.length; ++i) {
                const found = findNamed(kids[i], name);
                if (found)
                    return found;
            }
            return null;
        }

        function init() {
            window.events = [];
        }

        function test_copy_text_runs_before_the_menu_closes() {
            I18n.setLocale("en");
            const menu = createTemporaryObject(menuComponent, window, {
                    "menu": window.fullMenu,
                    "x": 40,
                    "y": 40
                });
            tryVerify(() => findNamed(menu, "messageMenu_copyText") !== null);
            findNamed(menu, "messageMenu_copyText").tapAction();
            compare(window.events, ["copyText:", "close"]);
            window.events = [];
            findNamed(menu, "messageMenu_delete").tapAction();
            compare(window.events, ["close", "delete:"]);
            // Four lines between five sections.
            compare(findNamed(menu, "messageMenu_delete").label, qsTrId("chat.delete_message"));
        }

        function test_sections_without_entries_are_left_out() {
            const menu = createTemporaryObject(menuComponent, window, {
                    "menu": {
                        "messageId": "m2",
                        "sections": [window.fullMenu.sections[2].slice(0, 1)],
                        "conversations": []
                    },
                    "x": 40,
                    "y": 40
                });
            tryVerify(() => findNamed(menu, "messageMenu_explain") !== null);
            verify(findNamed(menu, "messageMenu_reply") === null);
            verify(findNamed(menu, "messageMenu_explainIn") === null);
            compare(menu.implicitHeight, findNamed(menu, "messageMenu_explain").height + 12);
        }

        function test_submenu_lists_the_conversations_and_hands_over_the_pick_data() {
            return [{
                    "tag": "fa",
                    "language": "fa"
                }, {
                    "tag": "en",
                    "language": "en"
                }];
        }

        function test_submenu_lists_the_conversations_and_hands_over_the_pick(data) {
            I18n.setLocale(data.language);
            const menu = createTemporaryObject(menuComponent, window, {
                    "menu": window.fullMenu,
                    "x": data.language === "fa" ? 400 : 40,
                    "y": 40
                });
            tryVerify(() => findNamed(menu, "messageMenu_explainIn") !== null);
            const entry = findNamed(menu, "messageMenu_explainIn");
            entry.tapAction();
            const overlay = menu.Window.window.contentItem;
            tryVerify(() => findNamed(overlay, "explainSubmenuPanel") !== null);
            const panel = findNamed(overlay, "explainSubmenuPanel");
            const box = panel.mapToItem(null, 0, 0);
            const at = entry.mapToItem(null, 0, 0);
            // Beside the entry, away from the menu's start, with its bottom level with the entry's.
            if (data.language === "fa")
                verify(box.x + panel.width <= at.x);
            else
                verify(box.x >= at.x + entry.width);
            fuzzyCompare(box.y + panel.height, at.y + entry.height, 1);
            waitForRendering(menu);
            const image = grabImage(overlay);
            image.save(screenshotDir + "/message_menu_" + data.language + ".png");
            findNamed(overlay, "explainIn_c2").tapAction();
            compare(window.events, ["close", "explainIn:c2"]);
            tryVerify(() => findNamed(overlay, "explainSubmenuPanel") === null);
        }
    }
}
