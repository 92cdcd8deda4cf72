import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit

// The text field's text and focus as its callers see them: a caller's binding, a caller's
// controller and focus node, and where a click gives the editor focus.
Item {
    id: window
    width: 600
    height: 500

    // A caller that binds the field to a value of its own and writes each edit back, the way
    // the forms bind their view models.
    Component {
        id: boundField
        Column {
            property string value: "Stored"
            readonly property AppTextField field: bound
            width: 300
            AppTextField {
                id: bound
                width: parent.width
                initialValue: parent.value
                onEdited: text => parent.value = text
            }
        }
    }
    Component {
        id: plainField
        AppTextField {
            width: 300
        }
    }
    Component {
        id: controllerComponent
        AppTextController {
        }
    }
    Component {
        id: focusNodeComponent
        AppFocusNode {
        }
    }

    TestCase {
        name: "AppTextField"
        when: windowShown

        function typeInto(editor, keys) {
            editor.forceActiveFocus();
            editor.cursorPosition = editor.length;
            for (const key of keys)
                keyClick(key);
        }

        function test_a_bound_value_reaches_the_field_after_it_was_typed_into_data() {
            return [{
                    "tag": "one line",
                    "maxLines": 1
                }, {
                    "tag": "several lines",
                    "maxLines": 4
                }];
        }

        // Edit, type, cancel (the caller puts its stored value back), edit again: the field
        // shows the stored value, not the discarded one.
        function test_a_bound_value_reaches_the_field_after_it_was_typed_into(data) {
            const caller = createTemporaryObject(boundField, window);
            caller.field.maxLines = data.maxLines;
            const editor = findChild(caller.field, "editor");
            compare(editor.text, "Stored");
            typeInto(editor, "xy");
            compare(caller.value, "Storedxy");
            compare(caller.field.text, "Storedxy");
            caller.value = "Stored";
            compare(caller.field.text, "Stored");
            compare(editor.text, "Stored");
            // Still bound after that: the next value arrives too.
            caller.value = "Renamed";
            compare(editor.text, "Renamed");
        }

        function test_a_callers_controller_holds_the_text_both_ways() {
            const controller = createTemporaryObject(controllerComponent, window, {
                    "text": "first"
                });
            const field = createTemporaryObject(plainField, window, {
                    "controller": controller,
                    "initialValue": "ignored"
                });
            const editor = findChild(field, "editor");
            compare(editor.text, "first");
            typeInto(editor, "!");
            compare(controller.text, "first!");
            controller.text = "from outside";
            compare(editor.text, "from outside");
            compare(field.text, "from outside");
            // Another controller replaces the one in use.
            const other = createTemporaryObject(controllerComponent, window, {
                    "text": "other"
                });
            field.controller = other;
            compare(editor.text, "other");
            typeInto(editor, "s");
            compare(other.text, "others");
            compare(controller.text, "from outside");
        }

        function test_a_callers_focus_node_follows_the_editor_and_asks_for_focus() {
            const first = createTemporaryObject(focusNodeComponent, window);
            const field = createTemporaryObject(plainField, window, {
                    "focusNode": first
                });
            const editor = findChild(field, "editor");
            verify(!first.hasFocus);
            first.requestFocus();
            verify(editor.activeFocus);
            verify(first.hasFocus);
            verify(field.focused);
            // A new node takes over the tracking; the old one is told the field has left it.
            const second = createTemporaryObject(focusNodeComponent, window);
            field.focusNode = second;
            verify(second.hasFocus);
            verify(!first.hasFocus);
            window.forceActiveFocus();
            verify(!second.hasFocus);
            verify(!field.focused);
        }

        // A click in the empty lines under a multi-line field's text lands in that field, not
        // in whichever field had focus before.
        function test_a_click_under_the_first_line_focuses_a_multi_line_field() {
            const title = createTemporaryObject(plainField, window, {
                    "y": 0
                });
            const description = createTemporaryObject(plainField, window, {
                    "y": 60,
                    "minLines": 3,
                    "maxLines": 4
                });
            findChild(title, "editor").forceActiveFocus();
            const box = findChild(description, "box");
            mouseClick(box, box.width / 2, box.height - 12);
            verify(findChild(description, "editor").activeFocus);
            keyClick(Qt.Key_A);
            compare(description.text, "a");
            compare(title.text, "");
        }

        // A form that goes busy while the user is typing makes the focused field read-only:
        // the field keeps its focus without a warning, and once the focus has left, Tab
        // passes over it.
        function test_a_focused_field_made_read_only_keeps_its_focus_until_it_leaves() {
            const field = createTemporaryObject(plainField, window);
            const editor = findChild(field, "editor");
            editor.forceActiveFocus();
            field.readOnly = true;
            verify(editor.activeFocus);
            window.forceActiveFocus();
            verify(!editor.activeFocusOnTab);
            field.readOnly = false;
            verify(editor.activeFocusOnTab);
        }
    }
}
