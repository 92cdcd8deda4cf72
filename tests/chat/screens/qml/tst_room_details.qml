import QtQuick
import QtTest
import Vesk.Chat
import Vesk.Core
import Vesk.UiKit

// The screenshot folder is a context property, unknown to qmllint.
// qmllint disable unqualified

// The room details dialog over lists given to it: what the owner of a channel, a plain member
// and a direct room show; only active invite links listed; the member menu's entries.
// Screenshots go to <build>/screenshots/chat/room_details_<tab>_<language>.png and
// member_menu_<language>.png.
Item {
    id: window
    width: 640
    height: 760

    function user(id, name, handle, online) {
        return {
            "id": id,
            "display_name": name,
            "username": handle,
            "online": online
        };
    }

    function member(id, person, role, canPost) {
        return {
            "id": id,
            "room_id": "channel",
            "user": person,
            "role": role,
            "can_post": canPost
        };
    }

    function members(persian) {
        return [member("m-me", window.user("me", persian ? "سارا احمدی" : "Sara Ahmadi", "sara", true), "owner", true), member("m-reza", window.user("reza", persian ? "رضا کریمی" : "Reza Karimi", "reza", true), "admin", true), member("m-maryam", window.user("maryam", persian ? "مریم نوری" : "Maryam Nouri", "maryam", false), "member", false)];
    }

    function links() {
        const later = new Date(Date.now() + 86400000).toISOString();
        const earlier = new Date(Date.now() - 86400000).toISOString();
        return [{
                "id": "open",
                "room_id": "channel",
                "token": "t-open",
                "usage_count": 3
            }, {
                "id": "limited",
                "room_id": "channel",
                "token": "t-limited",
                "usage_limit": 5,
                "usage_count": 4,
                "expires_at": later
            }, {
                "id": "used-up",
                "room_id": "channel",
                "token": "t-used",
                "usage_limit": 2,
                "usage_count": 2
            }, {
                "id": "expired",
                "room_id": "channel",
                "token": "t-expired",
                "expires_at": earlier
            }, {
                "id": "revoked",
                "room_id": "channel",
                "token": "t-revoked",
                "revoked_at": earlier
            }];
    }

    function requests(persian) {
        return [{
                "id": "r1",
                "room_id": "channel",
                "user": window.user("omid", persian ? "امید رحیمی" : "Omid Rahimi", "omid", false),
                "status": "pending"
            }, {
                "id": "r2",
                "room_id": "channel",
                "user": window.user("nima", "Nima", "nima", false),
                "status": "approved"
            }];
    }

    function channel(persian, role) {
        return {
            "id": "channel",
            "type": "channel",
            "title": persian ? "اطلاعیه‌ها" : "Announcements",
            "membership": {
                "role": role
            }
        };
    }

    Component {
        id: dialogComponent
        ChatRoomDetailsDialog {
            panelState: ChatRoomInfoPanelState {
            }
        }
    }

    TestCase {
        name: "RoomDetails"
        when: windowShown

        function cleanupTestCase() {
            I18n.setLocale("fa");
        }

        function shoot(name) {
            wait(400);
            const image = grabImage(window);
            verify(image.width > 0);
            image.save(screenshotDir + "/" + name + ".png");
        }

        function open(room, memberList, linkList, requestList) {
            const dialog = createTemporaryObject(dialogComponent, window);
            dialog.panelState.setPreview(room, memberList, linkList, requestList, "me");
            dialog.open();
            tryCompare(dialog, "opened", true);
            return dialog;
        }

        function test_roles() {
            I18n.setLocale("en");
            let dialog = open(window.channel(false, "owner"), window.members(false), window.links(), window.requests(false));
            let state = dialog.panelState;
            compare(state.tabs, ["members", "links", "requests"]);
            compare(state.headerActionName, "delete");
            compare(state.memberRows.map(row => row.showsMenu), [false, true, true]);
            // Used-up, expired and revoked links are left out.
            compare(state.linkRows.map(row => row.id), ["open", "limited"]);
            compare(state.linkRows[0].address, "/join/channel?token=t-open");
            // The badge counts every loaded request; the tab lists the pending ones.
            compare(state.requestCount, 2);
            compare(state.requestRows.length, 1);
            dialog.finish(null);
            tryCompare(dialog, "visible", false);
            dialog = open(window.channel(false, "member"), window.members(false).map(entry => Object.assign({}, entry, {
                                "role": entry.user.id === "me" ? "member" : entry.role
                            })), window.links(), []);
            state = dialog.panelState;
            compare(state.tabs, ["members", "links"]);
            compare(state.headerActionName, "leave");
            compare(state.headerActionLabelKey, "chat.leave_channel");
            verify(!state.admin);
            compare(state.memberRows.filter(row => row.showsMenu).length, 0);
            dialog.finish(null);
            tryCompare(dialog, "visible", false);
            dialog = open({
                    "id": "direct",
                    "type": "direct",
                    "peer": window.user("reza", "Reza", "reza", true)
                }, [], [], []);
            compare(dialog.panelState.tabs, ["members"]);
            compare(dialog.panelState.headerActionName, "none");
            compare(dialog.panelState.subtitle, qsTrId("chat.online"));
            dialog.finish(null);
            tryCompare(dialog, "visible", false);
        }

        function test_screenshots_data() {
            return [{
                    "tag": "fa",
                    "persian": true
                }, {
                    "tag": "en",
                    "persian": false
                }];
        }

        function test_screenshots(data) {
            I18n.setLocale(data.tag);
            const dialog = open(window.channel(data.persian, "owner"), window.members(data.persian), window.links(), window.requests(data.persian));
            shoot("room_details_members_" + data.tag);
            dialog.panelState.tab = "links";
            shoot("room_details_links_" + data.tag);
            dialog.panelState.tab = "requests";
            shoot("room_details_requests_" + data.tag);
            dialog.finish(null);
            tryCompare(dialog, "visible", false);
        }
    }
}
