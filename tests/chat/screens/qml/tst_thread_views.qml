import QtQuick
import QtTest
import Vesk.Chat
import Vesk.Core
import Vesk.UiKit

// The thread's views over the list model: every kind of row, the bubble's width and side,
// the quote's jump and the frame's flash, the reading position when pages arrive, the reply
// bar and the file icons.
Item {
    id: window
    width: 900
    height: 700

    SampleThread {
        id: sample
    }

    Component {
        id: listComponent
        ChatMessageList {
            width: parent ? parent.width : 900
            height: parent ? parent.height : 700
            listModel: ChatMessageListModel {
                threadKey: "r1"
                currentUserId: "me"
            }
        }
    }

    Component {
        id: frameComponent
        MessageBubbleFrame {
            width: 200
            height: 60
        }
    }

    Component {
        id: previewComponent
        ChatReplyPreview {
            width: 500
        }
    }

    Component {
        id: iconComponent
        AppFileTypeIcon {
        }
    }

    TestCase {
        name: "ThreadViews"
        when: windowShown

        function init() {
            failOnWarning(/Cannot instantiate bound component/);
            I18n.setLocale("en");
        }

        function cleanupTestCase() {
            I18n.setLocale("fa");
        }

        function makeList(messages) {
            const list = createTemporaryObject(listComponent, window);
            list.listModel.setMessagesJson(messages);
            waitForRendering(list);
            tryVerify(() => !list.settling, 1000);
            return list;
        }

        function text(id, sender, body, minute) {
            return {
                "id": id,
                "sender": {
                    "id": sender,
                    "display_name": "Name " + sender
                },
                "body": body,
                "created_at": new Date(2025, 4, 3, 9, minute || 0).toISOString()
            };
        }

        function row(list, key) {
            return findChild(list.view.contentItem, "row_" + key);
        }

        function test_everyKindOfRow() {
            const list = makeList(sample.messages(false));
            list.view.positionViewAtBeginning();
            waitForRendering(list);
            verify(findChild(row(list, "sys1"), "systemLine"));
            verify(findChild(row(list, "m1"), "regularBubble"));
            verify(findChild(row(list, "m3"), "replyQuote").visible);
            list.view.positionViewAtEnd();
            waitForRendering(list);
            verify(findChild(row(list, "m7"), "taskCard"));
            // The task card's avatar takes its colour from the sender, or from a one-to-one room.
            const cardAvatar = findChild(row(list, "m7"), "taskCardAvatar");
            compare(cardAvatar.seed, "u2");
            list.listModel.oneToOneRoomId = "r1";
            compare(cardAvatar.seed, "r1");
            verify(findChild(row(list, "m9"), "aiCard"));
            verify(findChild(row(list, "m10"), "forwardLabel").visible);
            const failed = findChild(row(list, "temp-failed"), "statusGlyph");
            compare(failed.asset, "assets/icons/common/close_remove_outline.svg");
            // Own bubble in the light theme: the mark is white.
            compare(Qt.colorEqual(failed.color, "white"), true);
        }

        // A message of a megabyte among others: its bubble draws the beginning with a link to
        // the whole text, which opens in pieces and closes again; the other bubbles are as
        // they were.
        function test_longMessageShowsItsBeginning() {
            let huge = "";
            while (huge.length < 1024 * 1024)
                huge += "A very long line of text from another member.\n";
            const messages = [];
            for (let i = 0; i < 50; ++i)
                messages.push(text("n" + i, i % 2 ? "u1" : "u2", "message " + i, i));
            messages.push(text("long", "u2", huge, 55));
            const list = makeList(messages);
            compare(list.listModel.count, 51);
            list.view.positionViewAtEnd();
            waitForRendering(list);
            const longRow = row(list, "long");
            verify(longRow);
            // The beginning is another member's text, so it is shown isolated: U+2068, at
            // most 4000 characters ended by "…", U+2069.
            const body = findChild(longRow, "bodyText");
            verify(body.text.startsWith("\u2068"));
            verify(body.text.endsWith("…\u2069"));
            const beginning = body.text.slice(1, -2);
            verify(beginning.length >= 3600 && beginning.length <= 4000);
            verify(huge.startsWith(beginning));
            const link = findChild(longRow, "showWholeText");
            verify(link.visible);
            compare(findChild(row(list, "n49"), "showWholeText").visible, false);
            compare(findChild(row(list, "n49"), "bodyText").text, "\u2068message 49\u2069");
            mouseClick(link);
            const dialog = Array.from(list.data).find(item => item.objectName === "wholeTextDialog");
            tryVerify(() => dialog.opened);
            const pieces = findChild(dialog.contentItem, "longTextPieces");
            verify(pieces.count > 500);
            // Only the pieces on screen are made.
            verify(pieces.contentItem.children.length < 40);
            compare(dialog.text, huge);
            mouseClick(findChild(dialog.contentItem, "longTextClose"));
            tryVerify(() => !dialog.visible);
            compare(dialog.text, "");
            compare(list.listModel.count, 51);
        }

        function test_bubbleWidthAndSide() {
            const list = makeList([text("a", "me", "ok", 0), text("b", "u2", "x ".repeat(1500), 1)]);
            const model = list.listModel;
            // The 72 px floor, standing on the right for the user's own message.
            const brief = findChild(row(list, "a"), "regularBubble");
            compare(brief.width, 72);
            compare(brief.mapToItem(list, 0, 0).x + brief.width, model.bubbleAreaX(true) + model.bubbleArea);
            list.view.positionViewAtEnd();
            waitForRendering(list);
            // Text that wraps takes the whole area, on the left for others.
            const wide = findChild(row(list, "b"), "regularBubble");
            compare(wide.width, model.bubbleArea);
            compare(wide.mapToItem(list, 0, 0).x, model.bubbleAreaX(false));
            verify(findChild(row(list, "b"), "bodyText").lineCount > 3);
            // The same sides in a right-to-left language.
            I18n.setLocale("fa");
            list.view.positionViewAtBeginning();
            waitForRendering(list);
            const again = findChild(row(list, "a"), "regularBubble");
            compare(again.mapToItem(list, 0, 0).x + again.width, model.bubbleAreaX(true) + model.bubbleArea);
        }

        function test_quoteJumpsAndFlashes() {
            const messages = [];
            for (let i = 0; i < 60; ++i)
                messages.push(text("m" + i, i % 3 ? "u2" : "u3", "message " + i, i % 59));
            const reply = text("reply", "me", "answer", 59);
            reply.reply_to_id = "m2";
            messages.push(reply);
            const list = makeList(messages);
            list.view.positionViewAtEnd();
            waitForRendering(list);
            const quote = findChild(row(list, "reply"), "replyQuote");
            verify(quote.visible);
            mouseClick(quote);
            tryCompare(list.listModel, "highlightedMessageId", "m2", 2000);
            const target = findChild(row(list, "m2"), "regularBubble");
            verify(target.flashing);
            const y = target.mapToItem(list, 0, 0).y;
            verify(y > 0 && y < list.height, "the quoted message is on screen");
            tryCompare(list.listModel, "highlightedMessageId", "", 2500);
        }

        function test_roomSwitchStopsAJump() {
            const messages = [];
            for (let i = 0; i < 60; ++i)
                messages.push(text("m" + i, i % 3 ? "u2" : "u3", "message " + i, i % 59));
            const reply = text("reply", "me", "answer", 59);
            reply.reply_to_id = "m2";
            messages.push(reply);
            const list = makeList(messages);
            mouseClick(findChild(row(list, "reply"), "replyQuote"));
            // Another room opens while the view is still on its way to the quoted message.
            list.listModel.threadKey = "r2";
            const other = [];
            for (let i = 0; i < 60; ++i)
                other.push(text("o" + i, "u2", "other room " + i, i % 59));
            list.listModel.setMessagesJson(other);
            wait(600);
            compare(list.listModel.highlightedMessageId, "");
            verify(Math.abs(list.view.endY - list.view.contentY) < 1, "the new room shows its newest message");
            verify(!list.awayFromBottom);
        }

        function test_frameFlash() {
            const frame = createTemporaryObject(frameComponent, window);
            compare(frame.value, 0);
            verify(Qt.colorEqual(frame.borderColor, AppColors.border));
            verify(Qt.colorEqual(frame.fillColor, frame.restingFill));
            verify(Qt.colorEqual(frame.flashColor, AppColors.accent));
            frame.highlighted = true;
            verify(frame.flashing);
            tryVerify(() => frame.value > 0.5, 1000);
            // A new jump to the same message starts the flash again from the start.
            frame.jumpGeneration += 1;
            verify(frame.value < 0.1);
            verify(frame.flashing);
            frame.highlighted = false;
            verify(!frame.flashing);
            compare(frame.value, 0);
        }

        function test_olderPageKeepsTheReadingPosition() {
            const newer = [];
            for (let i = 0; i < 100; ++i)
                newer.push(text("n" + i, i % 4 < 2 ? "u2" : "u3", "newer message " + i, i % 60));
            const list = makeList(newer);
            list.view.positionViewAtIndex(50, ListView.Center);
            list.awayFromBottom = true;
            waitForRendering(list);
            const before = findChild(row(list, "n50"), "regularBubble").mapToItem(list, 0, 0).y;
            const older = [];
            for (let i = 0; i < 50; ++i) {
                const m = text("o" + i, "u2", "older message " + i, i);
                m.created_at = new Date(2025, 4, 1, 9, i).toISOString();
                older.push(m);
            }
            list.listModel.setMessagesJson(older.concat(newer));
            waitForRendering(list);
            const after = findChild(row(list, "n50"), "regularBubble").mapToItem(list, 0, 0).y;
            fuzzyCompare(after, before, 1);
        }

        function test_newMessagesFollowOnlyAtTheBottomOrWhenOwn() {
            const messages = [];
            for (let i = 0; i < 80; ++i)
                messages.push(text("n" + i, "u2", "message " + i, i % 60));
            const list = makeList(messages);
            list.view.positionViewAtEnd();
            waitForRendering(list);
            verify(!list.awayFromBottom);
            list.view.contentY -= 300;
            tryVerify(() => list.awayFromBottom, 500);
            const reading = findChild(row(list, "n75"), "regularBubble");
            const readingAt = reading.mapToItem(list, 0, 0).y;
            messages.push(text("incoming", "u3", "new", 59));
            list.listModel.setMessagesJson(messages);
            waitForRendering(list);
            wait(50);
            fuzzyCompare(reading.mapToItem(list, 0, 0).y, readingAt, 1);
            messages.push(text("mine", "me", "my own", 59));
            list.listModel.setMessagesJson(messages);
            tryVerify(() => {
                    const mine = row(list, "mine");
                    if (!mine)
                        return false;
                    const bottom = mine.mapToItem(list, 0, mine.height).y;
                    return bottom > list.height - 60 && bottom <= list.height;
                }, 1000);
            verify(!list.awayFromBottom);
        }

        // The user's message, sent before the room's messages came, is the only row; then the
        // room's page arrives above it: the view stays at the user's message at the bottom.
        function test_pageArrivingAboveTheOnlyRowKeepsTheEnd() {
            const mine = text("mine", "me", "just sent", 59);
            const list = makeList([mine]);
            const messages = [];
            for (let i = 0; i < 50; ++i)
                messages.push(text("n" + i, i % 3 ? "u2" : "u3", "message " + i, i % 59));
            messages.push(mine);
            list.listModel.setMessagesJson(messages);
            waitForRendering(list);
            tryVerify(() => Math.abs(list.view.endY - list.view.contentY) < 1, 1000);
            wait(200);
            fuzzyCompare(list.view.contentY, list.view.endY, 1);
            verify(!list.awayFromBottom);
            const shown = row(list, "mine");
            verify(shown);
            const bottom = shown.mapToItem(list, 0, shown.height).y;
            verify(bottom > list.height - 60 && bottom <= list.height, "the user's message is at the bottom");
        }

        // Every row is laid out again in another language and direction: a room read at its
        // newest message, a long one taller than the view, stays there.
        function test_languageSwitchKeepsTheEnd() {
            const messages = [];
            for (let i = 0; i < 60; ++i)
                messages.push(text("n" + i, i % 2 ? "u2" : "me", "message " + i, i % 60));
            messages.push(text("long", "u2", "A long line of text from another member. ".repeat(90), 59));
            const list = makeList(messages);
            verify(Math.abs(list.view.endY - list.view.contentY) < 1);
            verify(row(list, "long").height > list.height);
            for (const language of ["fa", "en"]) {
                I18n.setLocale(language);
                waitForRendering(list);
                tryVerify(() => !list.resizing && !list.settling, 1000);
                wait(100);
                fuzzyCompare(list.view.contentY, list.view.endY, 1);
                verify(!list.awayFromBottom, language);
            }
        }

        function test_resizeKeepsThePlace() {
            const messages = [];
            for (let i = 0; i < 80; ++i)
                messages.push(text("n" + i, "u2", "message " + i, i % 60));
            const list = makeList(messages);
            // Pinned: the newest message stays at the bottom.
            list.height = 500;
            waitForRendering(list);
            tryVerify(() => !list.resizing, 1000);
            tryVerify(() => Math.abs(list.view.endY - list.view.contentY) < 1, 1000);
            // Reading 500 px above the bottom: the distance stays.
            list.view.contentY = list.view.endY - 500;
            tryVerify(() => list.awayFromBottom, 500);
            list.height = 650;
            waitForRendering(list);
            tryVerify(() => !list.resizing, 1000);
            fuzzyCompare(list.view.endY - list.view.contentY, 500, 2);
        }

        function test_emptyStates() {
            const list = createTemporaryObject(listComponent, window);
            waitForRendering(list);
            verify(findChild(list, "emptyThread").visible);
            list.hasThread = false;
            list.listModel.setMessagesJson([text("a", "u2", "hello", 0)]);
            verify(findChild(list, "noThread").visible);
            verify(!list.view.visible);
            list.hasThread = true;
            list.isLoading = true;
            list.listModel.setMessagesJson([]);
            const placeholder = findChild(list, "loadingPlaceholder");
            verify(placeholder.visible);
            compare(placeholder.layout, AppLoadingSkeleton.Conversation);
            compare(placeholder.itemCount, 4);
            verify(!findChild(list, "emptyThread").visible);
            verify(!findChild(list, "refreshing").visible);
        }

        function test_backdropAndIndicators() {
            const list = createTemporaryObject(listComponent, window);
            list.composerHeight = 60;
            waitForRendering(list);
            // An empty room stands on the backdrop; a letter's or a task's thread does not.
            verify(findChild(list, "emptyBackdrop").visible);
            list.isStandalone = true;
            verify(!findChild(list, "emptyBackdrop").visible);
            verify(findChild(list, "emptyThread").visible);
            const messages = [];
            for (let i = 0; i < 40; ++i)
                messages.push(text("n" + i, "u2", "message " + i, i));
            list.listModel.setMessagesJson(messages);
            waitForRendering(list);
            verify(!findChild(list, "emptyBackdrop").visible);
            const refreshing = findChild(list, "refreshing");
            verify(!refreshing.visible);
            list.isLoadingOlder = true;
            verify(refreshing.visible);
            compare(refreshing.label, qsTrId("loading.older_messages"));
            list.isLoadingOlder = false;
            list.isLoading = true;
            verify(refreshing.visible);
            compare(refreshing.label, qsTrId("loading.refreshing"));
            // It does not catch the pointer meant for the rows under it.
            verify(!refreshing.enabled);

            // Blurred strips run along the top and, over the composer, along the bottom.
            const edges = findChild(list, "blurredList").edges;
            compare(edges.length, 2);
            compare(edges[0].edge, EdgeBlurSide.Top);
            compare(edges[0].size, 64);
            compare(edges[1].edge, EdgeBlurSide.Bottom);
            compare(edges[1].size, 60 + 8 + 24);
            // The software renderer copies no rows into bands: its layers crash on rows that
            // come and go while they are copied.
            const software = GraphicsInfo.api === GraphicsInfo.Software;
            compare(findChild(list, "edgeBlurBand") === null, software);
            list.width = 500;
            compare(findChild(list, "blurredList").edges[0].size, 84);
        }

        function test_replyPreview() {
            const bar = createTemporaryObject(previewComponent, window, {
                    "message": {
                        "id": "f1",
                        "sender": {
                            "id": "u2",
                            "display_name": "Sara"
                        },
                        "body": "forward me"
                    },
                    "isReply": false
                });
            compare(findChild(bar, "replyTitle").text, qsTrId("chat.forwarded_message"));
            compare(findChild(bar, "replyPreviewText").text, "forward me");
            let cancelled = 0;
            bar.onCancel = () => ++cancelled;
            mouseClick(findChild(bar, "replyClose"));
            compare(cancelled, 1);

            // A reply to a message without a sender names nobody; an SVG is no thumbnail.
            bar.isReply = true;
            bar.message = {
                "id": "r1",
                "body": "",
                "attachments": [{
                        "id": "s1",
                        "kind": "image",
                        "file_name": "logo.svg",
                        "mime_type": "image/svg+xml"
                    }]
            };
            compare(bar.senderName, "");
            verify(findChild(bar, "replyTitle").text.indexOf(I18n.fill(qsTrId("chat.replying_to"), [""])) === 0);
            compare(bar.preview.thumbnail, undefined);
            verify(!findChild(bar, "replyThumbnail").visible);
            bar.message = {
                "id": "r2",
                "body": "",
                "attachments": [{
                        "id": "p1",
                        "kind": "image",
                        "file_name": "photo.png",
                        "mime_type": "image/png",
                        "url": "/media/attachments/photo_a.png"
                    }]
            };
            verify(bar.preview.thumbnail !== undefined);
            const thumbnail = findChild(bar, "replyThumbnail");
            verify(thumbnail.visible);
            compare(thumbnail.attachment.id, "p1");
        }

        function test_fileTypeIcon() {
            const icon = createTemporaryObject(iconComponent, window, {
                    "fileName": "Report.PDF"
                });
            compare(icon.asset, "assets/icons/common/document_pdf_bold.svg");
            icon.isVideo = true;
            compare(icon.asset, "assets/icons/common/video_bold.svg");
            verify(String(AppIcons.url(icon.asset)) !== "");
        }
    }
}
