import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit
import Vesk.Mail

// The harness's context properties (harness, screenshotDir) are unknown to qmllint.
// qmllint disable unqualified

// Renders the mail page with its header title and folder tabs, the letter view with its thread,
// the paraf note and viewers dialogs and a row's menu, wide and narrow, in light and dark,
// Persian and English, to <build>/screenshots/mail.
Rectangle {
    id: window
    width: 1366
    height: 768
    color: AppColors.surface
    LayoutMirroring.enabled: I18n.rightToLeft
    LayoutMirroring.childrenInherit: true

    readonly property bool narrow: width < 600

    // What the window header shows on the mail page.
    Row {
        id: header
        x: 12
        y: 12
        z: 2
        spacing: 12
        MailPageHeader {
            unreadCount: page.mailbox ? page.mailbox.unreadCount : 0
        }
        MailFolderList {
            visible: !window.narrow && page.mailbox !== null
            mailbox: page.mailbox
        }
    }

    MailPage {
        id: page
        anchors.fill: parent
        screens: harness.screens
        windowWidth: window.width
        topInset: window.narrow ? 44 : 0
    }

    Component {
        id: parafComponent
        ParafNoteDialog {
        }
    }
    Component {
        id: viewersComponent
        LetterViewersDialog {
        }
    }

    TestCase {
        name: "Screenshots"
        when: windowShown

        function cleanupTestCase() {
            AppColors.setDark(false, false);
            I18n.setLocale("fa");
        }

        function rows() {
            const list = [];
            for (const size of ["wide", "narrow"])
                for (const theme of ["light", "dark"])
                    for (const language of ["fa", "en"])
                        list.push({
                                "tag": size + "_" + theme + "_" + language,
                                "narrow": size === "narrow",
                                "dark": theme === "dark",
                                "language": language
                            });
            return list;
        }

        function shoot(name, tag) {
            wait(400);
            const image = grabImage(window);
            verify(image.width > 0 && image.height > 0, name);
            image.save(screenshotDir + "/" + name + "_" + tag + ".png");
        }

        function loaded() {
            return page.mailbox !== null && !page.mailbox.isLoading && !page.mailbox.isRefreshing;
        }

        function test_screens_data() {
            return rows();
        }

        function test_screens(data) {
            AppColors.setDark(data.dark, false);
            I18n.setLocale(data.language);
            window.width = data.narrow ? 420 : 1366;
            window.height = data.narrow ? 820 : 768;
            tryVerify(loaded, 10000);
            page.mailbox.setFolder(1);
            tryVerify(() => loaded() && page.mailbox.folder === 1, 10000);
            shoot("mailbox", data.tag);
            const id = harness.screens.letterDialogId(harness.workspaceId(), harness.parafLetterId());
            page.mailbox.openLetterRequested(harness.parafLetterId());
            tryVerify(() => AppDialogs.isOpen(id), 5000);
            const dialog = AppDialogs.dialogFor(id);
            tryCompare(dialog, "opened", true);
            tryVerify(() => dialog.letter.hasLetter && !dialog.letter.isRefreshing, 10000);
            shoot("letter", data.tag);
            if (data.narrow) {
                dialog.selectedTab = 1;
                shoot("letter_details", data.tag);
            }
            const paraf = AppDialogs.showUniqueDialog(parafComponent, window, "shot_paraf", true, {});
            tryCompare(paraf, "opened", true);
            paraf.note = data.language === "fa" ? "با تشکر، تأیید شد" : "Approved, thanks";
            shoot("paraf_note", data.tag);
            paraf.finish(null);
            tryVerify(() => !AppDialogs.isOpen("shot_paraf"));
            dialog.finish(null);
            tryVerify(() => !AppDialogs.isOpen(id));
            const viewers = AppDialogs.showUniqueDialog(viewersComponent, window, "letter_viewers_dialog", true, {
                    "viewers": [{
                            "name": data.language === "fa" ? "مریم احمدی" : "Maryam Ahmadi",
                            "initial": "M",
                            "avatar": "",
                            "role": data.language === "fa" ? "مدیر" : "Manager",
                            "viewedText": data.language === "fa" ? "۳ آذر ۱۴۰۵" : "Nov 24, 2026"
                        }, {
                            "name": data.language === "fa" ? "امید" : "Omid",
                            "initial": "O",
                            "avatar": "",
                            "role": "",
                            "viewedText": "—"
                        }]
                });
            tryCompare(viewers, "opened", true);
            shoot("viewers", data.tag);
            viewers.finish(null);
            tryVerify(() => !AppDialogs.isOpen("letter_viewers_dialog"));
            page.mailbox.setFolder(0);
        }
    }
}
