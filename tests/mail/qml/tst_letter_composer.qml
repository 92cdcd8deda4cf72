import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit
import Vesk.Mail

// The harness's context properties (harness, screenshotDir) are unknown to qmllint.
// qmllint disable unqualified

// The letter composer over the stand-in: a Persian letter written through the dialog's controls
// (recipient and mention pickers, label, sign-off switch, bold and a list, two files), sent,
// found in the inbox and forwarded with a note; the close rules; screenshots in Persian and
// English.
Rectangle {
    id: window
    width: 1200
    height: 820
    color: AppColors.surface
    LayoutMirroring.enabled: I18n.rightToLeft
    LayoutMirroring.childrenInherit: true

    MailPage {
        id: page
        anchors.fill: parent
        screens: harness.screens
        windowWidth: window.width
    }

    Component {
        id: composerComponent
        LetterComposerDialog {
        }
    }

    TestCase {
        name: "LetterComposer"
        when: windowShown

        function loaded() {
            return page.mailbox !== null && !page.mailbox.isLoading && !page.mailbox.isRefreshing;
        }
        function screen() {
            return findChild(page, "mailboxScreen");
        }
        readonly property string createId: harness.screens.composerDialogId(harness.workspaceId(), "create", "")

        function openComposer() {
            tryVerify(loaded, 10000);
            screen().openComposer();
            const id = harness.screens.composerDialogId(harness.workspaceId(), "create", "");
            tryVerify(() => AppDialogs.isOpen(id), 5000);
            const dialog = AppDialogs.dialogFor(id);
            tryCompare(dialog, "opened", true);
            tryVerify(() => !dialog.composer.membersLoading, 10000);
            return dialog;
        }
        // Opens a member picker and taps the person's row.
        function pick(dialog, pickerName, personName) {
            const popover = findChild(dialog.contentItem, pickerName);
            verify(popover !== null, pickerName);
            mouseClick(popover);
            const popup = findChild(popover, "popover");
            tryCompare(popup, "opened", true);
            const panel = popup.contentItem.item;
            tryVerify(() => panel !== null && panel.picker.rows.length > 0, 5000);
            const person = panel.picker.rows.find(row => row.displayName === personName);
            verify(person !== undefined, personName);
            const row = findChild(panel, "memberRow_" + person.id);
            verify(row !== null);
            mouseClick(row);
            tryVerify(() => panel.picker.isChecked(person.id));
            popover.close();
            tryCompare(popup, "visible", false);
            return person;
        }
        function shoot(dialog, name) {
            wait(300);
            const image = grabImage(window);
            verify(image.width > 0, name);
            image.save(screenshotDir + "/" + name + ".png");
        }
        function fill(dialog, language) {
            const composer = dialog.composer;
            composer.setSubject(language === "fa" ? "گزارش ماهانه" : "Monthly report");
            pick(dialog, "recipientPicker", "کاربر نمونه");
            const add = findChild(dialog.contentItem, "addLabel");
            mouseClick(add);
            tryVerify(() => dialog.labelMenu !== null && dialog.labelMenu.opened, 5000);
            const entry = findChild(dialog.labelMenu.contentItem, "labelEntry_" + harness.screens.labelPresets()[1].key);
            verify(entry !== null);
            mouseClick(entry);
            tryVerify(() => composer.label === harness.screens.labelPresets()[1].title, 5000);
            mouseClick(findChild(dialog.contentItem, "parafSwitch"));
            tryVerify(() => composer.needsParaf);
            const editor = findChild(dialog.contentItem, "bodyEditor");
            editor.forceActiveFocus();
            const lines = language === "fa" ? ["با سلام", "مورد اول", "مورد دوم"] : ["Hello", "First item", "Second item"];
            for (const line of lines) {
                editor.cursorPosition = editor.length;
                editor.insert(editor.length, line);
                editor.cursorPosition = editor.length;
                keyClick(Qt.Key_Return);
            }
            const firstLine = lines[0].length;
            editor.select(0, firstLine);
            mouseClick(findChild(dialog.contentItem, "format_bold"));
            tryVerify(() => findChild(dialog.contentItem, "format_bold").active);
            editor.select(firstLine + 2, firstLine + 2 + lines[1].length + 3);
            mouseClick(findChild(dialog.contentItem, "format_bullets"));
            tryVerify(() => findChild(dialog.contentItem, "format_bullets").active);
            editor.cursorPosition = editor.length;
            pick(dialog, "mentionPicker", "مریم کریمی");
            composer.addFiles([harness.writeFile("گزارش.pdf", 300000), harness.writeFile("جدول.csv", 12)]);
            tryCompare(composer.attachments, "length", 2);
        }

        function init() {
            harness.clear();
            I18n.setLocale("fa");
        }
        function cleanupTestCase() {
            I18n.setLocale("fa");
        }

        function test_a_write_send_and_forward() {
            const dialog = openComposer();
            fill(dialog, "fa");
            // The draft keeps every choice; Escape does not close it.
            keyClick(Qt.Key_Escape);
            wait(100);
            verify(dialog.opened);
            mouseClick(findChild(dialog.contentItem, "sendButton"));
            tryVerify(() => !AppDialogs.isOpen(createId), 15000);
            tryVerify(() => harness.toasts.indexOf("mail.sent_success") >= 0, 10000);
            const sentId = harness.newestInboxLetter();
            const stored = harness.storedLetter(sentId);
            compare(stored.subject, "گزارش ماهانه");
            compare(stored.sender_label, harness.screens.labelPresets()[1].title);
            compare(stored.attachments.length, 2);
            compare(stored.attachments[0].name, "گزارش.pdf");
            compare(stored.mentioned_user_ids.length, 1);
            verify(stored.recipients[0].needs_paraf);
            verify(stored.body.indexOf("<b>با سلام</b>") >= 0, stored.body);
            verify(stored.body.indexOf("<ul><li>") >= 0, stored.body);
            verify(stored.body.indexOf("@مریم کریمی") >= 0, stored.body);

            // Forward it with a note from its row in the sent letters.
            page.mailbox.setFolder(2);
            tryVerify(() => loaded() && screen().mailbox.menuEntries(sentId).length > 0, 10000);
            screen().forwardLetter(sentId);
            const forwardId = harness.screens.composerDialogId(harness.workspaceId(), "forward", sentId);
            tryVerify(() => AppDialogs.isOpen(forwardId), 5000);
            const forward = AppDialogs.dialogFor(forwardId);
            tryCompare(forward, "opened", true);
            compare(forward.letterSubject, "گزارش ماهانه");
            verify(!findChild(forward.contentItem, "subjectField").visible);
            tryVerify(() => !forward.composer.membersLoading, 10000);
            forward.composer.setForwardNote("لطفاً بررسی شود.");
            pick(forward, "recipientPicker", "رضا احمدی");
            mouseClick(findChild(forward.contentItem, "sendButton"));
            tryVerify(() => !AppDialogs.isOpen(forwardId), 15000);
            const copy = harness.storedLetter(harness.newestLetter());
            verify(copy.id !== sentId);
            compare(copy.subject, "گزارش ماهانه");
            verify(copy.body.indexOf("لطفاً بررسی شود.") === 0, copy.body);
            compare(copy.attachments.length, 2);
        }

        function test_b_close_rules_and_draft() {
            const dialog = openComposer();
            // An empty composer closes with Escape.
            keyClick(Qt.Key_Escape);
            tryVerify(() => !AppDialogs.isOpen(createId), 5000);
            const again = openComposer();
            again.composer.setSubject("  ");
            verify(findChild(again.contentItem, "draftSaved").visible);
            verify(findChild(again.contentItem, "discardButton").visible);
            keyClick(Qt.Key_Escape);
            wait(100);
            verify(again.opened);
            mouseClick(findChild(again.contentItem, "keepDraftButton"));
            tryVerify(() => !AppDialogs.isOpen(createId), 5000);
            const reopened = openComposer();
            compare(reopened.composer.subject, "  ");
            mouseClick(findChild(reopened.contentItem, "discardButton"));
            tryVerify(() => AppDialogs.isOpen("letter_composer_discard"), 5000);
            const confirm = AppDialogs.dialogFor("letter_composer_discard");
            tryCompare(confirm, "opened", true);
            confirm.finish(true);
            tryVerify(() => !AppDialogs.isOpen(createId), 5000);
            const empty = openComposer();
            verify(!empty.composer.hasContent);
            empty.closeComposer();
            tryVerify(() => !AppDialogs.isOpen(createId), 5000);
        }

        function test_b_sections_by_mode_data() {
            return [{
                    "tag": "create",
                    "shown": ["subjectField", "parafSwitch", "bodyEditor", "attachmentZone"],
                    "hidden": ["referenceBox", "forwardNoteField"]
                }, {
                    "tag": "forward",
                    "shown": ["referenceBox", "parafSwitch", "forwardNoteField", "attachmentZone"],
                    "hidden": ["subjectField", "bodyEditor"]
                }, {
                    "tag": "reply",
                    "shown": ["referenceBox", "bodyEditor", "attachmentZone"],
                    "hidden": ["subjectField", "parafSwitch", "forwardNoteField"]
                }];
        }
        function test_b_sections_by_mode(data) {
            const letter = data.tag === "create" ? "" : harness.parafLetterId();
            const id = harness.screens.composerDialogId(harness.workspaceId(), data.tag, letter);
            const dialog = AppDialogs.showUniqueDialog(composerComponent, window, id, true, {
                    "screens": harness.screens,
                    "workspaceId": harness.workspaceId(),
                    "mode": data.tag,
                    "letterId": letter,
                    "letterSubject": "Subject",
                    "letterSender": "Sender"
                });
            tryCompare(dialog, "opened", true);
            // A row hides with its section, so each name is looked up up to the body column.
            function shown(name) {
                let item = findChild(dialog.contentItem, name);
                verify(item !== null, name);
                for (; item !== null && item.objectName !== "composerScroll"; item = item.parent)
                    if (!item.visible)
                        return false;
                return true;
            }
            for (const name of data.shown)
                verify(shown(name), name);
            for (const name of data.hidden)
                verify(!shown(name), name);
            dialog.closeComposer();
            tryVerify(() => !AppDialogs.isOpen(id), 5000);
        }

        function test_b_typing_after_a_format_at_the_caret() {
            const dialog = openComposer();
            const editor = findChild(dialog.contentItem, "bodyEditor");
            mouseClick(editor);
            keyClick(Qt.Key_A);
            keyClick(Qt.Key_B);
            mouseClick(findChild(dialog.contentItem, "format_bold"));
            tryVerify(() => findChild(dialog.contentItem, "format_bold").active);
            editor.forceActiveFocus();
            keyClick(Qt.Key_C);
            keyClick(Qt.Key_D);
            compare(dialog.composer.editor.bodyHtml(), "<p>ab<b>cd</b></p>");
            verify(dialog.composer.hasContent);
            dialog.composer.discard();
            tryVerify(() => !AppDialogs.isOpen(createId), 5000);
        }

        function test_b_a_search_without_members_says_so() {
            const dialog = openComposer();
            const popover = findChild(dialog.contentItem, "recipientPicker");
            mouseClick(popover);
            const popup = findChild(popover, "popover");
            tryCompare(popup, "opened", true);
            const panel = popup.contentItem.item;
            tryVerify(() => panel !== null && panel.picker.rows.length > 0, 5000);
            const empty = findChild(panel, "membersEmpty");
            verify(!empty.visible);
            mouseClick(findChild(panel, "memberSearch"));
            keyClick(Qt.Key_Z);
            keyClick(Qt.Key_Q);
            keyClick(Qt.Key_X);
            tryVerify(() => empty.visible && empty.height > 0);
            popover.close();
            tryCompare(popup, "visible", false);
            dialog.composer.discard();
            tryVerify(() => !AppDialogs.isOpen(createId), 5000);
        }

        function test_b_the_body_follows_the_caret() {
            const dialog = openComposer();
            const editor = findChild(dialog.contentItem, "bodyEditor");
            const scroll = editor.parent.parent;
            mouseClick(editor);
            for (let i = 0; i < 20; ++i) {
                keyClick(Qt.Key_A);
                keyClick(Qt.Key_Return);
            }
            // The caret's line is inside the box, below its first screen.
            tryVerify(() => scroll.contentY > 0);
            const caret = editor.cursorRectangle;
            verify(caret.y >= scroll.contentY && caret.y + caret.height <= scroll.contentY + scroll.height);
            keyClick(Qt.Key_Home, Qt.ControlModifier);
            tryCompare(scroll, "contentY", 0);
            dialog.composer.discard();
            tryVerify(() => !AppDialogs.isOpen(createId), 5000);
        }

        function test_c_screenshots_data() {
            return [{
                    "tag": "fa",
                    "language": "fa"
                }, {
                    "tag": "en",
                    "language": "en"
                }];
        }
        function test_c_screenshots(data) {
            I18n.setLocale(data.language);
            const dialog = openComposer();
            fill(dialog, data.language);
            shoot(dialog, "composer_" + data.tag);
            dialog.composer.discard();
            tryVerify(() => !AppDialogs.isOpen(createId), 5000);
            // The forward of a letter, with a note and a recipient.
            const forwardId = harness.screens.composerDialogId(harness.workspaceId(), "forward", harness.parafLetterId());
            const forward = AppDialogs.showUniqueDialog(composerComponent, window, forwardId, true, {
                    "screens": harness.screens,
                    "workspaceId": harness.workspaceId(),
                    "mode": "forward",
                    "letterId": harness.parafLetterId(),
                    "letterSubject": data.language === "fa" ? "درخواست مرخصی" : "Leave request",
                    "letterSender": data.language === "fa" ? "رضا احمدی" : "Reza Ahmadi"
                });
            tryCompare(forward, "opened", true);
            tryVerify(() => !forward.composer.membersLoading, 10000);
            forward.composer.setForwardNote(data.language === "fa" ? "لطفاً بررسی و تأیید کنید." : "Please review and sign off.");
            pick(forward, "recipientPicker", "مریم کریمی");
            shoot(forward, "composer_forward_" + data.tag);
            forward.composer.discard();
            tryVerify(() => !AppDialogs.isOpen(forwardId), 5000);
        }
    }
}
