import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit
import Vesk.Tasks

// The harness's context properties (harness, screenshotDir) are unknown to qmllint.
// qmllint disable unqualified

// The board screen over the stand-in as a user works it: the lists and cards of the website
// project, a card dragged to another list and ticked done, the list menu opening up or down,
// and a list created, renamed and deleted through the dialogs.
Rectangle {
    id: window
    width: 1100
    height: 720
    color: AppColors.surface
    LayoutMirroring.enabled: I18n.rightToLeft
    LayoutMirroring.childrenInherit: true

    TaskBoardScreen {
        id: screen
        anchors.fill: parent
        board: harness.board
        projectId: harness.websiteProjectId
    }

    TestCase {
        name: "Board"
        when: windowShown

        function find(name, from) {
            return findChild(from || screen, name);
        }

        // The list view showing the column, by the column's id.
        function columnView(columnId) {
            const row = find("boardRow");
            for (let i = 0; i < row.contentItem.children.length; ++i) {
                const child = row.contentItem.children[i];
                if (child.columnId === columnId)
                    return child;
            }
            return null;
        }

        function cardOf(column, taskId) {
            const list = findChild(column, "cardList");
            for (let i = 0; i < list.contentItem.children.length; ++i) {
                const slot = list.contentItem.children[i];
                if (slot.taskId === taskId)
                    return slot;
            }
            return null;
        }

        // The add-list tile after the last list, scrolled into view.
        function addListTile() {
            const row = find("boardRow");
            row.positionViewAtEnd();
            wait(50);
            return find("addListTile");
        }

        function loaded() {
            tryVerify(() => harness.board.hasColumns && !harness.board.isLoading, 10000);
            tryVerify(() => columnView(harness.doneColumnId()) !== null);
            find("boardRow").positionViewAtBeginning();
            wait(50);
        }

        function test_a_lists_and_cards() {
            loaded();
            compare(harness.board.columns.count, 4);
            const todo = columnView(harness.board.columns.count > 0 ? find("boardRow").itemAtIndex(0).columnId : "");
            verify(todo !== null);
            verify(cardOf(todo, harness.designTaskId()) !== null);
            // The done list's bar is full.
            const done = columnView(harness.doneColumnId());
            compare(done.progress, 100);
            verify(find("progressFilledText", done).visible);
        }

        function test_b_drag_card_to_another_list() {
            loaded();
            const source = columnView(find("boardRow").itemAtIndex(0).columnId);
            const target = columnView(harness.doingColumnId());
            const card = cardOf(source, harness.designTaskId());
            verify(card !== null);
            const start = card.mapToItem(window, card.width / 2, 20);
            const area = find("columnDropArea", target);
            const end = area.mapToItem(window, area.width / 2, area.height - 20);
            mousePress(window, start.x, start.y);
            // The drag follows its item's moves on the next turns of the event loop.
            for (let step = 1; step <= 12; ++step) {
                mouseMove(window, start.x + (end.x - start.x) * step / 12, start.y + (end.y - start.y) * step / 12);
                wait(10);
            }
            const lifted = find("liftedCard");
            verify(lifted.visible);
            compare(harness.board.draggingTaskId, harness.designTaskId());
            verify(target.isDragOver);
            mouseRelease(window, end.x, end.y);
            tryVerify(() => harness.storedColumn(harness.designTaskId()) === harness.doingColumnId(), 5000);
            tryVerify(() => cardOf(columnView(harness.doingColumnId()), harness.designTaskId()) !== null);
            verify(!lifted.visible);
            compare(harness.board.draggingTaskId, "");
        }

        // A short list ends well above the row's bottom; a card let go in the empty space under
        // it still lands in that list, after its last card.
        function test_b_drop_under_a_short_list_lands_at_its_end() {
            loaded();
            // Wherever the card stands now, to the other of the first two lists.
            const sourceId = harness.storedColumn(harness.designTaskId());
            const row = find("boardRow");
            const targetId = row.itemAtIndex(0).columnId === sourceId ? row.itemAtIndex(1).columnId : row.itemAtIndex(0).columnId;
            const source = columnView(sourceId);
            const target = columnView(targetId);
            const card = cardOf(source, harness.designTaskId());
            verify(card !== null);
            const before = findChild(target, "cardList").count;
            const below = target.height + 80;
            verify(below < target.maxHeight);
            const start = card.mapToItem(window, card.width / 2, 20);
            const end = target.mapToItem(window, target.width / 2, below);
            mousePress(window, start.x, start.y);
            for (let step = 1; step <= 12; ++step) {
                mouseMove(window, start.x + (end.x - start.x) * step / 12, start.y + (end.y - start.y) * step / 12);
                wait(10);
            }
            verify(target.isDragOver);
            mouseRelease(window, end.x, end.y);
            tryVerify(() => harness.storedColumn(harness.designTaskId()) === targetId, 5000);
            const list = findChild(columnView(targetId), "cardList");
            tryVerify(() => list.count === before + 1);
            compare(list.itemAtIndex(list.count - 1).taskId, harness.designTaskId());
        }

        function test_b_drop_outside_every_list() {
            loaded();
            const doing = columnView(harness.doingColumnId());
            tryVerify(() => cardOf(doing, harness.designTaskId()) !== null);
            const card = cardOf(doing, harness.designTaskId());
            const start = card.mapToItem(window, card.width / 2, 20);
            // The gap between this list and the next, low down.
            const end = doing.mapToItem(window, doing.width + 6, doing.maxHeight - 30);
            mousePress(window, start.x, start.y);
            for (let step = 1; step <= 8; ++step) {
                mouseMove(window, start.x + (end.x - start.x) * step / 8, start.y + (end.y - start.y) * step / 8);
                wait(10);
            }
            compare(harness.board.draggingTaskId, harness.designTaskId());
            mouseRelease(window, end.x, end.y);
            compare(harness.board.draggingTaskId, "");
            verify(!find("liftedCard").visible);
            wait(100);
            compare(harness.storedColumn(harness.designTaskId()), harness.doingColumnId());
            verify(cardOf(doing, harness.designTaskId()) !== null);
        }

        function test_c_tick_card_done() {
            loaded();
            const doing = columnView(harness.doingColumnId());
            tryVerify(() => cardOf(doing, harness.copyTaskId()) !== null);
            const check = find("cardCheck", cardOf(doing, harness.copyTaskId()));
            mouseClick(check);
            tryVerify(() => harness.storedStatus(harness.copyTaskId()) === "done", 5000);
            compare(harness.storedColumn(harness.copyTaskId()), harness.doneColumnId());
            tryVerify(() => cardOf(columnView(harness.doneColumnId()), harness.copyTaskId()) !== null);
        }

        function test_d_menu_opens_up_near_the_bottom() {
            loaded();
            const done = columnView(harness.doneColumnId());
            const button = find("columnMenuButton", done);
            mouseClick(button);
            const menu = find("columnMenu", done);
            tryCompare(menu, "opened", true);
            // Near the top of a tall window: downwards.
            verify(menu.y > 0);
            menu.close();
            // Until it has run back the menu's layer takes every tap.
            tryVerify(() => !menu.visible);
            verify(harness.board.menuOpensUpwards(500, 650));
            verify(!harness.board.menuOpensUpwards(200, 350));
        }

        // The entries come in one after the other; a tap outside closes the menu and reaches
        // nothing under it.
        function test_d_menu_entries_and_tap_outside() {
            loaded();
            const done = columnView(harness.doneColumnId());
            const menu = find("columnMenu", done);
            const settings = find("columnMenuSettings", done);
            const remove = find("columnMenuDelete", done);
            const arrived = {};
            const note = (name, item) => () => {
                    if (item.opacity === 1 && arrived[name] === undefined)
                        arrived[name] = Date.now();
                };
            const onSettings = note("settings", settings);
            const onDelete = note("delete", remove);
            settings.opacityChanged.connect(onSettings);
            remove.opacityChanged.connect(onDelete);
            mouseClick(find("columnMenuButton", done));
            verify(remove.opacity < 1);
            tryCompare(menu, "opened", true);
            tryVerify(() => arrived.delete !== undefined, 2000);
            settings.opacityChanged.disconnect(onSettings);
            remove.opacityChanged.disconnect(onDelete);
            verify(arrived.settings !== undefined);
            verify(arrived.delete - arrived.settings >= 15, "the second entry follows the first");

            // A tap on another list's menu button only closes this menu.
            const first = columnView(find("boardRow").itemAtIndex(0).columnId);
            mouseClick(find("columnMenuButton", first));
            tryVerify(() => !menu.visible, 2000);
            verify(!find("columnMenu", first).visible);
            verify(!AppDialogs.isOpen("create_or_edit_column"));
            verify(!AppDialogs.isOpen("delete_column_" + harness.doneColumnId()));
            // Opened again, the entries come in from the start.
            mouseClick(find("columnMenuButton", done));
            verify(remove.opacity < 1);
            tryCompare(remove, "opacity", 1);
            menu.close();
            tryVerify(() => !menu.visible);
        }

        function test_e_create_rename_delete_list() {
            loaded();
            const before = harness.storedColumnTitles().length;
            mouseClick(addListTile());
            tryVerify(() => AppDialogs.isOpen("create_or_edit_column"));
            let dialog = AppDialogs.dialogFor("create_or_edit_column");
            tryCompare(dialog, "opened", true);
            const field = findChild(dialog.contentItem, "columnNameField");
            field.edited("بازبینی");
            mouseClick(findChild(dialog.contentItem, "columnDialogSave"));
            tryVerify(() => !AppDialogs.isOpen("create_or_edit_column"), 5000);
            tryCompare(harness.board.columns, "count", 5);
            compare(harness.storedColumnTitles().length, before + 1);
            compare(harness.storedColumnTitles()[before], "بازبینی");

            // Rename through the list's menu.
            const row = find("boardRow");
            row.positionViewAtEnd();
            tryVerify(() => row.itemAtIndex(4) !== null);
            const added = row.itemAtIndex(4);
            mouseClick(find("columnMenuButton", added));
            tryCompare(find("columnMenu", added), "opened", true);
            mouseClick(find("columnMenuSettings", added));
            tryVerify(() => AppDialogs.isOpen("create_or_edit_column"));
            dialog = AppDialogs.dialogFor("create_or_edit_column");
            tryCompare(dialog, "opened", true);
            findChild(dialog.contentItem, "columnNameField").edited("در بازبینی");
            mouseClick(findChild(dialog.contentItem, "columnDialogSave"));
            tryVerify(() => !AppDialogs.isOpen("create_or_edit_column"), 5000);
            tryVerify(() => harness.storedColumnTitles()[before] === "در بازبینی", 5000);

            // Delete it.
            mouseClick(find("columnMenuButton", added));
            tryCompare(find("columnMenu", added), "opened", true);
            mouseClick(find("columnMenuDelete", added));
            const id = "delete_column_" + added.columnId;
            tryVerify(() => AppDialogs.isOpen(id));
            const confirm = AppDialogs.dialogFor(id);
            tryCompare(confirm, "opened", true);
            wait(300);
            grabImage(window).save(screenshotDir + "/delete_list_dialog.png");
            mouseClick(findChild(confirm.contentItem, "deleteColumnConfirm"));
            tryVerify(() => !AppDialogs.isOpen(id), 5000);
            tryCompare(harness.board.columns, "count", 4);
            compare(harness.storedColumnTitles().length, before);
        }

        // The row starts at its start edge: in Persian the right one, with more to the left.
        function test_e_arrows_follow_the_reading_direction() {
            loaded();
            const left = find("leftArrow");
            const right = find("rightArrow");
            tryVerify(() => I18n.rightToLeft ? left.visible && !right.visible : right.visible && !left.visible);
            mouseClick(I18n.rightToLeft ? left : right);
            tryVerify(() => left.visible && right.visible, 3000);
            const row = find("boardRow");
            row.positionViewAtEnd();
            tryVerify(() => I18n.rightToLeft ? !left.visible && right.visible : !right.visible && left.visible, 3000);
            mouseClick(I18n.rightToLeft ? right : left);
            tryVerify(() => left.visible && right.visible, 3000);
            // Past the scroll's animation.
            wait(400);
        }

        function contentOf(dialog) {
            return dialog.contentItem;
        }

        // Every icon of the list dialog names itself in the language shown.
        function test_e_icon_tooltips() {
            loaded();
            screen.openColumnDialog({});
            tryVerify(() => AppDialogs.isOpen("create_or_edit_column"));
            const dialog = AppDialogs.dialogFor("create_or_edit_column");
            tryCompare(dialog, "opened", true);
            const form = contentOf(dialog);
            const names = ["folder", "widget", "stars", "clipboard", "cloud", "calendar", "star", "home", "message", "chat", "pc", "activity", "list", "like", "archive", "wallet", "users", "ticket", "speaker", "setting", "contact", "sun", "moon", "imac", "image", "video", "pin", "grid", "copy", "profile"];
            for (const name of names) {
                const option = findChild(form, "icon_" + name);
                verify(option !== null, name);
                const tip = findChild(option, "iconTooltip");
                verify(tip.message !== "" && tip.message !== "project_settings.icons." + name, name);
            }
            compare(findChild(findChild(form, "icon_folder"), "iconTooltip").message, I18n.rightToLeft ? "پوشه" : "Folder");
            const option = findChild(form, "icon_cloud");
            const tip = findChild(option, "iconTooltip");
            mouseMove(option, option.width / 2, option.height / 2);
            tryVerify(() => tip.visible, 3000);
            mouseMove(window, 2, 2);
            tryVerify(() => !tip.visible, 3000);
            dialog.finish(false);
            tryVerify(() => !AppDialogs.isOpen("create_or_edit_column"));
        }

        // The lists stand below the top inset; the row under it blurs away at the top.
        function test_e_top_fade() {
            loaded();
            const insets = harness.board.insets(window.width, window.height);
            const column = columnView(harness.doneColumnId());
            compare(column.mapToItem(screen, 0, 0).y, insets.top);
            const blur = find("boardBlur");
            compare(blur.height, screen.height);
            let topBand = null;
            for (let i = 0; i < blur.children.length; ++i) {
                const band = blur.children[i];
                if (band.objectName === "edgeBlurBand" && band.y === 0 && band.width === blur.width)
                    topBand = band;
            }
            // The software renderer copies none of the lists into bands.
            compare(topBand !== null, GraphicsInfo.api !== GraphicsInfo.Software);
            const top = blur.edges[0];
            compare(top.size, insets.top + 12);
            // The add-list tile stands with the lists.
            compare(addListTile().mapToItem(screen, 0, 0).y, insets.top);
        }

        function test_f_delete_refused_without_permission() {
            loaded();
            harness.setCanManage(false);
            const done = columnView(harness.doneColumnId());
            mouseClick(find("columnMenuButton", done));
            tryCompare(find("columnMenu", done), "opened", true);
            mouseClick(find("columnMenuDelete", done));
            tryCompare(harness, "deniedNotices", 1);
            verify(!AppDialogs.isOpen("delete_column_" + harness.doneColumnId()));
            tryVerify(() => !find("columnMenu", done).visible);
            mouseClick(addListTile());
            tryCompare(harness, "deniedNotices", 2);
            verify(!AppDialogs.isOpen("create_or_edit_column"));
            harness.setCanManage(true);
        }
    }
}
