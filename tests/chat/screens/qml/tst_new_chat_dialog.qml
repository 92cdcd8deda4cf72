import QtQuick
import QtTest
import Vesk.Chat
import Vesk.Core
import Vesk.UiKit

// The screenshot folder is a context property, unknown to qmllint.
// qmllint disable unqualified

// The new-chat dialog over colleagues given to it: the first step with the group and channel
// entries, the second step of a chosen colleague, and the group form with chosen members.
// Screenshots go to <build>/screenshots/chat/new_chat_<step>_<language>.png.
Item {
    id: window
    width: 640
    height: 760

    function colleagues(persian) {
        return [{
                "id": "reza",
                "name": persian ? "رضا کریمی" : "Reza Karimi",
                "identifier": "reza@example.com",
                "role_title": persian ? "طراح" : "Designer"
            }, {
                "id": "maryam",
                "name": persian ? "مریم نوری" : "Maryam Nouri",
                "identifier": "maryam@example.com"
            }, {
                "id": "omid",
                "name": persian ? "امید رحیمی" : "Omid Rahimi",
                "identifier": "omid@example.com",
                "role_title": persian ? "برنامه‌نویس" : "Backend developer"
            }];
    }

    Component {
        id: dialogComponent
        NewChatDialog {
            dialogState: NewChatDialogState {
            }
        }
    }
    Component {
        id: stateComponent
        NewChatDialogState {
        }
    }
    Component {
        id: openedComponent
        NewChatDialog {
        }
    }

    TestCase {
        name: "NewChatDialog"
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

        // Opened as the page opens it, with the flag set by the opener: what is entered still
        // keeps Escape and a click beside from closing it.
        function test_entered_text_keeps_an_opened_dialog() {
            const state = createTemporaryObject(stateComponent, window);
            state.setMembersPreview(window.colleagues(false));
            const dialog = AppDialogs.showUniqueDialog(openedComponent, window, "new_chat_test", true, {
                    "dialogState": state
                }) as NewChatDialog;
            verify(dialog);
            tryCompare(dialog, "opened", true);
            verify(dialog.barrierDismissible);
            state.search = "omid";
            verify(!dialog.barrierDismissible);
            state.search = "";
            verify(dialog.barrierDismissible);
            // The state goes with the test function: the dialog, deleted once it has closed,
            // goes first.
            dialog.close();
            tryVerify(() => !dialog.visible, 3000);
            wait(50);
        }

        function test_steps_data() {
            return [{
                    "tag": "fa",
                    "persian": true
                }, {
                    "tag": "en",
                    "persian": false
                }];
        }

        function test_steps(data) {
            I18n.setLocale(data.tag);
            const dialog = createTemporaryObject(dialogComponent, window);
            const state = dialog.dialogState;
            state.setMembersPreview(window.colleagues(data.persian));
            dialog.open();
            tryCompare(dialog, "opened", true);
            compare(state.colleagues.length, 3);
            verify(state.pickingColleague);
            verify(!state.canSubmit);
            verify(dialog.barrierDismissible);
            shoot("new_chat_first_step_" + data.tag);

            // A blank search lists everyone; an upper-case one finds the lower-case identifier.
            state.search = "   ";
            compare(state.colleagues.length, 3);
            state.search = "OMID@";
            compare(state.colleagues.length, 1);
            verify(!dialog.barrierDismissible);
            state.search = "";
            state.tapColleague("reza");
            verify(state.modeStep);
            verify(state.canSubmit);
            state.chooseMode(1);
            verify(!state.canSubmit);
            state.title = "  ";
            verify(!state.canSubmit);
            state.title = data.persian ? "بودجهٔ فصل بعد" : "Next quarter budget";
            verify(state.canSubmit);
            shoot("new_chat_second_step_" + data.tag);

            // Back keeps the colleague.
            state.goBack();
            verify(state.pickingColleague);
            verify(state.canSubmit);
            state.chooseMode(2);
            state.title = data.persian ? "تیم راه‌اندازی" : "Launch team";
            state.tapColleague("maryam");
            state.tapColleague("omid");
            compare(state.colleagues.filter(row => row.chosen).length, 2);
            shoot("new_chat_group_" + data.tag);
            dialog.finish(null);
            tryCompare(dialog, "visible", false);
        }
    }
}
