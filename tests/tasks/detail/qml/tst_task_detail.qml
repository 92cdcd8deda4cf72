import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit
import Vesk.TaskDetail

// The harness's context properties (harness, screenshotDir) are unknown to qmllint.
// qmllint disable unqualified

// The task detail dialog over the stand-in: a task opened the way a board card opens it,
// commented on with a picture and a reply, edited and saved, then deleted; the not-found card;
// and screenshots wide and narrow, in Persian and English, light and dark.
Rectangle {
    id: window
    width: 1280
    height: 900
    color: AppColors.surface
    LayoutMirroring.enabled: I18n.rightToLeft
    LayoutMirroring.childrenInherit: true

    TestCase {
        name: "TaskDetailDialog"
        when: windowShown

        property var dialog: null

        function init() {
            harness.resetData();
        }

        function cleanup() {
            if (dialog !== null && dialog.visible)
                dialog.finish(null);
            tryVerify(() => dialog === null || !dialog.visible, 3000);
            dialog = null;
            AppColors.setDark(false, false);
            I18n.setLocale("fa");
            window.width = 1280;
        }

        function open(taskId, withRecord) {
            dialog = harness.openTask(window, taskId, withRecord);
            verify(dialog !== null);
            tryVerify(() => dialog.opened, 5000);
        }

        function openDesign() {
            open(harness.designTaskId, true);
            tryVerify(() => dialog.model.view === "task" && !dialog.model.isLoading && dialog.model.sidePanel.lists.length > 0, 10000);
        }

        function child(name) {
            return findChild(dialog.contentItem, name);
        }

        function lastComment() {
            const comments = harness.serverTask(harness.designTaskId).comments;
            return comments[comments.length - 1];
        }

        function test_comment_edit_save_and_delete() {
            openDesign();
            const left = dialog.model.leftPanel;
            const side = dialog.model.sidePanel;

            // A pasted picture goes out with the report.
            harness.stagePicture(left);
            left.setComposerText("عکس صفحهٔ اصلی");
            left.send();
            tryVerify(() => !left.busy && left.composerText === "", 10000);
            compare(lastComment().attachments.length, 1);
            compare(left.stagedFiles.length, 0);

            // A reply names the report it answers.
            left.replyTo("cm-1");
            verify(left.hasReplyTarget);
            left.setComposerText("پاسخ به نسخهٔ اول");
            left.send();
            tryVerify(() => !left.busy && !left.hasReplyTarget, 10000);
            compare(lastComment().reply_to.id, "cm-1");

            // Edit through the header, change title, priority, assignees and checklist, save.
            child("taskDetailEdit").pressAction();
            verify(side.editMode);
            // Edit mode's chips: a 16 px avatar for each person, each tag in its label colours.
            const person = child("assigneeChip_" + side.assignees[0].id);
            verify(person !== null);
            compare(findChild(person, "letter").width, 16);
            const tag = side.tags[0];
            const tagChip = child("tagChip_" + tag.id);
            compare(tagChip.backgroundColor, ColorSets.labelColors(tag.color).background);
            compare(tagChip.foregroundColor, ColorSets.labelColors(tag.color).foreground);
            // The title is the user's: isolated from the "#" and the chips beside it.
            compare(tagChip.label, "#\u2068" + tag.title + "\u2069");
            verify(child("taskDetailSave").pressAction === null);
            side.setTitleText("Landing page v2");
            side.setPriority("urgent");
            const maryam = side.people.filter(person => person.displayName.indexOf("مریم") >= 0 || person.id.endsWith("0002"))[0];
            verify(maryam !== undefined);
            side.toggleAssignee(maryam);
            side.toggleChecklistItem("ck-2");
            verify(side.addChecklistItem("Footer"));
            verify(side.hasChanges);
            child("taskDetailSave").pressAction();
            tryVerify(() => !side.editing, 10000);
            const saved = harness.serverTask(harness.designTaskId);
            compare(saved.title, "Landing page v2");
            compare(saved.priority, "urgent");
            compare(saved.assignees.length, 3);
            compare(saved.checklist.length, 3);
            verify(saved.checklist[1].is_done);
            compare(child("taskDetailTitle").text, "\u2068Landing page v2\u2069");

            // Delete closes the dialog once the server took it.
            child("taskDetailDelete").pressAction();
            let confirm = null;
            tryVerify(() => {
                    confirm = findChild(window.parent, "confirmButton");
                    return confirm !== null && confirm.visible;
                }, 5000);
            confirm.pressAction();
            tryVerify(() => dialog === null || !dialog.visible, 10000);
            compare(Object.keys(harness.serverTask(harness.designTaskId)).length, 0);
        }

        // A report or a tick rebuilds nothing on the activities and files pages: each stays
        // where it was scrolled to, and a file's highlight ending does not move it either.
        function test_pages_keep_their_scroll_position() {
            openDesign();
            const left = dialog.model.leftPanel;
            const side = dialog.model.sidePanel;
            const activities = child("taskActivities");
            const files = child("taskFiles");
            verify(activities.count > 0 && files.count > 0);
            left.selectedTab = 2;
            left.focusAttachment(files.model[0].ids[0]);
            // The files list glides to the group (280 ms) before it is scrolled by hand.
            wait(400);
            activities.contentY = activities.originY - activities.topMargin + 7;
            files.contentY = files.originY - files.topMargin + 9;
            const activitiesY = activities.contentY;
            const filesY = files.contentY;
            left.setComposerText("هنوز سر جایش است؟");
            left.send();
            tryVerify(() => !left.busy && left.composerText === "", 10000);
            side.toggleChecklistItem("ck-2");
            tryVerify(() => !side.busy, 10000);
            tryVerify(() => left.highlightedAttachmentId === "", 5000);
            compare(activities.contentY, activitiesY);
            compare(files.contentY, filesY);
        }

        // Reply from a report's menu: the composer has the focus once the banner is shown.
        function test_reply_focuses_the_composer() {
            openDesign();
            const composer = findChild(child("taskReportComposer"), "composerField");
            const reply = findChild(child("taskDetailLeftPanel"), "taskReportReply");
            verify(reply !== null);
            verify(!composer.activeFocus);
            findChild(child("taskDetailLeftPanel"), "taskReportMenu").messageId = "cm-1";
            reply.pressAction();
            verify(dialog.model.leftPanel.hasReplyTarget);
            tryVerify(() => composer.activeFocus, 3000);
        }

        function test_not_found_card() {
            open("no-such-task", false);
            tryVerify(() => dialog.model.view === "notFound", 10000);
            verify(child("taskDetailRetry") !== null);
            verify(child("taskDetailError").text !== "");
        }

        function test_screenshots_data() {
            const rows = [];
            for (const width of [1280, 800])
                for (const language of ["fa", "en"])
                    for (const dark of [false, true])
                        rows.push({
                                "tag": (width >= 900 ? "wide" : "narrow") + "_" + language + "_" + (dark ? "dark" : "light"),
                                "width": width,
                                "language": language,
                                "dark": dark
                            });
            return rows;
        }

        function test_screenshots(data) {
            AppColors.setDark(data.dark, false);
            I18n.setLocale(data.language);
            window.width = data.width;
            openDesign();
            wait(1200);
            waitForRendering(window);
            grabImage(window).save(screenshotDir + "/task_detail_" + data.tag + ".png");
            if (data.width >= 900 && !data.dark) {
                dialog.model.leftPanel.selectedTab = 1;
                wait(400);
                grabImage(window).save(screenshotDir + "/task_detail_activities_" + data.language + ".png");
                dialog.model.openFiles();
                wait(400);
                grabImage(window).save(screenshotDir + "/task_detail_files_" + data.language + ".png");
            }
            if (data.width < 900 && !data.dark) {
                dialog.model.narrowTab = 1;
                wait(400);
                grabImage(window).save(screenshotDir + "/task_detail_narrow_reports_" + data.language + ".png");
            }
        }
    }
}
