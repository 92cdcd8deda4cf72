import QtQuick
import QtTest
import Vesk.Chat
import Vesk.Core
import Vesk.UiKit

// The screenshot folder is a context property, unknown to qmllint.
// qmllint disable unqualified

// The chat sidebar drawn from room records: rows with ticks, unread counts, project and own
// notes avatars; the compact tiles; the room menu per room kind. Screenshots of the expanded
// and collapsed sidebar and of a room menu in Persian and English go to
// <build>/screenshots/chat/sidebar_<tag>.png.
Item {
    id: window
    width: 520
    height: 640

    function person(id, name, online) {
        return {
            "id": id,
            "display_name": name,
            "online": online
        };
    }

    function rooms(persian) {
        const at = minute => new Date(Date.UTC(2025, 4, 3, 9, minute)).toISOString();
        return [{
                "id": "direct-reza",
                "type": "direct",
                "title": "",
                "peer": window.person("reza", persian ? "رضا کریمی" : "Reza Karimi", true),
                "last_seq": 12,
                "peer_last_read_seq": 12,
                "last_message_preview": persian ? "فایل را فرستادم" : "I sent the file",
                "last_message_sender": window.person("me", "Sara", false),
                "last_message_at": at(40),
                "membership": {
                    "unread_count": 0
                }
            }, {
                "id": "group-design",
                "type": "group",
                "title": persian ? "تیم طراحی" : "Design team",
                "last_seq": 150,
                "last_message_preview": persian ? "جلسه ساعت ده" : "Meeting at ten",
                "last_message_sender": window.person("maryam", "Maryam", false),
                "last_message_at": at(35),
                "membership": {
                    "unread_count": 4
                }
            }, {
                "id": "channel-news",
                "type": "channel",
                "title": persian ? "اطلاعیه‌ها" : "Announcements",
                "last_seq": 25,
                "last_message_preview": persian ? "نسخهٔ تازه منتشر شد" : "A new version is out",
                "last_message_at": at(20),
                "membership": {
                    "unread_count": 12
                }
            }, {
                "id": "project-site",
                "type": "group",
                "project_id": "website",
                "title": persian ? "وب‌سایت" : "Website",
                "last_seq": 30,
                "last_message_preview": persian ? "صفحهٔ اول آماده است" : "The home page is ready",
                "last_message_at": at(10)
            }, {
                "id": "self-notes",
                "type": "self",
                "title": "",
                "last_seq": 3,
                "last_message_preview": persian ? "فهرست خرید" : "Shopping list",
                "last_message_at": at(5)
            }, {
                "id": "pending-direct-nima",
                "type": "direct",
                "title": persian ? "نیما صادقی" : "Nima Sadeghi",
                "peer": window.person("nima", persian ? "نیما صادقی" : "Nima Sadeghi", false),
                "last_message_preview": "nima@example.com"
            }];
    }

    Component {
        id: sidebarComponent
        Rectangle {
            property alias sidebar: view
            property alias model: sidebarModel
            width: 360
            height: 600
            color: AppColors.surface
            ChatSidebarModel {
                id: sidebarModel
                currentUserId: "me"
                selectedRoomId: "group-design"
            }
            ChatSidebar {
                id: view
                anchors.fill: parent
                model: sidebarModel
                topInset: 12
            }
        }
    }

    TestCase {
        name: "ChatSidebarViews"
        when: windowShown

        function cleanupTestCase() {
            I18n.setLocale("fa");
        }

        function findNamed(item, name) {
            if (!item)
                return null;
            if (item.objectName === name)
                return item;
            const kids = item.children;
            for (let i = 0; i < kids.length; ++i) {
                const found = findNamed(kids[i], name);
                if (found)
                    return found;
            }
            if (item.contentItem && item.contentItem !== item)
                return findNamed(item.contentItem, name);
            return null;
        }

        function test_rows() {
            I18n.setLocale("en");
            const page = createTemporaryObject(sidebarComponent, window);
            page.model.setRoomsJson(window.rooms(false));
            compare(page.model.count, 6);
            // The own notes room goes by its own name; a person's room by the person.
            // Shown isolated, so that a name cannot reorder the row around it.
            compare(page.model.data(page.model.index(0, 0), ChatSidebarModel.TitleRole), "\u2068Reza Karimi\u2069");
            // Read by the peer: the seen tick; the group shows its unread count.
            compare(page.model.data(page.model.index(0, 0), ChatSidebarModel.TickRole), 2);
            compare(page.model.data(page.model.index(1, 0), ChatSidebarModel.UnreadRole), 4);
            verify(page.model.data(page.model.index(1, 0), ChatSidebarModel.SelectedRole));
            verify(page.model.data(page.model.index(3, 0), ChatSidebarModel.ProjectAvatarRole));
            compare(page.model.data(page.model.index(5, 0), ChatSidebarModel.TimeRole), "");
            // The all chip counts rooms with unread messages, not messages.
            compare(page.model.categoryBadges[0], 2);
            compare(page.model.categoryBadges[3], 1);
        }

        // A message or a read mark in one room moves or updates its row: the list is not
        // reset, so it neither jumps to its top nor stops where the user scrolled it.
        function test_a_new_message_keeps_the_scroll() {
            const page = createTemporaryObject(sidebarComponent, window);
            const many = () => {
                const list = [];
                for (let i = 0; i < 30; ++i)
                    list.push({
                            "id": "group-" + i,
                            "type": "group",
                            "title": "Group " + i,
                            "last_seq": 1,
                            "last_message_preview": "Hello " + i,
                            "membership": {
                                "unread_count": 0
                            }
                        });
                return list;
            };
            let rooms = many();
            page.model.setRoomsJson(rooms);
            const list = findNamed(page.sidebar, "chatRoomList");
            verify(list !== null);
            tryVerify(() => list.contentHeight > list.height * 2);
            list.contentY = list.originY + 400;
            const scrolled = list.contentY;
            const resets = Qt.createQmlObject("import QtTest; SignalSpy { signalName: \"modelReset\" }", page);
            resets.target = page.model;
            // A read receipt: the same rows, one count changed.
            rooms[20].membership.unread_count = 3;
            page.model.setRoomsJson(rooms);
            compare(page.model.data(page.model.index(20, 0), ChatSidebarModel.UnreadRole), 3);
            // A new message in a room far down brings it to the top.
            rooms = [rooms[25]].concat(rooms.slice(0, 25), rooms.slice(26));
            rooms[0].last_message_preview = "Newest";
            page.model.setRoomsJson(rooms);
            compare(page.model.data(page.model.index(0, 0), ChatSidebarModel.RoomIdRole), "group-25");
            compare(page.model.count, 30);
            // A room that goes and one that comes.
            rooms.splice(3, 1);
            rooms.splice(5, 0, {
                    "id": "group-new",
                    "type": "group",
                    "title": "New group",
                    "last_seq": 0
                });
            page.model.setRoomsJson(rooms);
            compare(page.model.data(page.model.index(5, 0), ChatSidebarModel.RoomIdRole), "group-new");
            for (let i = 0; i < rooms.length; ++i)
                compare(page.model.data(page.model.index(i, 0), ChatSidebarModel.RoomIdRole), rooms[i].id);
            compare(resets.count, 0);
            compare(list.contentY, scrolled);
        }

        // The chips' highlight appears at the selected chip, glides to another one and then
        // stands still; the room list fades in and rises when it lists other rooms, and not
        // when only a row's count changes.
        function test_highlight_glides_and_lists_arrive() {
            const page = createTemporaryObject(sidebarComponent, window);
            let rooms = window.rooms(false);
            page.model.setRoomsJson(rooms);
            waitForRendering(page);
            const highlight = findNamed(page.sidebar, "chatFilterHighlight");
            const first = findNamed(page.sidebar, "chatFilter_0");
            const fourth = findNamed(page.sidebar, "chatFilter_3");
            verify(highlight !== null && first !== null && fourth !== null);
            verify(highlight.visible);
            compare(highlight.y, first.y);
            compare(highlight.height, first.height);
            page.model.category = 3;
            wait(60);
            verify(highlight.y > first.y && highlight.y < fourth.y, "between the chips: " + highlight.y);
            tryCompare(highlight, "y", fourth.y, 1000);
            const list = findNamed(page.sidebar, "chatRoomList");
            verify(list !== null);
            tryVerify(() => list.opacity === 1, 1000);
            const key = page.model.listKey;
            verify(key.startsWith("all:direct-reza,group-design"), key);
            rooms[1].membership.unread_count = 9;
            page.model.setRoomsJson(rooms);
            compare(page.model.listKey, key);
            compare(list.opacity, 1);
            rooms = [rooms[2], rooms[0], rooms[1]].concat(rooms.slice(3));
            page.model.setRoomsJson(rooms);
            verify(page.model.listKey !== key);
            verify(list.opacity < 1, "the list fades in again");
            tryCompare(list, "opacity", 1, 1000);
            compare(list.transform[0].y, 0);
        }

        function test_menu_entries() {
            const page = createTemporaryObject(sidebarComponent, window);
            page.model.setRoomsJson(window.rooms(false));
            const actions = id => page.model.menuEntries(id).map(entry => entry.action);
            compare(actions("project-site"), ["leave"]);
            compare(actions("group-design"), ["roomInfo", "leave"]);
            compare(actions("channel-news"), ["roomInfo", "leave"]);
            compare(actions("direct-reza"), ["delete"]);
            compare(actions("self-notes"), ["delete"]);
            compare(page.model.menuHeight("channel-news"), 92);
            compare(page.model.menuHeight("direct-reza"), 52);
            // A right click asks twice: one menu.
            verify(page.model.mayOpenMenu());
            verify(!page.model.mayOpenMenu());
            wait(260);
            verify(page.model.mayOpenMenu());
        }

        function test_screenshots_data() {
            return [{
                    "tag": "fa",
                    "persian": true,
                    "dark": false
                }, {
                    "tag": "en",
                    "persian": false,
                    "dark": false
                }, {
                    "tag": "fa_dark",
                    "persian": true,
                    "dark": true
                }, {
                    "tag": "en_dark",
                    "persian": false,
                    "dark": true
                }];
        }

        function test_screenshots(data) {
            I18n.setLocale(data.persian ? "fa" : "en");
            AppColors.setDark(data.dark, false);
            const page = createTemporaryObject(sidebarComponent, window);
            page.model.setRoomsJson(window.rooms(data.persian));
            waitForRendering(page);
            wait(300);
            grabImage(page).save(screenshotDir + "/sidebar_expanded_" + data.tag + ".png");
            page.model.toggleCollapsed();
            verify(page.model.collapsed);
            const panel = findNamed(page, "chatRoomPanel");
            verify(panel !== null);
            // The panel narrows in its own time (slower under the sanitizers).
            tryCompare(panel, "width", 64, 5000);
            waitForRendering(page);
            grabImage(page).save(screenshotDir + "/sidebar_collapsed_" + data.tag + ".png");
            AppColors.setDark(false, false);
        }
    }
}
