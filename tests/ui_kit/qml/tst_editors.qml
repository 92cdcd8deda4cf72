import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit

// The tag editor, the assignee picker, the image cropper's zoom and the mail text prompt in a
// window: keyboard, pointer and what each closes with.
Item {
    id: window
    width: 800
    height: 700

    Component {
        id: tagDialog
        TagEditDialog {
        }
    }
    Component {
        id: assigneePicker
        TaskAssigneePicker {
            x: 20
            y: 20
        }
    }
    Component {
        id: cropperDialog
        AppImageCropperDialog {
        }
    }
    Component {
        id: promptDialog
        MailTextPromptDialog {
        }
    }

    TestCase {
        name: "TagEditDialog"
        when: windowShown

        SignalSpy {
            id: saveSpy
            signalName: "saveRequested"
        }

        function open(properties) {
            let result = "unset";
            const dialog = AppDialogs.showUniqueDialog(tagDialog, window, "tag_edit", true, properties, r => result = r);
            tryVerify(() => dialog.opened);
            return {
                "dialog": dialog,
                "result": () => result
            };
        }

        function test_typing_a_title_enables_save_and_enter_saves() {
            const opened = open({});
            const dialog = opened.dialog;
            const save = findChild(dialog.contentItem, "saveButton");
            saveSpy.clear();
            saveSpy.target = dialog.editor;
            // A new tag: empty title, the info swatch chosen, save disabled.
            verify(findChild(dialog.contentItem, "swatch3").selected);
            verify(!save.interactive);
            // Blanks keep it disabled and Enter does nothing.
            keyClick(Qt.Key_Space);
            keyClick(Qt.Key_Space);
            verify(!save.interactive);
            keyClick(Qt.Key_Return);
            compare(saveSpy.count, 0);
            verify(dialog.opened);
            // Each keystroke decides the button again.
            keyClick(Qt.Key_B);
            verify(save.interactive);
            keyClick(Qt.Key_U);
            keyClick(Qt.Key_G);
            keyClick(Qt.Key_Space);
            mouseClick(findChild(dialog.contentItem, "swatch0"));
            verify(findChild(dialog.contentItem, "swatch0").selected);
            verify(!findChild(dialog.contentItem, "swatch3").selected);
            keyClick(Qt.Key_Return);
            compare(saveSpy.count, 1);
            compare(saveSpy.signalArguments[0][0], "bug");
            compare(saveSpy.signalArguments[0][1], "#3D4351");
            verify(save.isLoading);
            // A second Enter while saving sends nothing more.
            keyClick(Qt.Key_Return);
            compare(saveSpy.count, 1);
            dialog.editor.saveFinished("tag-7");
            tryVerify(() => opened.result() === "tag-7");
        }

        function test_editing_shows_the_tags_colour_and_deletes() {
            const opened = open({
                    "editing": true,
                    "tagId": "t1",
                    "tagTitle": "Design",
                    "tagColor": "#007AFF",
                    "deleteAvailable": true
                });
            const dialog = opened.dialog;
            compare(findChild(dialog.contentItem, "titleField").text, "Design");
            // A colour outside the seven: no swatch is chosen until one is tapped.
            for (let i = 0; i < 7; ++i)
                verify(!findChild(findChild(dialog.contentItem, "swatch" + i), "checkMark").visible);
            mouseClick(findChild(dialog.contentItem, "swatch6"));
            verify(findChild(findChild(dialog.contentItem, "swatch6"), "checkMark").visible);
            const remove = findChild(dialog.contentItem, "deleteButton");
            verify(remove.visible);
            mouseClick(remove);
            verify(dialog.editor.isDeleting);
            dialog.editor.deleteFinished();
            tryVerify(() => opened.result() === null);
        }

        function test_a_new_tag_has_no_delete_button_and_cancel_gives_null() {
            const opened = open({
                    "deleteAvailable": true
                });
            verify(!findChild(opened.dialog.contentItem, "deleteButton").visible);
            mouseClick(findChild(opened.dialog.contentItem, "cancelButton"));
            tryVerify(() => opened.result() === null);
        }
    }

    TestCase {
        name: "TaskAssigneePicker"
        when: windowShown

        readonly property var people: [{
                "id": "u1",
                "displayName": "Sara Ahmadi",
                "username": "sara"
            }, {
                "id": "u2",
                "displayName": "Reza Karimi",
                "username": "rk"
            }, {
                "id": "u3",
                "displayName": "Mina",
                "username": "mina"
            }]

        function checked(picker, id) {
            const row = findChild(picker.contentItem, "assigneeRow_" + id);
            return row !== null && findChild(row, "checkMark").visible;
        }

        function test_picking_toggles_check_marks_and_reports_the_person() {
            const toggled = [];
            const chosen = [people[1]];
            const picker = createTemporaryObject(assigneePicker, window, {
                    "people": people,
                    "toggleAction": person => toggled.push(person.id)
                });
            // Assigned, not given at creation: creation copies the list it is given.
            picker.selectedAssignees = chosen;
            picker.open();
            tryVerify(() => picker.opened);
            waitForRendering(picker.contentItem);
            verify(checked(picker, "u2") && !checked(picker, "u1"));
            mouseClick(findChild(picker.contentItem, "assigneeRow_u1"));
            mouseClick(findChild(picker.contentItem, "assigneeRow_u2"));
            compare(toggled, ["u1", "u2"]);
            verify(checked(picker, "u1") && !checked(picker, "u2"));

            // The parent rebuilds with the same list: the toggles stay; a new list replaces them.
            picker.selectedAssignees = chosen;
            verify(checked(picker, "u1") && !checked(picker, "u2"));
            picker.selectedAssignees = [people[1]];
            verify(!checked(picker, "u1") && checked(picker, "u2"));
        }

        function test_search_narrows_the_rows() {
            const picker = createTemporaryObject(assigneePicker, window, {
                    "people": people
                });
            picker.open();
            tryVerify(() => picker.opened);
            mouseClick(findChild(picker.contentItem, "assigneeSearch"));
            keyClick(Qt.Key_K);
            keyClick(Qt.Key_A);
            keyClick(Qt.Key_R);
            tryVerify(() => findChild(picker.contentItem, "assigneeRows").count === 1);
            verify(findChild(picker.contentItem, "assigneeRow_u2") !== null);
        }
    }

    TestCase {
        name: "AppImageCropperDialog"
        when: windowShown

        function pictureBytes() {
            let bytes = null;
            const request = new XMLHttpRequest();
            request.responseType = "arraybuffer";
            request.onreadystatechange = () => {
                if (request.readyState === XMLHttpRequest.DONE)
                    bytes = request.response;
            };
            request.open("GET", mediaServerAddress + "/media/avatars/demo.png");
            request.send();
            tryVerify(() => bytes !== null, 5000);
            return bytes;
        }

        function open(bytes) {
            let result = "unset";
            const dialog = AppDialogs.showUniqueDialog(cropperDialog, window, "image_cropper", true, {
                    "imageData": bytes
                }, r => result = r);
            tryVerify(() => dialog.opened);
            return {
                "dialog": dialog,
                "result": () => result
            };
        }

        function test_wheel_zoom_moves_the_slider_and_the_slider_zooms() {
            const opened = open(pictureBytes());
            const dialog = opened.dialog;
            // Decoded off the window's thread.
            tryVerify(() => dialog.cropper.hasSourceImage, 5000);
            const area = findChild(dialog.contentItem, "cropArea");
            const slider = findChild(dialog.contentItem, "zoomSlider");
            compare(slider.value, 1);
            // Two notches in: the slider follows the gesture.
            mouseWheel(area, 110, 110, 0, 240);
            fuzzyCompare(slider.value, 1.21, 0.001);
            // Far out: the slider stops at its start although the picture went below 1.
            for (let i = 0; i < 6; ++i)
                mouseWheel(area, 50, 50, 0, -120);
            compare(slider.value, 1);
            verify(dialog.cropper.transform.m11 < 1);
            // Dragging pans without moving the slider.
            mouseDrag(area, 110, 110, 40, 20);
            compare(slider.value, 1);
            // The slider's end (its left in a right-to-left window) zooms the picture to 4
            // about the frame's centre.
            mouseClick(slider, slider.mirrored ? slider.leftPadding + 1 : slider.width - slider.rightPadding - 1, slider.height / 2);
            fuzzyCompare(dialog.cropper.zoom, 4, 0.05);
            fuzzyCompare(dialog.cropper.transform.m11, dialog.cropper.zoom, 0.0001);
            mouseClick(findChild(dialog.contentItem, "saveButton"));
            tryVerify(() => opened.result() !== "unset");
            verify(opened.result() !== null);
        }

        function test_bytes_that_are_no_picture_still_open_and_save_nothing() {
            const opened = open(new ArrayBuffer(16));
            wait(100);
            verify(!opened.dialog.cropper.hasSourceImage);
            mouseClick(findChild(opened.dialog.contentItem, "saveButton"));
            tryVerify(() => opened.result() === null);
        }
    }

    TestCase {
        name: "MailTextPromptDialog"
        when: windowShown

        function open() {
            let result = "unset";
            const dialog = AppDialogs.showUniqueDialog(promptDialog, window, "mail_prompt", true, {
                    "title": qsTrId("mail.link")
                }, r => result = r);
            tryVerify(() => dialog.opened);
            return {
                "dialog": dialog,
                "result": () => result
            };
        }

        function test_enter_answers_the_trimmed_text() {
            const opened = open();
            const field = findChild(opened.dialog.contentItem, "promptField");
            compare(field.text, "");
            compare(field.hint, qsTrId("mail.link"));
            keyClick(Qt.Key_Space);
            keyClick(Qt.Key_A);
            keyClick(Qt.Key_B);
            keyClick(Qt.Key_Space);
            compare(opened.dialog.prompt.text, " ab ");
            keyClick(Qt.Key_Return);
            tryVerify(() => opened.result() === "ab");
        }

        // The header's icon in the primary colour, and two buttons of one width: cancel drawn
        // as an outline, save as a success.
        function test_looks_of_the_header_and_buttons() {
            const opened = open();
            const content = opened.dialog.contentItem;
            const icon = findChild(content, "promptIcon");
            compare(icon.asset, "assets/icons/common/path_outline.svg");
            verify(Qt.colorEqual(icon.color, AppColors.primary));
            const cancel = findChild(content, "cancelButton");
            const save = findChild(content, "saveButton");
            compare(cancel.variant, AppButtonLook.Outline);
            compare(save.variant, AppButtonLook.Success);
            verify(cancel.width > 100);
            compare(cancel.width, save.width);
            mouseClick(cancel);
            tryVerify(() => opened.result() === null);
        }

        function test_each_opening_starts_empty_and_cancel_gives_null() {
            let opened = open();
            keyClick(Qt.Key_X);
            mouseClick(findChild(opened.dialog.contentItem, "saveButton"));
            tryVerify(() => opened.result() === "x");
            opened = open();
            compare(findChild(opened.dialog.contentItem, "promptField").text, "");
            mouseClick(findChild(opened.dialog.contentItem, "cancelButton"));
            tryVerify(() => opened.result() === null);
        }
    }
}
