import QtQuick
import QtTest
import Vesk.Ai.QuickPrompt
import Vesk.Core
import Vesk.UiKit

// The harness's context properties (screenshotDir, harness) are unknown to qmllint.
// qmllint disable unqualified

// The quick prompt's window as it stands over the desktop: empty as the hotkey shows it, and
// with a drafted prompt the main instance did not take, in Persian and English, light and
// dark, saved as <build>/screenshots/ai/quick_prompt_<state>_<language>_<theme>.png.
Item {
    id: desktop
    width: 680
    height: 440

    // What lies under the transparent window: a desktop background of its own.
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop {
                position: 0
                color: "#3B5068"
            }
            GradientStop {
                position: 1
                color: "#9AA9B8"
            }
        }
    }

    Component {
        id: windowComponent
        QuickPromptWindow {
            anchors.fill: parent
        }
    }

    TestCase {
        name: "QuickPromptWindowScreenshots"
        when: windowShown

        function cleanupTestCase() {
            AppColors.setDark(false, false);
            I18n.setLocale("fa");
        }

        function test_screenshots_data() {
            const rows = [];
            for (const state of ["empty", "refused"])
                for (const language of ["fa", "en"])
                    for (const theme of ["light", "dark"])
                        rows.push({
                                "tag": state + "_" + language + "_" + theme,
                                "state": state,
                                "language": language,
                                "dark": theme === "dark"
                            });
            return rows;
        }

        function test_screenshots(data) {
            I18n.setLocale(data.language);
            AppColors.setDark(data.dark, false);
            const view = createTemporaryObject(windowComponent, desktop, {
                    "prompt": harness.make(data.state, data.language)
                });
            verify(view !== null);
            // The prompt's box is 680 wide at the window's bottom centre.
            const shape = findChild(view, "quickPromptShape");
            compare(shape.width, 680);
            compare(shape.x, 0);
            compare(shape.y + shape.height, desktop.height);
            // The input takes the focus and measures itself after it shows.
            wait(200);
            waitForRendering(view);
            const image = grabImage(desktop);
            verify(image.width > 0 && image.height > 0);
            image.save(screenshotDir + "/quick_prompt_" + data.tag + ".png");
        }
    }
}
