import QtQuick
import QtTest
import Vesk.Chat
import Vesk.Core
import Vesk.UiKit

// A room with every kind of row, in Persian (right to left) and English (left to right), in
// the light and the dark theme, saved as <build>/screenshots/chat/thread_<tag>.png; the reply
// bar beside it as reply_preview_<tag>.png.
Item {
    id: window
    width: 960
    height: 2000

    SampleThread {
        id: sample
    }

    Component {
        id: threadComponent
        Rectangle {
            property alias list: thread
            width: parent ? parent.width : 900
            height: parent ? parent.height : 700
            color: AppColors.card
            ChatMessageList {
                id: thread
                anchors.fill: parent
                composerHeight: 60
                listModel: ChatMessageListModel {
                    threadKey: "r1"
                    currentUserId: "me"
                    currentUserName: I18n.language === "fa" ? "من" : "Me"
                }
            }
        }
    }

    Component {
        id: previewComponent
        Rectangle {
            property alias bar: preview
            width: 560
            height: 80
            color: AppColors.background
            ChatReplyPreview {
                id: preview
                x: 20
                y: 10
                width: 520
            }
        }
    }

    TestCase {
        name: "ThreadScreenshots"
        when: windowShown

        function cleanupTestCase() {
            AppColors.setDark(false, false);
            I18n.setLocale("fa");
        }

        function test_thread_data() {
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

        function test_thread(data) {
            AppColors.setDark(data.dark, false);
            I18n.setLocale(data.persian ? "fa" : "en");
            const page = createTemporaryObject(threadComponent, window);
            const messages = sample.messages(data.persian);
            page.list.listModel.setMessagesJson(messages);
            compare(page.list.listModel.count, messages.length);
            waitForRendering(page);
            // Pictures come from the stand-in.
            wait(1500);
            waitForRendering(page);
            const image = grabImage(page);
            verify(image.width > 0);
            image.save(screenshotDir + "/thread_" + data.tag + ".png");
            const holder = createTemporaryObject(previewComponent, window);
            holder.bar.message = messages[4];
            waitForRendering(holder);
            wait(500);
            grabImage(holder).save(screenshotDir + "/reply_preview_" + data.tag + ".png");
        }
    }
}
