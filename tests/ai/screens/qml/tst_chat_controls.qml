import QtQuick
import QtTest
import Vesk.Ai
import Vesk.Core
import Vesk.UiKit

// The small controls around the AI prompt input: the new-chat button's compact form by the
// window's width, the file drop zone (disabled, and a drop without files), and the chat
// composer's send button (its colour, arrow and offline tooltip).
Item {
    id: window
    width: 700
    height: 460

    Component {
        id: newChatComponent
        AiNewChatButton {
            property int presses: 0
            pressAction: () => presses += 1
        }
    }

    Component {
        id: dropComponent
        AiFileDropZone {
            property var dropped: []
            width: 400
            height: 300
            onFilesDropped: urls => dropped = dropped.concat(urls)
            Rectangle {
                anchors.fill: parent
                color: AppColors.background
            }
        }
    }

    Component {
        id: sendComponent
        ComposerSendButton {
            property int presses: 0
            pressAction: () => presses += 1
        }
    }

    // Dragged over a drop zone with the key of a file drag.
    Component {
        id: dragComponent
        Rectangle {
            width: 20
            height: 20
            Drag.dragType: Drag.Internal
            Drag.keys: ["text/uri-list"]
        }
    }

    TestCase {
        name: "ChatControls"
        when: windowShown

        function init() {
            I18n.setLocale("en");
        }

        function cleanupTestCase() {
            I18n.setLocale("fa");
        }

        function test_new_chat_button_is_compact_below_1000() {
            const rows = [{
                    "width": 999,
                    "compact": false,
                    "label": false
                }, {
                    "width": 1000,
                    "compact": false,
                    "label": true
                }, {
                    "width": 1000,
                    "compact": true,
                    "label": false
                }];
            for (const row of rows) {
                const button = createTemporaryObject(newChatComponent, window, {
                        "windowWidth": row.width,
                        "compact": row.compact
                    });
                compare(findChild(button, "newChatLabel").visible, row.label, row.width + " " + row.compact);
                compare(button.width === 32, !row.label);
                mouseClick(button);
                compare(button.presses, 1);
            }
        }

        // An internal drag carries no files: its drop is the drop that delivers none.
        function test_drop_zone() {
            const zone = createTemporaryObject(dropComponent, window);
            const drag = createTemporaryObject(dragComponent, window);
            const overlay = findChild(zone, "aiFileDropOverlay");
            drag.x = 100;
            drag.y = 100;
            drag.Drag.active = true;
            tryVerify(() => zone.isDragging);
            tryCompare(overlay, "opacity", 1);
            verify(findChild(zone, "aiFileDropCard").visible);
            drag.Drag.drop();
            tryVerify(() => !zone.isDragging);
            tryCompare(overlay, "opacity", 0);
            compare(zone.dropped.length, 0, "a drop without files calls nothing");

            // Disabled: the card never shows.
            zone.dropEnabled = false;
            drag.Drag.active = true;
            wait(50);
            verify(!zone.isDragging);
            compare(overlay.opacity, 0);
            drag.Drag.cancel();
        }

        function test_composer_send_button() {
            const button = createTemporaryObject(sendComponent, window, {
                    "canSend": true
                });
            compare(button.color, AppColors.info, "the info colour without one of its own");
            mouseClick(button);
            compare(button.presses, 1);
            I18n.setLocale("fa");
            compare(findChild(button, "composerSendArrow").asset, "assets/icons/common/arrow_left_2_outline.svg");
            I18n.setLocale("en");
            compare(findChild(button, "composerSendArrow").asset, "assets/icons/common/arrow_right_2_outline.svg");
            button.offline = true;
            verify(!button.sendEnabled);
            compare(button.color, AppColors.text8);
            mouseClick(button);
            compare(button.presses, 1, "no send offline");
        }
    }
}
