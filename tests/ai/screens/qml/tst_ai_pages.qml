import QtQuick
import QtTest
import Vesk.Ai
import Vesk.Core
import Vesk.UiKit

// The AI pages over the view models and the stand-in: a prompt from the start page is handed to
// the conversation page, which shows the answer as it streams and takes the conversation's own
// route; stop, regenerate, the history's search, opening and deleting, and the navigator. The
// view models and the stand-in come from the test's main as aiChat, aiHistory and aiShell.
// qmllint disable unqualified
Item {
    id: window
    width: 1000
    height: 760

    property var locations: []
    property var replaced: []

    Component {
        id: startComponent
        ProjectAiChatPage {
            anchors.fill: parent
            history: aiHistory
            chat: aiChat
            projects: [{
                    "id": aiShell.websiteProjectId(),
                    "title": "Website",
                    "icon": "widget",
                    "color": "#2590B8"
                }]
            navigate: location => window.locations.push(location)
        }
    }
    Component {
        id: chatComponent
        AiChatPage {
            anchors.fill: parent
            chat: aiChat
            user: ({
                    "id": "u1",
                    "name": "Demo"
                })
            navigate: location => window.locations.push(location)
            replaceRoute: location => window.replaced.push(location)
        }
    }

    Component {
        id: pageWindowComponent
        Window {
            width: 600
            height: 400
            visible: true
        }
    }

    TestCase {
        name: "AiPages"
        when: windowShown

        function findAll(item, name, out) {
            if (!item)
                return out;
            if (item.objectName === name && item.visible)
                out.push(item);
            const kids = item.children;
            for (let i = 0; i < kids.length; ++i)
                findAll(kids[i], name, out);
            return out;
        }

        // A message of the open conversation as its list model holds it.
        function messageAt(row) {
            const messages = aiChat.messages;
            const at = messages.index(row, 0);
            return {
                "id": messages.data(at, AiMessageListModel.IdRole),
                "content": messages.data(at, AiMessageListModel.ContentRole),
                "isStreaming": messages.data(at, AiMessageListModel.IsStreamingRole)
            };
        }

        function lastMessage() {
            return aiChat.messages.count ? messageAt(aiChat.messages.count - 1) : null;
        }

        function init() {
            window.locations = [];
            window.replaced = [];
        }

        function test_a_a_prompt_from_the_start_page_streams_on_the_conversation_page() {
            aiHistory.load(false);
            const start = createTemporaryObject(startComponent, window);
            tryVerify(() => findAll(start, "historyRow", []).length >= 3, 5000);
            aiHistory.promptText = "  سلام، برنامه این هفته را بنویس ";
            start.promptInput.submitted();
            compare(window.locations, ["/ai/conversation/new"]);
            compare(aiHistory.promptText, "");
            start.destroy();
            const page = createTemporaryObject(chatComponent, window, {
                    "conversationId": "new"
                });
            // The prompt and the answer's first words show while it still streams.
            tryVerify(() => findAll(page, "aiChatMessageRow", []).length === 2, 3000);
            tryVerify(() => lastMessage().isStreaming && lastMessage().content !== "", 5000);
            const partial = lastMessage().content;
            const streamingRows = findAll(page, "aiChatMessageRow", []);
            compare(streamingRows[1].texts.content, partial);
            tryVerify(() => !aiChat.isGenerating, 15000);
            verify(lastMessage().content.length > partial.length);
            verify(lastMessage().content.startsWith(partial));
            compare(messageAt(0).content, "سلام، برنامه این هفته را بنویس");
            // The rows that showed the stream show the whole answer under the server's ids:
            // neither the words nor the ids made them anew.
            const rows = findAll(page, "aiChatMessageRow", []);
            compare(rows.length, 2);
            verify(rows[0] === streamingRows[0] && rows[1] === streamingRows[1]);
            compare(rows[1].messageId, lastMessage().id);
            compare(rows[1].bubble.texts.content, lastMessage().content);
            verify(!rows[1].isStreaming);
            // The server's id replaces the draft's route; the page keeps what it shows.
            tryCompare(window.replaced, "length", 1);
            const id = aiChat.conversation.id;
            compare(window.replaced[0], "/ai/conversation/" + id);
            page.conversationId = id;
            wait(50);
            verify(!aiChat.isLoading);
            compare(page.scrolledConversationId, id);
            verify(page.list.opacity === 1);
        }

        function test_b_stop_then_regenerate() {
            const page = createTemporaryObject(chatComponent, window, {
                    "conversationId": aiChat.conversation.id
                });
            tryVerify(() => page.showContent);
            aiChat.promptText = "stand-in:long write the release notes";
            page.promptInput.submitted();
            tryVerify(() => aiChat.isGenerating && lastMessage().content.length > 0, 5000);
            verify(page.promptInput.isGenerating);
            page.promptInput.stopAction();
            tryVerify(() => !aiChat.isGenerating, 3000);
            verify(!lastMessage().isStreaming);
            const stoppedId = lastMessage().id;

            // Only the last answer offers regenerate.
            const rows = findAll(page, "aiChatMessageRow", []);
            const last = rows[rows.length - 1];
            verify(last.bubble.regenerateAction !== null);
            verify(rows[1].bubble.regenerateAction === null);
            last.bubble.regenerateAction();
            tryVerify(() => aiChat.isGenerating, 3000);
            aiChat.stop();
            tryVerify(() => !aiChat.isGenerating, 3000);
            verify(lastMessage().id !== stoppedId || lastMessage().content !== "");
        }

        function test_c_history_search_open_and_delete() {
            aiShell.clearProject();
            aiHistory.load(true);
            const start = createTemporaryObject(startComponent, window);
            tryVerify(() => findAll(start, "historyRow", []).length >= 3, 5000);
            const before = findAll(start, "historyRow", []).length;
            start.historyList.changeSearch("Release");
            tryVerify(() => findAll(start, "historyRow", []).length === 1);
            tryVerify(() => !aiHistory.isSearching, 5000);
            start.historyList.changeSearch("");
            tryVerify(() => findAll(start, "historyRow", []).length === before);
            tryVerify(() => !aiHistory.isSearching, 5000);
            wait(100);
            // A conversation of a project opens under the project's path.
            const rows = findAll(start, "historyRow", []);
            const projectRow = rows.find(r => r.hit.projectId === aiShell.websiteProjectId());
            verify(projectRow);
            verify(findAll(projectRow, "historyBadge", []).length === 1);
            mouseClick(projectRow, 20, 10);
            compare(window.locations[0], "/projects/" + aiShell.websiteProjectId() + "/ai/conversation/" + projectRow.hit.id);
            const globalRow = rows.find(r => r.hit.projectId === "" || r.hit.projectId === "global");
            if (globalRow) {
                mouseClick(globalRow, 20, 10);
                compare(window.locations[1], "/ai/conversation/" + globalRow.hit.id);
            }

            // Deleting drops the row once the server agreed.
            const doomed = rows[0].hit.id;
            rows[0].deleteAction(doomed);
            tryVerify(() => findAll(start, "historyRow", []).length === before - 1, 5000);
            verify(!findAll(start, "historyRow", []).some(r => r.hit.id === doomed));
        }

        function test_d_an_empty_search_offers_to_clear_it() {
            const start = createTemporaryObject(startComponent, window);
            tryVerify(() => findAll(start, "historyRow", []).length > 0, 5000);
            start.historyList.changeSearch("zzzz nothing matches");
            tryVerify(() => findAll(start, "historyEmpty", []).length === 1);
            const empty = findAll(start, "historyEmpty", [])[0];
            compare(empty.title, qsTrId("ai.no_results"));
            empty.actionHandler();
            tryVerify(() => findAll(start, "historyRow", []).length > 0);
            compare(start.historyList.searchQuery, "");
        }

        function test_e_navigator_scrolls_and_highlights() {
            const page = createTemporaryObject(chatComponent, window, {
                    "conversationId": "33"
                });
            tryVerify(() => page.showContent && page.messageCount > 1, 5000);
            tryCompare(page, "scrolledConversationId", "33", 5000);
            const bar = findAll(page, "navigatorBar", [])[0];
            verify(bar);
            const marks = findAll(bar, "navigatorMark", []);
            compare(marks.length, page.navigator.rows.count);
            // Sitting at the end: the end row is the active one.
            tryCompare(page.navigator, "activeRow", page.navigator.rows.endRow);
            // A click on the first message's mark scrolls it to the reading line and
            // highlights it.
            const first = page.navigator.rows.more ? 1 : 0;
            mouseClick(bar, 8, page.navigator.rowY(first));
            const id = page.messageModel.idAt(page.navigator.fullIndex(first));
            compare(page.highlightedMessageId, id);
            compare(page.navigator.activeRow, first);
            // The animation lands that message on the reading line.
            const row = page.rowOf(id);
            const target = Math.min(page.maxExtent(), page.list.contentY + row.mapToItem(page.list, 0, 0).y - 82);
            tryVerify(() => !page.navigator.programmaticScroll, 2000);
            verify(page.messageCount !== 50 || Math.abs(page.list.contentY - target) < 1, page.list.contentY + " " + target);
            // The end mark goes back to the end and highlights the last message.
            mouseClick(bar, 8, page.navigator.rowY(page.navigator.rows.endRow));
            compare(page.highlightedMessageId, page.messageModel.idAt(page.messageCount - 1));
        }

        function test_f_dropped_files_join_the_staged_attachments_of_each_page() {
            const notes = aiShell.sampleFile("notes.txt", "meeting notes");
            const clearStart = () => aiHistory.stagedAttachments.forEach(a => aiHistory.removeStagedAttachmentById(a.id));
            clearStart();
            const start = createTemporaryObject(startComponent, window);
            const startZone = findAll(start, "aiStartDropZone", [])[0];
            verify(startZone);
            startZone.filesDropped([notes, aiShell.sampleFile("data.json", "{}")]);
            tryCompare(aiHistory.stagedAttachments, "length", 1);
            compare(aiHistory.stagedAttachments[0].name, "notes.txt");
            compare(start.promptInput.attachments.length, 1);
            clearStart();
            start.destroy();
            const page = createTemporaryObject(chatComponent, window, {
                    "conversationId": aiChat.conversation.id
                });
            tryVerify(() => page.showContent);
            aiChat.clearStagedAttachments();
            const zone = findAll(page, "aiChatDropZone", [])[0];
            verify(zone);
            zone.filesDropped([notes]);
            tryCompare(aiChat.stagedAttachments, "length", 1);
            compare(aiChat.stagedAttachments[0].name, "notes.txt");
            compare(page.promptInput.attachments.length, 1);
            aiChat.clearStagedAttachments();
        }

        function test_g_older_messages_keep_the_message_being_read_in_place() {
            const page = createTemporaryObject(chatComponent, window, {
                    "conversationId": "33"
                });
            tryCompare(page, "scrolledConversationId", "33", 5000);
            verify(page.conversation.hasMoreBefore, "has older pages");
            const before = page.messageCount;
            // Near the top: the next page is asked for once, and merged above.
            page.list.contentY = 40;
            const read = page.captureMessageAnchor();
            verify(read !== null, "a message in view");
            tryVerify(() => page.messageCount > before, 5000);
            tryVerify(() => !page.isRestoringAnchor, 2000);
            wait(50);
            const row = page.rowOf(read.id);
            verify(row, "the read message is still shown");
            verify(Math.abs(row.mapToItem(page.list, 0, 0).y - read.offset) < 1, row.mapToItem(page.list, 0, 0).y + " vs " + read.offset);
            verify(page.list.contentY > 100, "away from the top: " + page.list.contentY);
        }

        function test_h_a_failed_older_page_is_asked_for_again_by_its_retry() {
            // The project's conversation, given older messages before it is first read.
            aiShell.addOlderMessages("32", 120);
            const page = createTemporaryObject(chatComponent, window, {
                    "conversationId": "32"
                });
            tryCompare(page, "scrolledConversationId", "32", 5000);
            verify(page.conversation.hasMoreBefore, "has older pages");
            const before = page.messageCount;
            aiShell.failNextMessagesRead("32");
            page.loadOlderOnce();
            tryVerify(() => aiChat.historyError !== "", 5000);
            compare(page.messageCount, before);
            // At the top, where the paging row is; the error keeps the scroll from asking.
            page.list.contentY = 0;
            wait(100);
            compare(page.messageCount, before);
            const retry = findAll(page, "ai-load-older", [])[0];
            verify(retry, "the paging row offers a retry");
            mouseClick(retry);
            tryVerify(() => page.messageCount > before, 5000);
            compare(aiChat.historyError, "");
        }

        // A conversation that cannot be loaded says so on its page, with a retry, instead of
        // its loading placeholder; the retry brings it once it can be had.
        function test_i_a_conversation_that_cannot_be_loaded_says_so() {
            const page = createTemporaryObject(chatComponent, window, {
                    "conversationId": "no-such-conversation"
                });
            const notice = findChild(page, "conversationUnavailable");
            tryVerify(() => notice.visible, 5000);
            verify(!findChild(page, "conversationLoading").visible);
            // A text in the page's language, never a bare translation key; asked again in each
            // language, as the retry does, since the message is written when the answer comes.
            const isKey = text => /^[a-z_]+(\.[a-z_0-9]+)+$/.test(text);
            for (const language of ["fa", "en"])
                for (const dark of [false, true]) {
                    I18n.setLocale(language);
                    if (!dark) {
                        aiChat.openConversation("no-such-conversation", true);
                        tryVerify(() => !aiChat.isLoading && notice.visible, 5000);
                    }
                    verify(notice.title !== "" && !isKey(notice.title), notice.title);
                    AppColors.setDark(dark, false);
                    wait(100);
                    waitForRendering(page);
                    grabImage(page).save(screenshotDir + "/conversation_unavailable_" + language + "_" + (dark ? "dark" : "light") + ".png");
                }
            I18n.setLocale("fa");
            AppColors.setDark(false, false);
            const retry = findChild(notice, "emptyStateAction");
            verify(retry, "the notice offers a retry");
            mouseClick(retry);
            wait(200);
            tryVerify(() => !aiChat.isLoading && notice.visible, 5000);
            // A conversation that can be had replaces the notice.
            page.conversationId = "33";
            tryCompare(page, "scrolledConversationId", "33", 5000);
            verify(!notice.visible);
        }

        // A deletion is told once the server answered, from the start page, which outlives
        // the conversation page that asked for it: a refusal as an error, an agreement as a
        // success; never a success before the answer.
        function test_j_deletions_are_told_after_the_servers_answer() {
            aiShell.clearProject();
            aiHistory.load(true);
            const start = createTemporaryObject(startComponent, window);
            tryVerify(() => findAll(start, "historyRow", []).length >= 2, 5000);
            const deleted = qsTrId("ai.conversation_deleted");
            const rows = findAll(start, "historyRow", []);
            const fromList = rows[0].hit.id;
            aiShell.failNextMessagesRead(fromList);
            rows[0].deleteAction(fromList);
            verify(AppToasts.message !== deleted);
            tryVerify(() => AppToasts.message !== "" && AppToasts.variant === ColorRole.Error, 5000);
            AppToasts.dismiss(AppToasts.currentId);
            rows[0].deleteAction(fromList);
            tryCompare(AppToasts, "message", deleted, 5000);
            AppToasts.dismiss(AppToasts.currentId);

            // From the conversation page: it leaves as the deletion starts.
            const fromPage = findAll(start, "historyRow", [])[0].hit.id;
            let page = createTemporaryObject(chatComponent, window, {
                    "conversationId": fromPage
                });
            tryCompare(page, "scrolledConversationId", fromPage, 5000);
            aiShell.failNextMessagesRead(fromPage);
            page.deleteOpenConversation(fromPage);
            page.destroy();
            tryVerify(() => AppToasts.message !== "" && AppToasts.variant === ColorRole.Error, 5000);
            AppToasts.dismiss(AppToasts.currentId);
            page = createTemporaryObject(chatComponent, window, {
                    "conversationId": fromPage
                });
            tryCompare(page, "scrolledConversationId", fromPage, 5000);
            page.deleteOpenConversation(fromPage);
            verify(AppToasts.message !== deleted);
            page.destroy();
            tryCompare(AppToasts, "message", deleted, 5000);
            AppToasts.dismiss(AppToasts.currentId);
        }

        // What a page asked to do after the next frame is not done once the page is gone: the
        // window's next frame comes after it. The page has a window of its own, hidden while the
        // page goes so that no frame comes in between.
        function test_k_a_frame_after_the_page_is_gone_finds_nothing_to_do() {
            const frame = createTemporaryObject(pageWindowComponent, window);
            const page = createTemporaryObject(chatComponent, frame.contentItem, {
                    "conversationId": "new"
                });
            waitForRendering(frame.contentItem);
            verify(page.Window.window === frame);
            let calledWhenGone = false;
            page.afterFrame(() => {
                    calledWhenGone = typeof page.scrollToEnd !== "function";
                });
            frame.visible = false;
            page.destroy();
            wait(0);
            verify(typeof page.scrollToEnd !== "function");
            frame.visible = true;
            waitForRendering(frame.contentItem);
            wait(50);
            verify(!calledWhenGone);
        }
    }
}
