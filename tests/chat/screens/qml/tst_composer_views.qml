import QtQuick
import QtTest
import Vesk.Chat
import Vesk.Core
import Vesk.UiKit

// The composer as a user drives it with the keyboard, the clipboard and the mouse: what
// decides the send button and Enter, Shift+Enter and the reported heights, the paste keys and
// the field's own menu with the clipboard's limits, the arrows in Persian text, Escape, and
// chips going through the owner.
Item {
    id: window
    width: 700
    height: 400

    // An owner as the chat page is: it keeps the text and the attachments.
    Component {
        id: ownerComponent
        Item {
            id: owner
            property string text: ""
            property var attachments: []
            property int sends: 0
            property var heights: []
            property var removed: []
            property alias composer: composer
            width: 600
            height: 300
            ChatComposer {
                id: composer
                y: 200
                width: 600
                text: owner.text
                attachments: owner.attachments
                onEdited: text => owner.text = text
                onSendRequested: owner.sends += 1
                onAttachmentAdded: attachment => owner.attachments = owner.attachments.concat([attachment])
                onAttachmentRemoved: attachment => owner.removed = owner.removed.concat([attachment.id])
                onHeightReported: height => owner.heights = owner.heights.concat([height])
            }
        }
    }

    // Puts text on the clipboard the way a user copies it.
    TextEdit {
        id: copier
        visible: false
    }

    TestCase {
        name: "ComposerViews"
        when: windowShown

        function init() {
            I18n.setLocale("en");
        }

        function cleanupTestCase() {
            I18n.setLocale("fa");
        }

        function makeOwner() {
            const owner = createTemporaryObject(ownerComponent, window);
            waitForRendering(owner);
            owner.composer.focusField();
            tryVerify(() => owner.composer.field.activeFocus);
            return owner;
        }

        function copy(text) {
            copier.text = text;
            copier.selectAll();
            copier.copy();
        }

        function sendButton(owner) {
            return findChild(owner.composer, "composerSendButton");
        }

        function test_blank_text_and_attachments_decide_send() {
            const owner = makeOwner();
            keyClick(Qt.Key_Space);
            keyClick(Qt.Key_Space);
            compare(owner.text, "  ");
            verify(!sendButton(owner).sendEnabled);
            verify(findChild(owner.composer, "chat_prompt_placeholder").visible);
            keyClick(Qt.Key_Return);
            compare(owner.sends, 0);
            compare(owner.text, "  ", "Enter on blank text neither sends nor breaks the line");
            owner.attachments = [{
                    "id": "file_1",
                    "name": "notes.txt",
                    "type": "file"
                }];
            verify(sendButton(owner).sendEnabled);
            keyClick(Qt.Key_Return);
            compare(owner.sends, 1);
            compare(owner.text, "", "a clearing send reports the empty text");
            keyClick(Qt.Key_H);
            keyClick(Qt.Key_I);
            mouseClick(sendButton(owner));
            compare(owner.sends, 2);
        }

        function test_shift_enter_breaks_the_line_and_reports_heights() {
            const owner = makeOwner();
            keyClick(Qt.Key_A);
            keyClick(Qt.Key_B);
            keyClick(Qt.Key_Left);
            compare(owner.composer.field.cursorPosition, 1);
            keyClick(Qt.Key_Return, Qt.ShiftModifier);
            compare(owner.text, "a\nb");
            compare(owner.composer.field.cursorPosition, 2);
            verify(owner.composer.multiline);
            tryCompare(owner, "heights", [104]);
            verify(owner.composer.field.activeFocus, "the field keeps the focus across layouts");
            // The box grows with its lines from the nominal height.
            const box = findChild(owner.composer, "composerBox");
            tryVerify(() => box.height > 104 && box.height < 150);

            // Deleting everything goes back to one line.
            owner.composer.field.selectAll();
            keyClick(Qt.Key_Backspace);
            verify(!owner.composer.multiline);
            tryCompare(owner, "heights", [104, 52]);
            verify(owner.composer.field.activeFocus);
            tryCompare(box, "height", 52);
        }

        function test_paste_keys_and_menu_with_the_limits() {
            const owner = makeOwner();
            copy("hello");
            keyClick(Qt.Key_V, Qt.ControlModifier);
            compare(owner.text, "hello");
            verify(!owner.composer.multiline);

            // Long enough in all to need several lines.
            copy(" and a much longer sentence that goes on and on");
            keyClick(Qt.Key_V, Qt.ControlModifier);
            compare(owner.text.length, 52);
            verify(owner.composer.multiline);

            // 4097 characters become a text file; the field stays as it was.
            copy("x".repeat(4097));
            keyClick(Qt.Key_Insert, Qt.ShiftModifier);
            compare(owner.attachments.length, 1);
            compare(owner.attachments[0].name, "pasted-text.txt");
            compare(owner.text.length, 52);

            // The field's own menu pastes through the composer too.
            owner.composer.field.selectAll();
            copy("replaced");
            const field = owner.composer.field;
            mouseClick(field, 10, 10, Qt.RightButton);
            const entry = findChild(owner.composer, "composerPasteEntry");
            tryVerify(() => entry !== null && entry.visible);
            mouseClick(entry);
            compare(owner.text, "replaced");
        }

        function test_arrows_move_visually_in_persian_text() {
            const owner = makeOwner();
            owner.text = "سلام دنیا";
            const field = owner.composer.field;
            compare(field.text, "سلام دنیا");
            field.forceActiveFocus();
            field.cursorPosition = 4;
            keyClick(Qt.Key_Left);
            compare(field.cursorPosition, 5, "left reads forward in right-to-left text");
            keyClick(Qt.Key_Right);
            keyClick(Qt.Key_Right);
            compare(field.cursorPosition, 3);
            keyClick(Qt.Key_Left, Qt.ShiftModifier);
            compare(field.selectionStart, 3);
            compare(field.selectionEnd, 4);
        }

        function test_escape_and_the_attachment_menu() {
            const owner = makeOwner();
            const state = owner.composer.composerState;
            mouseClick(findChild(owner.composer, "composerAddButton"));
            verify(state.menuShown);
            const image = findChild(owner.composer, "attachImageEntry");
            tryVerify(() => image !== null && image.visible);
            verify(findChild(owner.composer, "attachProjectEntry").parent.visible === false);
            owner.composer.field.forceActiveFocus();
            keyClick(Qt.Key_Escape);
            verify(!state.menuShown);

            // A second press on the add button closes the menu and leaves it closed.
            const add = findChild(owner.composer, "composerAddButton");
            mouseClick(add);
            verify(state.menuShown);
            mouseClick(add);
            verify(!state.menuShown);
            mouseClick(add);
            verify(state.menuShown);
            // A tap elsewhere closes it.
            mouseClick(owner, 300, 20);
            tryVerify(() => !state.menuShown);
        }

        function test_chips_remove_through_the_owner() {
            const owner = makeOwner();
            owner.attachments = [{
                    "id": "img_1",
                    "name": "a-very-long-picture-name.png",
                    "type": "image"
                }, {
                    "id": "audio_1",
                    "name": "voice.mp3",
                    "type": "audio"
                }];
            verify(owner.composer.multiline);
            tryCompare(owner, "heights", [136]);
            const chip = findChild(owner.composer, "att_chip_img_1");
            verify(chip !== null);
            compare(chip.label, "a-very-long-pic...");
            chip.removeAction();
            compare(owner.removed, ["img_1"]);
            verify(findChild(owner.composer, "att_chip_img_1") !== null, "the owner decides");
        }
    }
}
