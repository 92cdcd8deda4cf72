import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit

// Renders every view of the kit in light and dark, left to right and right to left, to PNG
// files under <build>/screenshots/ui_kit: the gallery's sections for a person to look at, and
// each component on its own tile ("component_<name>_<theme>_<direction>.png"), compared with
// the references under tests/ui_kit_views/references.
Item {
    id: window
    width: 960
    height: 4400

    Component {
        id: galleryComponent
        Gallery {
        }
    }

    Component {
        id: casesComponent
        Cases {
        }
    }

    Component {
        id: shareMenu
        ShareDeleteMenu {
            shareAction: function () {}
            deleteAction: function () {}
        }
    }

    Component {
        id: tagEditDialog
        TagEditDialog {
        }
    }

    Component {
        id: imageCropperDialog
        AppImageCropperDialog {
        }
    }

    Component {
        id: mailTextPrompt
        MailTextPromptDialog {
        }
    }

    TestCase {
        name: "Screenshots"
        when: windowShown

        // Qt 6.4 still draws a bound component that a loader of another file makes, but says
        // so: a view that would break with the next Qt.
        function init() {
            failOnWarning(/Cannot instantiate bound component/);
        }

        function cleanupTestCase() {
            AppColors.setDark(false, false);
            I18n.setLocale("fa");
        }

        function test_gallery_data() {
            return [{
                    "tag": "light_ltr",
                    "dark": false,
                    "rtl": false
                }, {
                    "tag": "light_rtl",
                    "dark": false,
                    "rtl": true
                }, {
                    "tag": "dark_ltr",
                    "dark": true,
                    "rtl": false
                }, {
                    "tag": "dark_rtl",
                    "dark": true,
                    "rtl": true
                }];
        }

        function test_gallery(data) {
            AppColors.setDark(data.dark, false);
            I18n.setLocale(data.rtl ? "fa" : "en");
            const gallery = createTemporaryObject(galleryComponent, window, {
                    "rightToLeft": data.rtl
                });
            waitForRendering(gallery);
            wait(50);
            for (const section of gallery.sections) {
                const image = grabImage(section);
                verify(image.width > 0 && image.height > 0);
                image.save(screenshotDir + "/" + section.objectName + "_" + data.tag + ".png");
            }
            grabImage(gallery).save(screenshotDir + "/gallery_" + data.tag + ".png");
        }

        function tilesOf(item, found) {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i];
                if (child.caseName !== undefined)
                    found.push(child);
                else
                    tilesOf(child, found);
            }
            return found;
        }

        // Pictures load off the GUI thread and then fade in: settled once none is loading and
        // every one that is ready and shown is opaque.
        function picturesSettled(item) {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i];
                const picture = child.asynchronous !== undefined && child.sourceSize !== undefined;
                if (picture && child.status === Image.Loading)
                    return false;
                if (picture && child.status === Image.Ready && child.visible && child.opacity < 1)
                    return false;
                if (!picturesSettled(child))
                    return false;
            }
            return true;
        }

        function test_components_data() {
            return test_gallery_data();
        }

        function test_components(data) {
            AppColors.setDark(data.dark, false);
            I18n.setLocale(data.rtl ? "fa" : "en");
            const cases = createTemporaryObject(casesComponent, window, {
                    "rightToLeft": data.rtl
                });
            waitForRendering(cases);
            // Pictures load off the GUI thread (some from the stand-in backend) and fade in.
            tryVerify(() => picturesSettled(cases), 5000);
            // Controls that measure themselves after layout (the segmented control's pill) may
            // settle a frame later in right-to-left; their 200 ms motions end before the shots.
            wait(250);
            const tiles = tilesOf(cases, []);
            verify(tiles.length > 20);
            const failures = [];
            for (const tile of tiles) {
                verify(tile.y + tile.height <= window.height, tile.caseName + " lies outside the window");
                const path = screenshotDir + "/component_" + tile.caseName + "_" + data.tag + ".png";
                grabImage(tile).save(path);
                const result = screenshotReferences.compare(path);
                if (!result.ok)
                    failures.push(result.message);
            }
            verify(failures.length === 0, failures.join("\n"));
        }

        function test_overlays_data() {
            return test_gallery_data();
        }

        // The tooltips and the confirmation dialog live in the window's overlay.
        function test_overlays(data) {
            AppColors.setDark(data.dark, false);
            I18n.setLocale(data.rtl ? "fa" : "en");
            const host = createTemporaryQmlObject(`
                import QtQuick
                import Vesk.UiKit
                Rectangle {
                    width: 960; height: 480
                    color: AppColors.background
                    LayoutMirroring.enabled: ${data.rtl}
                    LayoutMirroring.childrenInherit: true
                    readonly property var tooltip: tip
                    AppButton {
                        id: anchor
                        x: 80; y: 200
                        label: qsTrId("common.share")
                        variant: AppButtonLook.Outline
                        pressAction: function () {}
                        AppShortcutTooltip {
                            id: tip
                            shown: true
                            message: qsTrId("common.share")
                            badgeLabel: qsTrId("sidebar.coming_soon")
                            shortcut: "Ctrl K"
                        }
                    }
                    AppButton {
                        x: 480; y: 200
                        label: qsTrId("common.share")
                        pressAction: function () {}
                        AppTooltip {
                            shown: true
                            message: qsTrId("common.share")
                        }
                    }
                }`, window);
            let result = "unset";
            AppDeleteConfirmation.show(host, {
                    "subjectName": "Budget"
                }, null, r => result = r);
            const dialog = AppDialogs.dialogFor("delete_conversation");
            // The tooltip opens after its hover delay, the dialog after its entrance.
            tryVerify(() => dialog.opened && host.tooltip.opened);
            const image = grabImage(window.parent);
            image.save(screenshotDir + "/overlays_" + data.tag + ".png");
            dialog.finish(false);
            tryVerify(() => result === false);
        }
        function test_open_menus_data() {
            return test_gallery_data();
        }

        // An open select dropdown and a context menu, as they lie in the window's overlay.
        function test_open_menus(data) {
            AppColors.setDark(data.dark, false);
            I18n.setLocale(data.rtl ? "fa" : "en");
            const host = createTemporaryQmlObject(`
                import QtQuick
                import Vesk.UiKit
                Rectangle {
                    property alias dropdown: dropdown
                    width: 520; height: 240
                    color: AppColors.background
                    LayoutMirroring.enabled: ${data.rtl}
                    LayoutMirroring.childrenInherit: true
                    AppSelectDropdown {
                        id: dropdown
                        anchors.left: parent.left
                        anchors.leftMargin: 24
                        y: 24
                        value: "due"
                        label: qsTrId("common.share")
                        borderColor: AppColors.border
                        options: [{"value": "share", "label": qsTrId("common.share")},
                                  {"value": "due", "label": qsTrId("common.retry")},
                                  {"value": "delete", "label": qsTrId("common.delete")}]
                    }
                }`, window);
            verify(host.x === 0 && host.y === 0);
            mouseClick(host.dropdown);
            const dropdownMenu = findChild(host.dropdown, "menu");
            tryVerify(() => dropdownMenu.opened);
            const menu = AppContextMenus.showAppContextMenu(host, shareMenu, host.mapToGlobal(data.rtl ? 40 : 280, 40));
            tryVerify(() => menu.opened);
            wait(300);
            const path = screenshotDir + "/component_open_menus_" + data.tag + ".png";
            grabImage(host).save(path);
            const result = screenshotReferences.compare(path);
            menu.close();
            dropdownMenu.close();
            tryVerify(() => !menu.visible && !dropdownMenu.visible);
            verify(result.ok, result.message);
        }

        function test_open_editors_data() {
            return test_gallery_data();
        }

        // The tag editor, the assignee picker, the image cropper and the mail text prompt, each
        // open in the window's overlay.
        function test_open_editors(data) {
            AppColors.setDark(data.dark, false);
            I18n.setLocale(data.rtl ? "fa" : "en");
            const host = createTemporaryQmlObject(`
                import QtQuick
                import Vesk.UiKit
                Rectangle {
                    property alias picker: picker
                    width: 280; height: 240
                    color: AppColors.background
                    LayoutMirroring.enabled: ${data.rtl}
                    LayoutMirroring.childrenInherit: true
                    TaskAssigneePicker {
                        id: picker
                        x: 20; y: 12
                        people: [{"id": "u1", "displayName": "${data.rtl ? "سارا احمدی" : "Sara Ahmadi"}", "username": "sara"},
                                 {"id": "u2", "displayName": "${data.rtl ? "رضا کریمی" : "Reza Karimi"}", "username": "rk"},
                                 {"id": "u3", "displayName": "Mina", "username": "mina"}]
                    }
                }`, window);
            host.picker.selectedAssignees = [host.picker.people[1]];
            host.picker.open();
            tryVerify(() => host.picker.opened);
            let bytes = null;
            const request = new XMLHttpRequest();
            request.responseType = "arraybuffer";
            request.onreadystatechange = () => {
                if (request.readyState === XMLHttpRequest.DONE)
                    bytes = request.response;
            };
            request.open("GET", mediaServerAddress + "/media/avatars/demo.png");
            request.send();
            tryVerify(() => bytes !== null, 5000);
            wait(300);
            const failures = [];
            const shoot = (name, item) => {
                const path = screenshotDir + "/component_" + name + "_" + data.tag + ".png";
                grabImage(item).save(path);
                const result = screenshotReferences.compare(path);
                if (!result.ok)
                    failures.push(result.message);
            };
            shoot("assignee_picker", host);
            host.picker.close();
            tryVerify(() => !host.picker.visible);
            const dialogs = [["tag_edit_dialog", tagEditDialog, {
                        "editing": true,
                        "tagTitle": data.rtl ? "طراحی" : "Design",
                        "tagColor": "#41A375",
                        "deleteAvailable": true
                    }], ["image_cropper_dialog", imageCropperDialog, {
                        "imageData": bytes
                    }], ["mail_text_prompt", mailTextPrompt, {
                        "title": qsTrId("mail.link")
                    }]];
            for (const [name, component, properties] of dialogs) {
                const dialog = AppDialogs.showUniqueDialog(component, host, name, true, properties);
                tryVerify(() => dialog.opened);
                wait(300);
                // grabImage crops the window at the item's own x and y, so the dialog's card is
                // framed by an item of the window at the same place.
                const corner = dialog.background.mapToItem(window, 0, 0);
                const frame = createTemporaryQmlObject("import QtQuick; Item {}", window);
                frame.x = corner.x;
                frame.y = corner.y;
                frame.width = dialog.background.width;
                frame.height = dialog.background.height;
                shoot(name, frame);
                dialog.finish(null);
                tryVerify(() => !AppDialogs.isOpen(name));
            }
            verify(failures.length === 0, failures.join("\n"));
        }

        function test_open_people_menus_data() {
            return test_gallery_data();
        }

        // The member field's list with people from the stand-in backend, the first one
        // highlighted; then the open role menu (either closes the other, as focus moves).
        function test_open_people_menus(data) {
            AppColors.setDark(data.dark, false);
            I18n.setLocale(data.rtl ? "fa" : "en");
            const host = createTemporaryQmlObject(`
                import QtQuick
                import Vesk.UiKit
                import Vesk.Workspaces
                Rectangle {
                    property alias picker: picker
                    property alias roles: roles
                    width: 520; height: 240
                    color: AppColors.background
                    LayoutMirroring.enabled: ${data.rtl}
                    LayoutMirroring.childrenInherit: true
                    AppTextController {
                        id: typed
                    }
                    UserMentionPicker {
                        id: picker
                        anchors.left: parent.left
                        anchors.leftMargin: 24
                        y: 24
                        width: 300
                        controller: typed
                        directory: peopleDirectory
                        motionEnabled: false
                    }
                    WorkspaceRoleDropdown {
                        id: roles
                        anchors.right: parent.right
                        anchors.rightMargin: 100
                        y: 24
                        height: 32
                        value: WorkspaceRoleChoices.Member
                    }
                }`, window);
            const failures = [];
            const shoot = name => {
                const path = screenshotDir + "/component_" + name + "_" + data.tag + ".png";
                grabImage(host).save(path);
                const result = screenshotReferences.compare(path);
                if (!result.ok)
                    failures.push(result.message);
            };
            mouseClick(findChild(host.picker, "editor"));
            keyClick("r");
            keyClick("e");
            keyClick("z");
            const list = findChild(host.picker, "list");
            tryVerify(() => list.opened && host.picker.search.resultCount === 2, 3000);
            tryVerify(() => picturesSettled(window.parent), 5000);
            shoot("open_member_list");
            keyClick(Qt.Key_Escape);
            tryVerify(() => !list.visible);
            mouseClick(host.roles);
            const roleMenu = findChild(host.roles, "menu");
            tryVerify(() => roleMenu.opened);
            wait(300);
            shoot("open_role_menu");
            roleMenu.close();
            tryVerify(() => !roleMenu.visible);
            verify(failures.length === 0, failures.join("\n"));
        }
    }
}
