import QtQuick
import QtTest
import Vesk.Chat
import Vesk.Core
import Vesk.UiKit

// The composer's states in Persian and English, saved as
// <build>/screenshots/chat/composer_<state>_<language>.png: empty, with text, several lines,
// staged attachments, under a reply preview, and the read-only notice and join prompt in its
// place.
Item {
    id: window
    width: 720
    height: 400

    Component {
        id: stageComponent
        Rectangle {
            id: stage
            property alias composer: composer
            property alias preview: preview
            property alias notice: notice
            property string mode: "composer"
            property string initialText: ""
            width: 640
            height: 260
            color: AppColors.background
            LayoutMirroring.enabled: I18n.rightToLeft
            LayoutMirroring.childrenInherit: true
            ChatReplyPreview {
                id: preview
                visible: false
                x: 20
                width: 600
                anchors.bottom: composer.top
                anchors.bottomMargin: 4
            }
            ChatComposer {
                id: composer
                visible: stage.mode === "composer"
                x: 20
                width: 600
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 20
                text: stage.initialText
                onEdited: text => composer.text = text
            }
            ChatComposerNotice {
                id: notice
                visible: stage.mode !== "composer"
                joinPrompt: stage.mode === "join"
                x: 20
                width: 600
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 20
            }
        }
    }

    TestCase {
        name: "ComposerScreenshots"
        when: windowShown

        function cleanupTestCase() {
            I18n.setLocale("fa");
        }

        function picture() {
            // A 16 by 16 blue square as a data address.
            return "iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAIAAACQkWg2AAAAFklEQVR4nGMwaHhAEmIY1TCqYfhqAAD23ZAQ8DvjwAAAAABJRU5ErkJggg==";
        }

        function test_states_data() {
            const rows = [];
            for (const language of ["fa", "en"]) {
                for (const state of ["empty", "text", "multiline", "attachments", "reply", "read_only", "join"])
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
            // A draft of several lines starts the composer in its multi-line layout.
            const multiline = persian ? "خط اول\nخط دوم\nخط سوم" : "First line\nSecond line\nThird line";
            const stage = createTemporaryObject(stageComponent, window, {
                    "initialText": data.state === "multiline" ? multiline : ""
                });
            const composer = stage.composer;
            if (data.state === "text")
                composer.text = persian ? "سلام! این یک پیام است 👋" : "Hello! This is a message 👋";
            if (data.state === "attachments") {
                composer.attachments = [{
                        "id": "img_1",
                        "name": "screenshot.png",
                        "type": "image",
                        "url": "data:image/png;base64," + picture()
                    }, {
                        "id": "file_1",
                        "name": "quarterly-report-final-version.pdf",
                        "type": "file"
                    }, {
                        "id": "audio_1",
                        "name": "voice.mp3",
                        "type": "audio"
                    }];
                composer.text = persian ? "فایل‌ها پیوست شد" : "Files attached";
            }
            if (data.state === "reply") {
                stage.preview.message = {
                    "id": "m1",
                    "body": persian ? "جلسه ساعت ده است" : "The meeting is at ten",
                    "sender": {
                        "id": "u2",
                        "first_name": persian ? "سارا" : "Sara"
                    }
                };
                stage.preview.visible = true;
            }
            if (data.state === "read_only" || data.state === "join")
                stage.mode = data.state === "join" ? "join" : "read_only";
            // The layout switch animates the box.
            wait(400);
            if (data.state === "multiline" || data.state === "attachments")
                verify(composer.multiline);
            const image = grabImage(stage);
            verify(image.width > 0);
            image.save(screenshotDir + "/composer_" + data.tag + ".png");
        }
    }
}
