import QtQuick
import QtTest
import Vesk.Chat
import Vesk.Core
import Vesk.UiKit

// The member action menu: its entries follow the member's role and posting right, a chosen
// entry closes the menu and runs its action, and the popup opens upward only near the bottom
// with room above; the open menu's screenshots go to <build>/screenshots/chat.

// The screenshot folder is a context property, unknown to qmllint.
// qmllint disable unqualified
Item {
    id: window
    width: 400
    height: 600

    property string ran: ""

    // The screenshots' backdrop.
    Rectangle {
        anchors.fill: parent
        color: AppColors.card
    }

    Component {
        id: menuComponent
        ChatMemberActionMenu {
            toggleRoleAction: () => window.ran = "role"
            togglePostingAction: () => window.ran = "posting"
            removeAction: () => window.ran = "remove"
        }
    }

    TestCase {
        name: "MemberMenu"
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

        function test_entries_data() {
            return [{
                    "tag": "admin who may post",
                    "isAdmin": true,
                    "canPost": true,
                    "role": "chat.make_member",
                    "posting": "chat.restrict_posting"
                }, {
                    "tag": "member who may not post",
                    "isAdmin": false,
                    "canPost": false,
                    "role": "chat.make_admin",
                    "posting": "chat.allow_posting"
                }];
        }

        function test_entries(data) {
            I18n.setLocale("en");
            window.ran = "";
            const menu = createTemporaryObject(menuComponent, window, {
                    "isAdmin": data.isAdmin,
                    "canPost": data.canPost,
                    "x": 300,
                    "y": 150
                });
            mouseClick(menu);
            tryCompare(menu, "open", true);
            const overlay = menu.Window.window.contentItem;
            tryVerify(() => findNamed(overlay, "memberMenu_role") !== null);
            compare(findNamed(overlay, "memberMenu_role").label, qsTrId(data.role));
            compare(findNamed(overlay, "memberMenu_posting").label, qsTrId(data.posting));
            verify(!menu.opensUpward);
            findNamed(overlay, "memberMenu_posting").tapAction();
            compare(window.ran, "posting");
            tryCompare(menu, "open", false);
        }

        function test_opens_upward_near_the_bottom() {
            const low = createTemporaryObject(menuComponent, window, {
                    "isAdmin": false,
                    "canPost": true,
                    "x": 300,
                    "y": 560
                });
            low.toggle();
            verify(low.opensUpward);
            low.toggle();
            const high = createTemporaryObject(menuComponent, window, {
                    "isAdmin": false,
                    "canPost": true,
                    "x": 300,
                    "y": 150
                });
            high.toggle();
            verify(!high.opensUpward);
            high.toggle();
        }

        // A tap on the button of the open menu closes it, and it stays closed; a tap outside
        // closes it too, without running an entry.
        function test_button_tap_closes_the_open_menu() {
            window.ran = "";
            const menu = createTemporaryObject(menuComponent, window, {
                    "isAdmin": false,
                    "canPost": true,
                    "x": 300,
                    "y": 150
                });
            mouseClick(menu);
            tryCompare(menu, "open", true);
            const overlay = menu.Window.window.contentItem;
            tryVerify(() => findNamed(overlay, "memberMenu_role") !== null);
            wait(200);
            mouseClick(menu);
            tryCompare(menu, "open", false);
            wait(300);
            verify(!menu.open);
            tryVerify(() => findNamed(overlay, "memberMenu_role") === null);
            mouseClick(menu);
            tryCompare(menu, "open", true);
            wait(200);
            mouseClick(window, 20, 580);
            tryCompare(menu, "open", false);
            compare(window.ran, "");
        }

        function test_screenshots_data() {
            return [{
                    "tag": "fa_light",
                    "language": "fa",
                    "dark": false
                }, {
                    "tag": "en_light",
                    "language": "en",
                    "dark": false
                }, {
                    "tag": "fa_dark",
                    "language": "fa",
                    "dark": true
                }, {
                    "tag": "en_dark",
                    "language": "en",
                    "dark": true
                }];
        }

        // The open menu of a member who may post, saved as
        // <build>/screenshots/chat/member_menu_<tag>.png.
        function test_screenshots(data) {
            I18n.setLocale(data.language);
            AppColors.setDark(data.dark, false);
            const menu = createTemporaryObject(menuComponent, window, {
                    "isAdmin": false,
                    "canPost": true,
                    "x": data.language === "fa" ? 40 : 300,
                    "y": 150
                });
            mouseClick(menu);
            tryCompare(menu, "open", true);
            wait(300);
            waitForRendering(window);
            grabImage(window).save(screenshotDir + "/member_menu_" + data.tag + ".png");
            menu.toggle();
            tryCompare(menu, "open", false);
            AppColors.setDark(false, false);
            I18n.setLocale("fa");
        }
    }
}
