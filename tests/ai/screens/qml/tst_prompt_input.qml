import QtQuick
import QtTest
import Vesk.Ai
import Vesk.Core
import Vesk.UiKit

// The AI prompt input as a user drives it: the single line growing into the box with the
// reported heights, Enter and Shift+Enter, the mention menu from "@" with numpad Enter, the
// project chip's Backspace, the send/stop button offline and while generating, the attachments
// menu among the window's pop-ups, and the model sheet's groups, keys, disabled rows and pins.
Item {
    id: window
    width: 700
    height: 460

    Component {
        id: hostComponent
        PromptHost {
        }
    }

    // A kit pop-up that takes part in the registry.
    Item {
        id: otherPopup
        property bool closed: false
        function close() {
            closed = true;
        }
    }

    TestCase {
        name: "PromptInput"
        when: windowShown

        function init() {
            I18n.setLocale("en");
        }

        function cleanupTestCase() {
            I18n.setLocale("fa");
        }

        function makeHost(properties) {
            const host = createTemporaryObject(hostComponent, window, properties || {});
            waitForRendering(host);
            host.input.focusField();
            tryVerify(() => host.input.field.activeFocus);
            return host;
        }

        function models() {
            return [{
                    "id": "gpt-4o",
                    "name": "GPT-4o",
                    "displayName": "GPT-4o",
                    "provider": "GPT",
                    "isPinned": false,
                    "isDisabled": false
                }, {
                    "id": "claude",
                    "name": "Claude",
                    "displayName": "My Claude",
                    "version": "3.5",
                    "provider": "Claude",
                    "tag": "هوشمندترین",
                    "isPinned": false,
                    "isDisabled": false
                }, {
                    "id": "gpt-old",
                    "name": "GPT-3",
                    "displayName": "GPT-3",
                    "provider": "GPT",
                    "isPinned": false,
                    "isDisabled": true
                }, {
                    "id": "gpt-mini",
                    "name": "GPT-4o",
                    "displayName": "GPT-4o mini",
                    "version": "mini",
                    "provider": "GPT",
                    "isPinned": false,
                    "isDisabled": false
                }];
        }

        function test_the_line_grows_into_the_box_at_51_characters() {
            const host = makeHost();
            const box = findChild(host.input, "promptBox");
            for (let i = 0; i < 50; ++i)
                keyClick(Qt.Key_A);
            compare(host.text.length, 50);
            verify(!host.input.inputState.isMultiline);
            keyClick(Qt.Key_B);
            verify(host.input.inputState.isMultiline);
            tryCompare(host, "heights", [104]);
            tryVerify(() => box.height >= 104);
            verify(host.input.field.activeFocus, "the field keeps the focus across layouts");
            // Emptying it returns to the line.
            host.input.field.selectAll();
            keyClick(Qt.Key_Backspace);
            tryCompare(host, "heights", [104, 52]);
            tryCompare(box, "height", 52);
        }

        function test_enter_sends_and_shift_enter_breaks_the_line() {
            const host = makeHost();
            keyClick(Qt.Key_H);
            keyClick(Qt.Key_I);
            keyClick(Qt.Key_Return, Qt.ShiftModifier);
            compare(host.text, "hi\n");
            verify(host.input.inputState.isMultiline);
            keyClick(Qt.Key_X);
            host.isGenerating = true;
            keyClick(Qt.Key_Return);
            compare(host.submits, 0, "no send while an answer is generating");
            compare(host.text, "hi\nx", "and no line break either");
            host.isGenerating = false;
            keyClick(Qt.Key_Return);
            compare(host.submits, 1);
            compare(host.input.field.text, "");
            verify(!host.input.inputState.isMultiline);
        }

        function test_mention_menu_from_at_with_numpad_enter() {
            const host = makeHost();
            keyClick(Qt.Key_Enter, Qt.KeypadModifier);
            compare(host.submits, 0, "numpad Enter outside the menu is the field's");
            keyClick("@");
            const menu = host.input.mentionMenu;
            tryVerify(() => menu.opened);
            compare(host.input.inputState.mentionMode, AiMentionMenuState.Actions);
            keyClick("b");
            compare(host.input.inputState.mentionMode, AiMentionMenuState.ProjectPicker);
            compare(host.input.inputState.mentionQuery, "b");
            keyClick(Qt.Key_Enter, Qt.KeypadModifier);
            compare(host.taggedProject.id, "p2", "the first project whose title holds the query");
            compare(host.text, "");
            tryVerify(() => !menu.opened);
            verify(findChild(host.input, "tagged_project_chip_p2").visible);
            // Mentions are off on a project's page.
            host.projectName = "Alpha";
            keyClick("#");
            verify(!host.input.inputState.mentionMenuShown);
        }

        function test_backspace_arms_then_clears_the_project_chip() {
            const host = makeHost({
                    "taggedProject": {
                        "id": "p1",
                        "title": "Alpha",
                        "color": "primary"
                    }
                });
            keyClick(Qt.Key_Backspace);
            verify(host.input.inputState.projectChipArmed);
            keyClick(Qt.Key_Backspace);
            compare(host.taggedProject.id, undefined);
            verify(!host.input.inputState.projectChipArmed);
            host.taggedProject = {
                "id": "p1",
                "title": "Alpha"
            };
            keyClick(Qt.Key_Backspace);
            keyClick(Qt.Key_K);
            verify(!host.input.inputState.projectChipArmed);
            compare(host.text, "k", "the letter is typed");
            compare(host.taggedProject.id, "p1");
        }

        function test_send_stop_button_offline_and_generating() {
            const host = makeHost();
            const button = host.input.sendButton;
            keyClick(Qt.Key_H);
            verify(button.rules.sendEnabled);
            host.offline = true;
            verify(!button.rules.sendEnabled);
            compare(button.rules.tooltipKey, "ai.offline_guard");
            mouseClick(button);
            compare(host.submits, 0);
            compare(host.text, "h", "the text stays offline");
            // Stopping works offline too.
            host.isGenerating = true;
            verify(findChild(button, "aiStopIcon").visible);
            mouseClick(button);
            compare(host.stops, 1);
            host.isGenerating = false;
            host.offline = false;
            mouseClick(button);
            compare(host.submits, 1);
        }

        function test_attachments_menu_closes_the_other_popups() {
            const host = makeHost({
                    "allowProjectMentions": false
                });
            AppOverlayRegistry.registerOverlay(otherPopup);
            mouseClick(findChild(host.input, "promptAddButton"));
            tryVerify(() => host.input.attachmentsMenu.opened);
            verify(otherPopup.closed);
            verify(!findChild(host.input, "attachProjectEntry").parent.visible, "no project entry where mentions are off");
            // A kit pop-up that closes the others when it opens closes this menu too.
            AppOverlayRegistry.dismissOtherOverlays(otherPopup);
            tryVerify(() => !host.input.attachmentsMenu.opened);
            verify(!host.input.inputState.attachmentsMenuShown);
            AppOverlayRegistry.unregisterOverlay(otherPopup);
        }

        function test_model_sheet_groups_keys_disabled_and_pins() {
            const all = models();
            const host = makeHost({
                    "models": all,
                    "selectedModel": all[1]
                });
            const switcher = host.input.modelSwitcher;
            compare(findChild(switcher, "modelSwitcherLabel").text, "My Claude");
            mouseClick(findChild(switcher, "modelSwitcherPill"));
            tryVerify(() => switcher.sheet.opened);
            const rows = switcher.switcher.rows;
            compare(rows.map(r => r.kind === "header" ? "[" + r.provider + "]" : r.model.id), ["[GPT]", "gpt-4o", "gpt-old", "gpt-mini", "[Claude]", "claude"]);
            const claude = findChild(switcher.sheet.contentItem, "modelRow_claude");
            compare(findChild(claude, "modelRowName").text, "Claude", "the row shows the plain name");
            compare(findChild(claude, "modelRowTag").children[0].text, "Smartest");
            tryVerify(() => findChild(switcher.sheet.contentItem, "modelSheetPanel").activeFocus);
            // The highlight starts on the selected model and wraps over the disabled one.
            compare(switcher.switcher.highlightIndex, 3);
            keyClick(Qt.Key_Down);
            compare(switcher.switcher.highlightIndex, 0);
            keyClick(Qt.Key_Down);
            compare(switcher.switcher.highlightIndex, 2);
            keyClick(Qt.Key_Up);
            keyClick(Qt.Key_Up);
            compare(switcher.switcher.highlightIndex, 3);
            // A disabled row takes no click.
            mouseClick(findChild(switcher.sheet.contentItem, "modelRow_gpt-old"));
            verify(switcher.sheet.opened);
            // Pinning the last GPT model moves it up its group; the sheet stays open.
            const mini = findChild(switcher.sheet.contentItem, "modelRow_gpt-mini");
            const pin = findChild(mini, "modelRowPin");
            compare(pin.opacity, 0, "an unpinned model's pin shows only under the pointer");
            mouseMove(mini, 10, 10);
            tryCompare(pin, "opacity", 1);
            mouseClick(pin);
            compare(host.pins, ["gpt-mini"]);
            compare(switcher.switcher.rows[1].model.id, "gpt-mini");
            verify(switcher.sheet.opened);
            keyClick(Qt.Key_Return);
            compare(host.selectedModel.id, "claude", "Enter chooses the highlighted model");
            tryVerify(() => !switcher.sheet.opened);
        }

        function test_no_models() {
            const host = makeHost();
            const switcher = host.input.modelSwitcher;
            compare(findChild(switcher, "modelSwitcherLabel").text, qsTrId("ai.no_models_available"));
            mouseClick(findChild(switcher, "modelSwitcherPill"));
            tryVerify(() => switcher.sheet.opened);
            verify(findChild(switcher.sheet.contentItem, "modelSheetEmpty").visible);
            keyClick(Qt.Key_Escape);
            tryVerify(() => !switcher.sheet.opened);
        }
    }
}
