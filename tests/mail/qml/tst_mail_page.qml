import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit
import Vesk.Mail

// The harness's context properties (harness, screenshotDir) are unknown to qmllint.
// qmllint disable unqualified

// The mail page over the stand-in: the list with its tabs and paging, the route's letter
// opened once and closing back to "/mail", a reply typed in the thread, the toolbar's actions
// and a row's menu.
Rectangle {
    id: window
    width: 1200
    height: 760
    color: AppColors.card
    LayoutMirroring.enabled: I18n.rightToLeft
    LayoutMirroring.childrenInherit: true

    MailPage {
        id: page
        anchors.fill: parent
        screens: harness.screens
        windowWidth: window.width
    }

    TestCase {
        name: "MailPage"
        when: windowShown

        function list() {
            return findChild(page, "mailboxList");
        }
        // The row shown for a letter: a delegate the list has parked for reuse keeps its
        // letter's row, invisible, until it is reused.
        function rowOf(letterId) {
            const items = list().contentItem.children;
            for (let i = 0; i < items.length; ++i) {
                if (!items[i].visible)
                    continue;
                const row = findChild(items[i], "letterRow_" + letterId);
                if (row !== null)
                    return row;
            }
            return null;
        }
        function loaded() {
            return page.mailbox !== null && !page.mailbox.isLoading && !page.mailbox.isRefreshing;
        }
        function openDialog(id) {
            tryVerify(() => AppDialogs.isOpen(id), 5000);
            const dialog = AppDialogs.dialogFor(id);
            tryCompare(dialog, "opened", true);
            return dialog;
        }

        function init() {
            harness.clear();
        }

        function test_a_list_tabs_and_paging() {
            tryVerify(loaded, 10000);
            compare(page.mailbox.folder, 0);
            verify(page.mailbox.rows.count > 0);
            page.mailbox.setFolder(1);
            tryVerify(() => loaded() && page.mailbox.folder === 1, 10000);
            compare(page.mailbox.rows.count, 25);
            // A row's parts are made in the frames after the rows arrive.
            tryVerify(() => rowOf(harness.parafLetterId()) !== null);
            // The list's footer offers the next page.
            const more = findChild(list(), "mailLoadMore");
            verify(more !== null && more.visible);
            // Scrolling to the end asks for the next page once.
            list().positionViewAtEnd();
            tryVerify(() => page.mailbox.rows.count > 25, 10000);
            verify(!page.mailbox.hasMore);
            // A search with no result shows its own empty state.
            page.mailbox.setSearch("nothing like this");
            tryVerify(() => loaded() && page.mailbox.rows.count === 0, 10000);
            compare(page.mailbox.emptyTitleKey, "mail.no_results");
            const empty = findChild(list(), "mailEmpty");
            verify(empty !== null && empty.visible);
            compare(empty.title, qsTrId("mail.no_results"));
            page.mailbox.setSearch("");
            tryVerify(() => loaded() && page.mailbox.rows.count > 0, 10000);
        }

        function test_b_route_letter_opens_once_and_closing_returns() {
            tryVerify(loaded, 10000);
            const id = harness.screens.letterDialogId(harness.workspaceId(), harness.parafLetterId());
            page.letterId = harness.parafLetterId();
            const dialog = openDialog(id);
            tryVerify(() => dialog.letter.hasLetter, 10000);
            // A rebuild with the same route opens nothing more.
            page.compose = false;
            wait(50);
            compare(AppDialogs.dialogFor(id), dialog);
            dialog.finish(null);
            tryVerify(() => !AppDialogs.isOpen(id));
            tryCompare(harness.locations, "length", 1);
            compare(harness.locations[0], "/mail");
            page.letterId = "";
        }

        function test_c_reply_paraf_label_print_forward() {
            tryVerify(loaded, 10000);
            const id = harness.screens.letterDialogId(harness.workspaceId(), harness.parafLetterId());
            page.mailbox.openLetterRequested(harness.parafLetterId());
            const dialog = openDialog(id);
            const letter = dialog.letter;
            tryVerify(() => letter.hasLetter && !letter.isRefreshing, 10000);
            const before = letter.thread.count;
            // The letter's files are the shared attachment rows, which open and download them.
            const file = findChild(dialog.contentItem, "letterAttachment");
            verify(file !== null);
            compare(file.attachment.download_url, letter.attachments[0].download_url);

            // A reply typed in the thread goes out escaped and shows as the newest message.
            const field = findChild(dialog.contentItem, "replyField");
            verify(field !== null);
            letter.draftText = "<i>yes</i>\nsigned";
            letter.sendReply();
            tryVerify(() => letter.thread.count === before + 1, 10000);
            const bodies = harness.replyBodies(harness.parafLetterId());
            compare(bodies[bodies.length - 1], "<p>&lt;i&gt;yes&lt;&#47;i&gt;<br>signed</p>");
            tryCompare(letter, "draftText", "");

            // Sign-off with a note; the paraf entry then leaves the toolbar.
            verify(letter.toolbar.some(entry => entry.action === "paraf"));
            letter.recordParaf("ok");
            tryCompare(harness, "lastParafNote", "ok", 10000);
            tryVerify(() => !letter.isUpdating, 10000);

            // A label, then printing and forwarding.
            letter.changeLabel("فوری");
            tryVerify(() => !letter.isUpdating && letter.labelText === "فوری", 10000);
            letter.print();
            tryCompare(harness.printed, "length", 1);
            verify(harness.printed[0].endsWith(".pdf " + harness.printed[0].split(" ")[1]));
            // A secondary click on a message in the thread makes it the reply's target.
            const thread = findChild(dialog.contentItem, "messageList");
            verify(thread !== null);
            const last = thread.itemAtIndex(thread.count - 1);
            verify(last !== null);
            mouseClick(last, last.width / 2, last.height / 2, Qt.RightButton);
            tryVerify(() => letter.replyTargetId !== "", 5000);
            // The chat's reply bar names it over the composer, and the list's last message
            // stays above both.
            const bar = findChild(dialog.contentItem, "letterReplyBar");
            const messages = findChild(dialog.contentItem, "letterThreadList");
            const field2 = findChild(dialog.contentItem, "replyField");
            tryVerify(() => bar.visible);
            compare(bar.message.id, letter.replyTargetId);
            compare(messages.composerHeight, field2.height + bar.height);
            // Laid out under the bar at the next frame.
            tryVerify(() => field2.y >= bar.y + bar.height);
            mouseClick(findChild(bar, "replyClose"));
            tryCompare(letter, "replyTargetId", "");
            verify(!bar.visible);
            compare(messages.composerHeight, field2.height);
            // Forwarding opens the composer of this letter over the view.
            letter.forward();
            const composerId = harness.screens.composerDialogId(harness.workspaceId(), "forward", harness.parafLetterId());
            const composer = openDialog(composerId);
            compare(composer.mode, "forward");
            // The composer gets the subject as it is; the view shows it isolated.
            compare("\u2068" + composer.letterSubject + "\u2069", letter.subject);
            composer.closeComposer();
            tryVerify(() => !AppDialogs.isOpen(composerId));
            dialog.finish(null);
            tryVerify(() => !AppDialogs.isOpen(id));
            // Opened from a row: the route is left alone.
            compare(harness.locations.length, 0);
        }

        function test_d_row_menu_opens_at_the_pointer() {
            page.mailbox.setFolder(1);
            tryVerify(() => loaded() && page.mailbox.folder === 1, 10000);
            list().positionViewAtBeginning();
            tryVerify(() => rowOf(harness.parafLetterId()) !== null);
            const row = rowOf(harness.parafLetterId());
            waitForRendering(list());
            const screen = findChild(page, "mailboxScreen");
            mouseClick(row, 40, 20, Qt.RightButton);
            tryVerify(() => screen.openMenu !== null && screen.openMenu.opened, 5000);
            const menu = screen.openMenu;
            // The letter was opened above: the user's entry offers to mark it unread again.
            verify(findChild(menu.contentItem, "menuEntry_unread") !== null);
            verify(findChild(menu.contentItem, "menuEntry_archive") !== null);
            const print = findChild(menu.contentItem, "menuEntry_print");
            verify(print !== null);
            mouseClick(print);
            // The menu closes first; then the letter prints.
            tryVerify(() => !menu.opened, 5000);
            tryCompare(harness.printed, "length", 1, 10000);

            // Marked unread through the menu, the row's next menu offers to mark it read.
            mouseClick(rowOf(harness.parafLetterId()), 40, 20, Qt.RightButton);
            tryVerify(() => screen.openMenu !== menu && screen.openMenu !== null && screen.openMenu.opened, 5000);
            mouseClick(findChild(screen.openMenu.contentItem, "menuEntry_unread"));
            tryVerify(() => loaded() && page.mailbox.folder === 0, 10000);
            page.mailbox.setFolder(1);
            tryVerify(() => loaded() && page.mailbox.folder === 1, 10000);
            list().positionViewAtBeginning();
            tryVerify(() => rowOf(harness.parafLetterId()) !== null);
            waitForRendering(list());
            const again = screen.openMenu;
            mouseClick(rowOf(harness.parafLetterId()), 40, 20, Qt.RightButton);
            tryVerify(() => screen.openMenu !== again && screen.openMenu.opened, 5000);
            verify(findChild(screen.openMenu.contentItem, "menuEntry_read") !== null);
            verify(findChild(screen.openMenu.contentItem, "menuEntry_unread") === null);
            screen.openMenu.close();
        }
    }
}
