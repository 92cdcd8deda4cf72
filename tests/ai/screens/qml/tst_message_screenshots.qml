import QtQuick
import QtTest
import Vesk.Ai
import Vesk.Core
import Vesk.UiKit

// A conversation with every kind of block (headings, lists at three levels, a quote, a rule,
// inline code, a code block, a picture, a file chip, a thinking panel, a failed and a streaming
// answer), in Persian and English, light and dark, saved as
// <build>/screenshots/ai/conversation_<fa|en>_<light|dark>.png.
Item {
    id: window
    width: 900
    height: 1500

    Component {
        id: conversationComponent
        SampleConversation {
            width: 900
            height: 1500
        }
    }

    TestCase {
        name: "MessageScreenshots"
        when: windowShown

        // The first shown item of that name.
        function findShown(item, name) {
            if (!item || !item.visible)
                return null;
            if (item.objectName === name)
                return item;
            const kids = item.children;
            for (let i = 0; i < kids.length; ++i) {
                const found = findShown(kids[i], name);
                if (found)
                    return found;
            }
            return null;
        }

        function cleanupTestCase() {
            AppColors.setDark(false, false);
            I18n.setLocale("fa");
        }

        function test_conversation_data() {
            return [{
                    "tag": "fa_light",
                    "persian": true,
                    "dark": false
                }, {
                    "tag": "fa_dark",
                    "persian": true,
                    "dark": true
                }, {
                    "tag": "en_light",
                    "persian": false,
                    "dark": false
                }, {
                    "tag": "en_dark",
                    "persian": false,
                    "dark": true
                }];
        }

        function test_conversation(data) {
            I18n.setLocale(data.persian ? "fa" : "en");
            AppColors.setDark(data.dark, false);
            const conversation = createTemporaryObject(conversationComponent, window, {
                    "persian": data.persian
                });
            verify(conversation);
            // Every block kind is there.
            const answer = findChild(conversation, "answerBody");
            verify(answer);
            tryCompare(answer.rowModel, "count", 3);
            // Rows out of sight are hidden as each frame begins.
            waitForRendering(conversation);
            for (const name of ["codeBlock", "thinkingPanel", "thoughtText", "imagePreviewBox", "attachmentChip", "answerError", "typingDots", "generatingBadge"])
                verify(findShown(conversation, name), name);
            wait(200);
            const image = grabImage(window);
            image.save(screenshotDir + "/conversation_" + data.tag + ".png");
        }
    }
}
