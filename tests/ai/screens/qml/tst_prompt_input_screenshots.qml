import QtQuick
import QtTest
import Vesk.Ai
import Vesk.Core
import Vesk.UiKit

// The prompt input's states, its mention menu and the model sheet in Persian and English,
// saved as <build>/screenshots/ai/prompt_<state>_<language>.png.
Item {
    id: window
    width: 700
    height: 460

    Component {
        id: hostComponent
        PromptHost {
        }
    }

    TestCase {
        name: "PromptInputScreenshots"
        when: windowShown

        function cleanupTestCase() {
            I18n.setLocale("fa");
        }

        function picture() {
            // A 16 by 16 blue square as a data address.
            return "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAIAAACQkWg2AAAAFklEQVR4nGMwaHhAEmIY1TCqYfhqAAD23ZAQ8DvjwAAAAABJRU5ErkJggg==";
        }

        function models(persian) {
            return [{
                    "id": "gpt-4o",
                    "name": "GPT-4o",
                    "displayName": "GPT-4o",
                    "provider": "GPT",
                    "isPinned": true,
                    "isDisabled": false
                }, {
                    "id": "gpt-mini",
                    "name": "GPT-4o",
                    "displayName": "GPT-4o mini",
                    "version": "mini",
                    "provider": "GPT",
                    "isPinned": false,
                    "isDisabled": false
                }, {
                    "id": "gpt-3",
                    "name": "GPT-3",
                    "displayName": "GPT-3",
                    "provider": "GPT",
                    "isPinned": false,
                    "isDisabled": true
                }, {
                    "id": "claude",
                    "name": "Claude",
                    "displayName": "Claude 3.5",
                    "version": "3.5",
                    "provider": "Claude",
                    "tag": "هوشمندترین",
                    "isPinned": false,
                    "isDisabled": false
                }, {
                    "id": "gemini",
                    "name": "Gemini",
                    "displayName": "Gemini 1.5 Pro",
                    "version": "1.5 Pro",
                    "provider": "Gemini",
                    "tag": "Beta",
                    "isPinned": false,
                    "isDisabled": false
                }];
        }

        function test_states_data() {
            const rows = [];
            for (const language of ["fa", "en"]) {
                for (const state of ["empty", "text", "multiline", "chips", "armed", "generating", "offline", "project_page", "mention_actions", "mention_projects", "model_sheet"])
                    rows.push({
                            "tag": state + "_" + language,
                            "state": state,
                            "language": language
                        });
            }
            return rows;
        }

        function test_states(data) {
            I18n.setLocale(data.language);
            const persian = data.language === "fa";
            const all = models(persian);
            const host = createTemporaryObject(hostComponent, window, {
                    "models": all,
                    "selectedModel": all[0]
                });
            const input = host.input;
            waitForRendering(host);
            const state = data.state;
            if (state === "text" || state === "generating" || state === "offline")
                host.text = persian ? "خلاصه‌ای از گزارش هفته بنویس" : "Summarise this week's report";
            if (state === "generating")
                host.isGenerating = true;
            if (state === "offline")
                host.offline = true;
            if (state === "multiline")
                host.text = persian ? "این سه نکته را بررسی کن:\nیک، زمان‌بندی\nدو، بودجه" : "Review these three points:\none, the schedule\ntwo, the budget";
            if (state === "chips" || state === "armed") {
                host.taggedProject = {
                    "id": "p2",
                    "title": persian ? "راه‌اندازی بتا" : "Beta launch",
                    "color": "#2E7D32"
                };
                host.attachments = [{
                        "id": "img_1",
                        "name": "screenshot.png",
                        "type": "image",
                        "url": picture()
                    }, {
                        "id": "file_1",
                        "name": "quarterly-report-final-version.pdf",
                        "type": "file"
                    }, {
                        "id": "audio_1",
                        "name": "voice.mp3",
                        "type": "audio"
                    }];
            }
            if (state === "project_page") {
                host.projectName = persian ? "راه‌اندازی بتا" : "Beta launch";
                host.allowProjectMentions = false;
            }
            input.focusField();
            tryVerify(() => input.field.activeFocus);
            if (state === "armed")
                keyClick(Qt.Key_Backspace);
            if (state === "mention_actions") {
                keyClick("@");
                tryVerify(() => input.mentionMenu.opened);
            }
            if (state === "mention_projects") {
                keyClick("#");
                tryVerify(() => input.mentionMenu.opened);
            }
            if (state === "model_sheet") {
                mouseClick(findChild(input.modelSwitcher, "modelSwitcherPill"));
                tryVerify(() => input.modelSwitcher.sheet.opened);
                keyClick(Qt.Key_Down);
            }
            // The layout switch and the pop-ups animate.
            wait(400);
            if (state === "multiline" || state === "chips")
                verify(input.inputState.isMultiline);
            const image = grabImage(host);
            verify(image.width > 0);
            image.save(screenshotDir + "/prompt_" + data.tag + ".png");
        }
    }
}
