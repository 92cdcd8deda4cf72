import QtQuick
import QtTest
import Vesk.Ai
import Vesk.Core
import Vesk.UiKit

// The message views' behaviour: what an answer renders and copies, the code block's copy
// acknowledgement, the bubbles' widths and states, the thinking panel's click guard and the
// menus a right click opens (once).
Item {
    id: window
    width: 800
    height: 900

    Component {
        id: markdownComponent
        AiMarkdownView {
            width: 600
            throttleMs: 0
        }
    }
    Component {
        id: scrolledComponent
        Flickable {
            property alias view: scrolledView
            width: 600
            height: 200
            clip: true
            contentHeight: scrolledView.implicitHeight
            AiMarkdownView {
                id: scrolledView
                width: 600
                throttleMs: 0
            }
        }
    }
    Component {
        id: assistantComponent
        AiAssistantMessageBubble {
            maxWidth: 600
        }
    }
    Component {
        id: userComponent
        AiUserMessageBubble {
            maxWidth: 600
        }
    }
    Component {
        id: textsComponent
        AiMessageTexts {
        }
    }

    Component {
        id: avatarComponent
        AiModelAvatar {
        }
    }
    Component {
        id: plainComponent
        DirectionalPlainText {
            width: 400
        }
    }

    Component {
        id: stripComponent
        AiConversationActionsMenu {
            width: 700
            webAddress: "https://app.vesk.io/"
        }
    }
    TextEdit {
        id: pasteTarget
        visible: false
    }

    TestCase {
        name: "MessageViews"
        when: windowShown

        function findNamed(item, name) {
            if (!item)
                return null;
            if (item.objectName === name && item.visible)
                return item;
            const kids = item.children;
            for (let i = 0; i < kids.length; ++i) {
                const found = findNamed(kids[i], name);
                if (found)
                    return found;
            }
            return null;
        }

        function countNamed(item, name) {
            if (!item)
                return 0;
            let n = item.objectName === name && item.visible ? 1 : 0;
            const kids = item.children;
            for (let i = 0; i < kids.length; ++i)
                n += countNamed(kids[i], name);
            return n;
        }

        function init() {
            AiMessageClickGuard.markInteraction();
            wait(210);
        }

        // A bubble made as a row of the conversation's list model makes it: its content and
        // thought in a texts holder that has them before the bubble is made.
        function bubbleOf(component, message) {
            const texts = {};
            const fields = {};
            for (const key in message) {
                if (key === "content" || key === "thought")
                    texts[key] = message[key];
                else
                    fields[key] = message[key];
            }
            // Kept by the window, so that it outlives the bubble as a row's holder does.
            fields.texts = textsComponent.createObject(window, texts);
            return createTemporaryObject(component, window, fields);
        }

        // A bubble handed another message whole, as a row of the conversation's list model is:
        // every field the message does not give takes its default.
        readonly property var answerFields: ({
                "messageId": "",
                "content": "",
                "thought": "",
                "modelId": "",
                "modelName": "",
                "formattedTime": "",
                "isStreaming": false,
                "isError": false,
                "errorMessage": "",
                "isLiked": false,
                "isDisliked": false
            })
        readonly property var promptFields: ({
                "messageId": "",
                "content": "",
                "formattedTime": "",
                "attachments": []
            })
        function show(bubble, fields, message) {
            for (const key in fields) {
                const target = key === "content" || key === "thought" ? bubble.texts : bubble;
                target[key] = key in message ? message[key] : fields[key];
            }
        }

        function test_answer_rows_and_selection_copy() {
            const view = createTemporaryObject(markdownComponent, window, {
                    "text": "Intro **bold** `x`\n- a\n- b\n```py\nx = 1\n```\nAfter"
                });
            tryCompare(view.rowModel, "count", 3);
            const first = findNamed(view, "markdownText");
            verify(first);
            // The inline code's pill is drawn behind it.
            tryVerify(() => first.parent.decorations.length === 1 && first.parent.decorations[0].kind === "code");
            first.selectAll();
            compare(view.selectedText, "Intro bold x\n\n•  a\n•  b");
            // Selecting in the code block takes the selection over.
            const code = findNamed(view, "codeLines");
            code.selectAll();
            compare(view.selectedText, "x = 1");
            compare(first.selectedText, "");
            // The selection tool bar offers the copy over it, and goes once it copied, until
            // the selection changes.
            const toolbar = findNamed(view, "selectionToolbar");
            verify(toolbar);
            tryVerify(() => toolbar.visible);
            for (const language of ["fa", "en"])
                for (const dark of [false, true]) {
                    I18n.setLocale(language);
                    AppColors.setDark(dark, false);
                    waitForRendering(view);
                    grabImage(view).save(screenshotDir + "/selection_toolbar_" + language + "_" + (dark ? "dark" : "light") + ".png");
                }
            I18n.setLocale("fa");
            AppColors.setDark(false, false);
            mouseClick(toolbar);
            tryVerify(() => !toolbar.visible);
            compare(view.selectedText, "x = 1");
            first.selectAll();
            tryVerify(() => toolbar.visible);
            code.deselect();
            first.deselect();
            compare(view.selectedText, "");
            verify(!toolbar.visible);
        }

        // A long answer in a clipped view draws only its rows in sight; scrolling swaps them.
        function test_rows_out_of_sight_are_hidden() {
            const blocks = [];
            for (let i = 0; i < 8; ++i)
                blocks.push("Paragraph " + i + "\n```\ncode " + i + "\n```");
            const flick = createTemporaryObject(scrolledComponent, window, {
                    "view.text": blocks.join("\n")
                });
            tryCompare(flick.view.rowModel, "count", 16);
            waitForRendering(flick);
            const rows = findChild(flick.view, "markdownRows").children;
            const shown = () => {
                const result = [];
                for (let i = 0; i < rows.length; ++i) {
                    if (rows[i].item)
                        result.push(rows[i].item.visible);
                }
                return result;
            };
            verify(flick.contentHeight > 2 * flick.height);
            compare(shown()[0], true);
            compare(shown()[15], false);
            flick.contentY = flick.contentHeight - flick.height;
            waitForRendering(flick);
            compare(shown()[0], false);
            compare(shown()[15], true);
            // Hidden rows keep their place.
            compare(rows[15].y + rows[15].height, flick.view.implicitHeight);
        }

        function test_code_block() {
            const lines = [];
            for (let i = 1; i <= 10; ++i)
                lines.push("line " + i + "\tend");
            const view = createTemporaryObject(markdownComponent, window, {
                    "text": "```Python\n" + lines.join("\n") + "\n\n\n```"
                });
            tryCompare(view.rowModel, "count", 1);
            const label = findNamed(view, "codeLabel");
            compare(label.text, "python");
            const block = label.parent.parent.parent;
            compare(block.gutterWidth, 38);
            compare(block.layout.lines.length, 10);
            compare(block.layout.lines[0], "line 1  end");
            const button = findNamed(view, "codeCopyButton");
            mouseClick(button);
            verify(block.copied);
            verify(AiMessageClickGuard.wasInteractionRecent());
            wait(1000);
            mouseClick(button);
            // The first click's two seconds end the acknowledgement.
            tryCompare(block, "copied", false, 1500);
        }

        // A line that wraps once the view narrows pushes the next line's number down with it.
        function test_code_line_numbers_follow_the_wrapping() {
            const view = createTemporaryObject(markdownComponent, window, {
                    "text": "```py\n" + "word ".repeat(40) + "\nsecond = 2\n```"
                });
            tryCompare(view.rowModel, "count", 1);
            const lines = findNamed(view, "codeLines");
            // The number of the second line, and where that line starts.
            const second = () => {
                const children = lines.parent.children;
                for (let i = 0; i < children.length; ++i) {
                    if (children[i].objectName === "codeLineNumber" && children[i].text === "2")
                        return children[i];
                }
                return null;
            };
            const start = lines.text.indexOf("second");
            const placed = () => second() !== null && Math.abs(second().y - (10 + lines.positionToRectangle(start).y)) < 0.5;
            view.width = 2000;
            tryVerify(placed);
            const wide = second().y;
            view.width = 300;
            tryVerify(() => 10 + lines.positionToRectangle(start).y > wide);
            tryVerify(placed);
        }

        // A block too long to draw in place opens whole in the long-text view, in the face of
        // the code block's own lines, not the language's.
        function test_whole_code_reads_in_the_code_face() {
            const lines = [];
            for (let i = 1; i <= 250; ++i)
                lines.push("value_" + i + " = " + i);
            const view = createTemporaryObject(markdownComponent, window, {
                    "text": "```py\n" + lines.join("\n") + "\n```"
                });
            tryCompare(view.rowModel, "count", 1);
            const more = findNamed(view, "showWholeCode");
            verify(more !== null);
            mouseClick(more);
            let pieces = null;
            tryVerify(() => (pieces = findNamed(window.parent, "longTextPieces")) !== null);
            tryVerify(() => pieces.count > 0 && pieces.itemAtIndex(0) !== null);
            const piece = pieces.itemAtIndex(0);
            compare(piece.font.family, AiMessageLooks.codeBlockFamily());
            verify(piece.font.family !== piece.resolvedStyle.family);
        }

        function test_assistant_states_data() {
            return [{
                    "tag": "empty and done: no space",
                    "message": {
                        "messageId": "a",
                        "content": ""
                    },
                    "height": 0
                }, {
                    "tag": "streaming without text: dots and badge",
                    "message": {
                        "messageId": "a",
                        "content": "",
                        "isStreaming": true
                    },
                    "dots": true,
                    "badge": true
                }, {
                    "tag": "streaming with text",
                    "message": {
                        "messageId": "a",
                        "content": "Hello",
                        "isStreaming": true
                    },
                    "badge": true
                }, {
                    "tag": "a failed answer shows its error",
                    "message": {
                        "messageId": "a",
                        "content": "",
                        "isError": true,
                        "errorMessage": "No answer"
                    },
                    "error": true
                }];
        }

        function test_assistant_states(data) {
            const bubble = bubbleOf(assistantComponent, data.message);
            if (data.height === 0) {
                compare(bubble.implicitHeight, 0);
                return;
            }
            verify(bubble.implicitHeight > 40);
            compare(findNamed(bubble, "typingDots") !== null, data.dots === true);
            compare(findNamed(bubble, "generatingBadge") !== null, data.badge === true);
            compare(findNamed(bubble, "answerError") !== null, data.error === true);
            // Hidden, the looping dots and badge stop, so a finished answer draws no frames.
            const dots = findChild(bubble, "typingDots");
            const badge = findChild(bubble, "generatingBadge");
            compare(dots.shown, data.dots === true);
            compare(badge.shown, data.badge === true);
        }

        function test_assistant_widths() {
            const bubble = bubbleOf(assistantComponent, {
                    "messageId": "a",
                    "content": "Yes",
                    "modelName": "GPT",
                    "formattedTime": "9:05"
                });
            compare(bubble.frame.width, 160);
            show(bubble, answerFields, {
                    "messageId": "a",
                    "content": "Run:\n```\nls\n```"
                });
            // The fence is seen by the answer's next layout, at most a frame later.
            tryCompare(bubble.frame, "width", 600);
            show(bubble, answerFields, {
                    "messageId": "a",
                    "content": "Yes",
                    "thought": "hmm"
                });
            compare(bubble.frame.width, 600);
            // A text that filled a narrow row is measured again in a wider one.
            bubble.maxWidth = 300;
            show(bubble, answerFields, {
                    "messageId": "b",
                    "content": "A sentence that fills a narrow row of three hundred"
                });
            compare(bubble.frame.width, 300);
            tryVerify(() => bubble.measuredFull);
            bubble.maxWidth = 800;
            verify(bubble.frame.width > 300 && bubble.frame.width < 800);
        }

        function test_model_logo_tint_data() {
            return [{
                    "tag": "claude keeps its colours",
                    "modelId": "anthropic/Claude-3",
                    "tinted": false
                }, {
                    "tag": "gemini keeps its colours",
                    "modelId": "GEMINI-pro",
                    "tinted": false
                }, {
                    "tag": "deepseek keeps its colours",
                    "modelId": "deepseek-chat",
                    "tinted": false
                }, {
                    "tag": "the generic logo takes the text colour",
                    "modelId": "gpt-4o",
                    "tinted": true
                }];
        }

        function test_model_logo_tint(data) {
            const avatar = createTemporaryObject(avatarComponent, window, {
                    "modelId": data.modelId
                });
            const logo = findNamed(avatar, "modelLogo");
            verify(Qt.colorEqual(logo.color, data.tinted ? AppColors.text : "transparent"));
        }

        function test_plain_text_line_height() {
            const view = createTemporaryObject(plainComponent, window, {
                    "text": "one\ntwo\nthree",
                    "lineHeight": 1
                });
            const single = view.implicitHeight;
            verify(single > 0);
            view.lineHeight = 2;
            tryVerify(() => view.implicitHeight > 1.8 * single);
        }

        function test_thinking_panel_toggles_and_guards_the_click() {
            const bubble = bubbleOf(assistantComponent, {
                    "messageId": "a",
                    "content": "Answer",
                    "thought": "Because"
                });
            verify(findNamed(bubble, "thinkingPanel"));
            compare(findNamed(bubble, "thoughtText"), null);
            verify(!AiMessageClickGuard.wasInteractionRecent());
            mouseClick(findNamed(bubble, "thinkingHeader"));
            verify(bubble.thinkingExpanded);
            verify(findNamed(bubble, "thoughtText"));
            verify(AiMessageClickGuard.wasInteractionRecent());
        }

        function test_right_click_opens_one_menu() {
            const bubble = bubbleOf(assistantComponent, {
                    "messageId": "a",
                    "content": "Answer",
                    "isLiked": true,
                    "regenerateAction": () => {}
                });
            const overlay = bubble.Window.window.contentItem;
            mousePress(bubble.frame, 20, 20, Qt.RightButton);
            mouseRelease(bubble.frame, 20, 20, Qt.RightButton);
            tryVerify(() => findNamed(overlay, "assistantMessageMenu") !== null);
            compare(countNamed(overlay, "assistantMessageMenu"), 1);
            verify(findNamed(overlay, "menuItem_regenerate"));
            const like = findNamed(overlay, "menuItem_like");
            compare(like.variant, AppDropdownItemLook.Success);
            // Choosing copy closes the menu and copies.
            findNamed(overlay, "menuItem_copy").tapAction();
            tryVerify(() => findNamed(overlay, "assistantMessageMenu") === null);
        }

        // Touch on either bubble's text: only a short, still tap opens the menu; a swipe, a
        // diagonal drift past 12 px or a long press does not.
        function test_touch_opens_the_menu_only_for_a_short_tap_data() {
            const kinds = [["answer", "assistantMessageMenu"], ["prompt", "userMessageMenu"]];
            // "text": on the message's text, which takes the touch for its selection; "edge":
            // in the frame's padding, where nothing else does.
            const touches = [["short tap", "text", [], 0, true], ["short tap", "edge", [], 0, true], ["quick swipe", "text", [[15, 0], [40, 0], [80, 0]], 0, false], ["quick swipe", "edge", [[15, 0], [40, 0], [80, 0]], 0, false], ["diagonal drift", "edge", [[5, 5], [9, 9]], 0, false], ["long press", "text", [], 320, false]];
            const rows = [];
            for (const kind of kinds)
                for (const touch of touches)
                    rows.push({
                            "tag": kind[0] + ": " + touch[0] + " on the " + touch[1],
                            "assistant": kind[0] === "answer",
                            "menu": kind[1],
                            "onText": touch[1] === "text",
                            "path": touch[2],
                            "holdMs": touch[3],
                            "opens": touch[4]
                        });
            return rows;
        }

        function test_touch_opens_the_menu_only_for_a_short_tap(data) {
            const bubble = bubbleOf(data.assistant ? assistantComponent : userComponent, {
                    "messageId": "m",
                    "content": "A message long enough to swipe across its bubble"
                });
            const overlay = bubble.Window.window.contentItem;
            const target = bubble.frame;
            // The prompt's text settles its line heights as it is first polished; the finger
            // goes where the text is drawn.
            waitForRendering(bubble);
            const x = 20;
            const y = data.onText ? target.height / 2 : 4;
            const touch = touchEvent(target);
            touch.press(0, target, x, y).commit();
            for (const step of data.path)
                touch.move(0, target, x + step[0], y + step[1]).commit();
            if (data.holdMs > 0)
                wait(data.holdMs);
            const last = data.path.length > 0 ? data.path[data.path.length - 1] : [0, 0];
            touch.release(0, target, x + last[0], y + last[1]).commit();
            if (data.opens) {
                tryVerify(() => findNamed(overlay, data.menu) !== null);
                compare(countNamed(overlay, data.menu), 1);
                findNamed(overlay, "menuItem_copy").tapAction();
                tryVerify(() => findNamed(overlay, data.menu) === null);
            } else {
                wait(50);
                compare(findNamed(overlay, data.menu), null);
            }
        }

        function test_conversation_strip() {
            const strip = createTemporaryObject(stripComponent, window);
            // No conversation: the new-chat title, no share or delete.
            compare(findNamed(strip, "conversationTitle").text, qsTrId("ai.new_chat_global"));
            compare(findNamed(strip, "shareConversationButton"), null);
            strip.conversation = {
                "id": "c1",
                "title": "Trip plan",
                "projectId": "p7"
            };
            compare(findNamed(strip, "conversationTitle").text, "Trip plan");
            // Without a view model to delete through, there is no delete button.
            compare(findNamed(strip, "deleteConversationButton"), null);
            findNamed(strip, "shareConversationButton").tapAction();
            pasteTarget.text = "";
            pasteTarget.paste();
            compare(pasteTarget.text, "https://app.vesk.io/projects/p7/ai/conversation/c1");
            // An empty title stays empty.
            strip.conversation = {
                "id": "c2",
                "title": ""
            };
            compare(findNamed(strip, "conversationTitle").text, "");
            // A conversation without a title reads as a new chat.
            strip.conversation = {
                "id": "c3"
            };
            compare(findNamed(strip, "conversationTitle").text, qsTrId("ai.new_chat_global"));
        }

        function test_user_bubble() {
            const bubble = bubbleOf(userComponent, {
                    "messageId": "u",
                    "content": "Hi",
                    "formattedTime": "9:05"
                });
            verify(bubble.frame.width >= 72 && bubble.frame.width < 120);
            compare(bubble.frame.x + bubble.frame.width, 600);
            show(bubble, promptFields, {
                    "messageId": "u",
                    "content": "a very long line that certainly reaches the whole width of the bubble column, and then some more words to make sure it wraps"
                });
            compare(bubble.frame.width, 600);
            let edited = "";
            bubble.editPromptAction = text => edited = text;
            bubble.runAction("regenerate");
            compare(edited, bubble.content);
        }
    }
}
