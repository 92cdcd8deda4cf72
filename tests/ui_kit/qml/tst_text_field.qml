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

        // The resize control enlarges a multi-line box to ten lines (or to its own larger
        // maximum) and shrinks it back; it is not there for a read-only or disabled field.
        function test_the_resize_control_enlarges_and_shrinks_a_multi_line_box_data() {
            return [{
                    "tag": "four lines",
                    "maxLines": 4,
                    "enlarged": 10
                }, {
                    "tag": "twelve lines",
                    "maxLines": 12,
                    "enlarged": 12
                }];
        }

        function test_the_resize_control_enlarges_and_shrinks_a_multi_line_box(data) {
            const field = createTemporaryObject(plainField, window, {
                    "maxLines": data.maxLines,
                    "minLines": data.maxLines
                });
            const box = findChild(field, "box");
            const control = findChild(field, "resizeControl");
            verify(control.visible);
            compare(field.visibleLines, data.maxLines);
            const shrunk = box.height;
            mouseClick(control);
            verify(field.expanded);
            compare(field.visibleLines, data.enlarged);
            compare(field.leastLines, data.enlarged);
            if (data.enlarged > data.maxLines)
                verify(box.height > shrunk);
            compare(control.asset, "assets/icons/common/shrink_outline.svg");
            mouseClick(control);
            verify(!field.expanded);
            compare(box.height, shrunk);
            field.readOnly = true;
            verify(!control.visible);
            field.readOnly = false;
            field.enabled = false;
            verify(!control.visible);
        }

        // A tap on the editor of an editable field reaches the caller, and the editor still
        // takes the focus for typing.
        function test_a_tap_on_an_editable_field_reaches_its_caller_data() {
            return [{
                    "tag": "one line",
                    "maxLines": 1
                }, {
                    "tag": "several lines",
                    "maxLines": 4
                }];
        }

        function test_a_tap_on_an_editable_field_reaches_its_caller(data) {
            let taps = 0;
            const field = createTemporaryObject(plainField, window, {
                    "maxLines": data.maxLines,
                    "tapAction": () => taps++
                });
            const editor = findChild(field, "editor");
            mouseClick(editor, 20, 10);
            compare(taps, 1);
            verify(editor.activeFocus);
            keyClick(Qt.Key_A);
            compare(field.text, "a");
        }

        // The length limit holds beside a caller's formatter, also one that lengthens the
        // text; in phone mode the caller's formatter replaces the field's own chain.
        function test_the_length_limit_holds_beside_a_formatter_data() {
            return [{
                    "tag": "grouped digits",
                    "isPhone": false,
                    "formatter": TextEditing.GroupedDigits,
                    "maxLength": 5,
                    "typed": "1234567"
                }, {
                    "tag": "phone with latin digits",
                    "isPhone": true,
                    "formatter": TextEditing.LatinDigits,
                    "maxLength": 4,
                    "typed": "091234"
                }, {
                    "tag": "phone with its own chain",
                    "isPhone": true,
                    "formatter": -1,
                    "maxLength": 4,
                    "typed": "091234"
                }];
        }

        function test_the_length_limit_holds_beside_a_formatter(data) {
            const field = createTemporaryObject(plainField, window, {
                    "isPhone": data.isPhone,
                    "inputFormatter": data.formatter,
                    "maxLength": data.maxLength
                });
            typeInto(findChild(field, "editor"), data.typed);
            verify(field.text.length <= data.maxLength, field.text);
            verify(field.text.length > 0);
            // Only the phone's own chain drops the leading zero.
            compare(field.text.startsWith("0"), data.isPhone && data.formatter >= 0);
        }
    }
}
