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
            width: window.width
            height: window.height
        }
    }

    TestCase {
        name: "MessageScreenshots"
        when: windowShown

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
            verify(findChild(conversation, "codeBlock"));
            verify(findChild(conversation, "thinkingPanel"));
            verify(findChild(conversation, "imagePreviewBox"));
            verify(findChild(conversation, "attachmentChip"));
            verify(findChild(conversation, "answerError").visible);
            verify(findChild(conversation, "typingDots").visible);
            wait(200);
            const image = grabImage(window);
            verify(image.save(screenshotDir + "/conversation_" + data.tag + ".png"));
        }
    }
}
