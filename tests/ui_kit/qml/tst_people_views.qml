import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit
import Vesk.Workspaces

// The member search field against the stand-in backend on loopback (typing, the pause before
// a search, picking by name, handle and phone, the people left out, the keys), its person row
// and the member role dropdown.
Item {
    id: window
    width: 640
    height: 480

    Component {
        id: pickerHost
        Item {
            id: host
            property alias picker: picker
            property alias text: controller
            property var picked: []
            property var changes: []
            property var submits: []
            property var excluded: []
            width: 640
            height: 480
            AppTextController {
                id: controller
            }
            UserMentionPicker {
                id: picker
                x: 40
                y: 40
                width: 360
                controller: controller
                directory: peopleDirectory // qmllint disable unqualified
                excludedIdentifiers: host.excluded
                motionEnabled: false
                hint: qsTrId("common.search")
                selectedAction: function (person) {
                    host.picked.push(person.id);
                }
                changedAction: function (text) {
                    host.changes.push(text);
                }
                submittedAction: function (text) {
                    host.submits.push(text);
                }
            }
        }
    }

    Component {
        id: rowComponent
        AppUserListRow {
            property int taps: 0
            width: 300
            user: UserRows.person({
                    "id": "u1",
                    "display_name": "Reza Karimi",
                    "username_handle": "reza",
                    "phone": "09121111111"
                })
            tapAction: function () {
                ++taps;
            }
        }
    }

    Component {
        id: roleHost
        Item {
            property alias dropdown: dropdown
            property var chosen: []
            width: 640
            height: 480
            WorkspaceRoleDropdown {
                id: dropdown
                x: 200
                y: 40
                height: 32
                value: WorkspaceRoleChoices.Member
                changedAction: function (role) {
                    parent.chosen.push(role);
                }
            }
        }
    }

    TestCase {
        name: "PeopleViews"
        when: windowShown

        readonly property string rezaId: "a1b2c3d4-0000-4000-8000-000000000001"
        readonly property string omidId: "a1b2c3d4-0000-4000-8000-000000000003"
        readonly property string maryamId: "a1b2c3d4-0000-4000-8000-000000000002"

        function init() {
            standIn.reset(); // qmllint disable unqualified
            I18n.setLocale("en");
        }

        function cleanupTestCase() {
            I18n.setLocale("fa");
        }

        function openPicker(properties) {
            const host = createTemporaryObject(pickerHost, window, properties);
            mouseClick(findChild(host.picker, "editor"));
            tryVerify(() => host.picker.search.focused);
            return host;
        }

        function typeText(text) {
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i]);
        }

        function rowsOf(host) {
            return findChild(host.picker, "rows");
        }

        function test_picks_by_name_handle_and_phone_data() {
            return [{
                    "tag": "name, clicked",
                    "typed": "Maryam",
                    "click": true,
                    "written": "Maryam Sadeghi",
                    "id": maryamId
                }, {
                    "tag": "handle, Enter",
                    "typed": "@omi",
                    "click": false,
                    "written": "@omid",
                    "id": omidId
                }, {
                    "tag": "phone, Enter",
                    "typed": "0912111",
                    "click": false,
                    "written": "رضا کریمی",
                    "id": rezaId
                }];
        }

        function test_picks_by_name_handle_and_phone(data) {
            const host = openPicker();
            typeText(data.typed);
            // One request, after the last keystroke, for the whole text.
            compare(standIn.count("users/"), 0); // qmllint disable unqualified
            tryVerify(() => host.picker.listOpen && host.picker.search.content === MemberSearchState.Rows && host.picker.search.resultCount === 1, 3000);
            compare(standIn.count("users/"), 1); // qmllint disable unqualified
            compare(standIn.lastQuery("users/"), "q=" + encodeURIComponent(data.typed)); // qmllint disable unqualified
            const list = findChild(host.picker, "list");
            tryVerify(() => list.opened);
            if (data.click) {
                const row = findChild(rowsOf(host), "row0");
                verify(row !== null);
                mouseClick(row);
            } else {
                keyClick(Qt.Key_Return);
            }
            compare(host.picked, [data.id]);
            compare(host.text.text, data.written);
            compare(host.changes[host.changes.length - 1], data.written);
            // Enter that picks is not a submit; writing the pick starts no search.
            compare(host.submits, []);
            tryVerify(() => !list.visible);
            verify(findChild(host.picker, "editor").activeFocus);
            wait(400);
            compare(standIn.count("users/"), 1); // qmllint disable unqualified
        }

        function test_typing_waits_for_a_pause() {
            const host = openPicker();
            typeText("rez");
            wait(150);
            typeText("v");
            wait(150);
            compare(standIn.count("users/"), 0); // qmllint disable unqualified
            tryVerify(() => standIn.count("users/") === 1, 1000); // qmllint disable unqualified
            compare(standIn.lastQuery("users/"), "q=rezv"); // qmllint disable unqualified
            tryVerify(() => host.picker.search.resultCount === 1);
            // One character left closes the list at once.
            keyClick(Qt.Key_Backspace);
            keyClick(Qt.Key_Backspace);
            keyClick(Qt.Key_Backspace);
            compare(host.picker.search.resultCount, 0);
            verify(!host.picker.search.listShown);
            wait(400);
            compare(standIn.count("users/"), 1); // qmllint disable unqualified
        }

        function test_people_the_caller_has_are_left_out() {
            const host = openPicker({
                    "excluded": ["@REZA", "09125555555"]
                });
            typeText("rez");
            tryVerify(() => host.picker.search.resultCount === 1 && !host.picker.search.loading);
            compare(host.picker.search.resultAt(0).handle, "@rezvan");
            // Someone whose number is stored as +98…, all left out: an answer with nobody to
            // offer closes the list.
            keyClick(Qt.Key_A, Qt.ControlModifier);
            typeText("nima");
            tryVerify(() => host.picker.search.content === MemberSearchState.NoPeople && !host.picker.search.loading);
            tryVerify(() => !host.picker.listOpen);
            // Left out after the answer came: the shown people follow, and the open list says so.
            keyClick(Qt.Key_A, Qt.ControlModifier);
            typeText("rez");
            tryVerify(() => host.picker.search.resultCount === 1 && !host.picker.search.loading);
            host.excluded = ["@REZA", "rezvan"];
            compare(host.picker.search.resultCount, 0);
            const empty = findChild(host.picker, "noPeople");
            tryVerify(() => empty.visible);
            compare(empty.text, "No users found");
        }

        function test_arrows_wrap_escape_closes_and_enter_submits() {
            const host = openPicker();
            typeText("rez");
            tryVerify(() => host.picker.search.resultCount === 2 && host.picker.listOpen);
            keyClick(Qt.Key_Up);
            compare(host.picker.search.highlightedIndex, 1);
            const rows = rowsOf(host);
            verify(findChild(rows, "row1").highlighted);
            keyClick(Qt.Key_Down);
            compare(host.picker.search.highlightedIndex, 0);
            keyClick(Qt.Key_Escape);
            tryVerify(() => !host.picker.listOpen);
            keyClick(Qt.Key_Return);
            compare(host.submits, ["rez"]);
            compare(host.picked, []);
        }

        // A press and its release are one tap.
        function test_person_row_runs_its_action_once_per_tap() {
            const row = createTemporaryObject(rowComponent, window);
            mouseClick(row);
            compare(row.taps, 1);
            compare(findChild(row, "name").text, "Reza Karimi");
            compare(findChild(row, "firstDetail").text, "\u200E@reza");
            verify(findChild(row, "separator").visible);
        }

        function test_role_dropdown_data() {
            return [{
                    "tag": "ltr",
                    "rtl": false
                }, {
                    "tag": "rtl",
                    "rtl": true
                }];
        }

        function test_role_dropdown(data) {
            const host = createTemporaryObject(roleHost, window);
            host.LayoutMirroring.enabled = data.rtl;
            host.LayoutMirroring.childrenInherit = true;
            const dropdown = host.dropdown;
            compare(findChild(dropdown, "label").text, "Member");
            mouseClick(dropdown);
            const menu = findChild(dropdown, "menu");
            tryVerify(() => menu.opened);
            // The panel hangs from the trigger's start corner.
            const panel = menu.contentItem.mapToItem(host, 0, 0);
            if (data.rtl)
                fuzzyCompare(panel.x + menu.width, dropdown.x + dropdown.width, 1);
            else
                fuzzyCompare(panel.x, dropdown.x, 1);
            verify(findChild(menu.contentItem, "role1").selected);
            const guest = findChild(menu.contentItem, "role2");
            tryVerify(() => guest.opacity === 1);
            mouseClick(guest);
            compare(host.chosen, [WorkspaceRoleChoices.Guest]);
            tryVerify(() => !menu.visible);
            // Compact up to 26 px.
            dropdown.height = 26;
            compare(findChild(dropdown, "label").fontSize, 10);
            dropdown.height = 26.5;
            compare(findChild(dropdown, "label").fontSize, 12);
        }
    }
}
