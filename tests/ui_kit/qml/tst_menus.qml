import QtQuick
import QtTest
import Vesk.UiKit

Item {
    id: window
    width: 800
    height: 600

    // A menu view of a fixed size; its rows close the menu with their value.
    Component {
        id: menuView
        Rectangle {
            id: view
            signal chosen(var value)
            signal closeRequested
            implicitWidth: 210
            implicitHeight: 120
            color: "gray"
            MouseArea {
                objectName: "choose42"
                width: parent.width
                height: 40
                onClicked: view.chosen(42)
            }
            MouseArea {
                objectName: "closeOnly"
                y: 40
                width: parent.width
                height: 40
                onClicked: view.closeRequested()
            }
        }
    }

    Component {
        id: dropdownItem
        AppDropdownItem {
            width: 200
            label: "Rename"
        }
    }
    Component {
        id: plainTrailing
        Rectangle {
            objectName: "plain"
            width: 8
            height: 8
        }
    }
    Component {
        id: hoverTrailing
        Rectangle {
            objectName: "onHover"
            width: 8
            height: 8
        }
    }

    Component {
        id: hostComponent
        Item {
            property int clicks: 0
            width: window.width // qmllint disable unqualified
            height: window.height // qmllint disable unqualified
            LayoutMirroring.childrenInherit: true
            MouseArea {
                anchors.fill: parent
                onClicked: ++parent.clicks
            }
        }
    }

    // A list row that opens a menu, as a delegate does: with a menu view of its own, or one
    // from outside it. The row may be rebuilt while its menu is open.
    Component {
        id: rowComponent
        Item {
            id: row
            property bool ownMenu: true
            function openMenu(onResult) {
                return AppContextMenus.showAppContextMenu(row, row.ownMenu ? rowMenu : menuView, row.mapToGlobal(100, 100), onResult); // qmllint disable unqualified
            }
            width: 300
            height: 40
            Component {
                id: rowMenu
                Rectangle {
                    signal chosen(var value)
                    implicitWidth: 210
                    implicitHeight: 120
                }
            }
        }
    }

    Component {
        id: viewOutsideAnyWindow
        Item {
        }
    }

    AppOverlayPopup {
        id: headerPanel
        width: 100
        height: 60
    }

    TestCase {
        name: "ContextMenus"
        when: windowShown

        // The builder's view follows the hover and gives way to `trailing` when it gives
        // nothing; `alwaysTinted` keeps the variant's tint without hover.
        function test_a_menu_row_builds_its_trailing_view_and_can_stay_tinted() {
            const row = createTemporaryObject(dropdownItem, window, {
                    "trailing": plainTrailing,
                    "trailingBuilder": hovered => hovered ? hoverTrailing : null
                });
            const trailing = findChild(row, "trailing");
            compare(trailing.item.objectName, "plain");
            mouseMove(row, 20, row.height / 2);
            tryCompare(row, "hovered", true);
            compare(trailing.item.objectName, "onHover");
            mouseMove(window, 700, 500);
            tryCompare(row, "hovered", false);
            compare(trailing.item.objectName, "plain");
            tryCompare(row, "color", Qt.rgba(0, 0, 0, 0));
            row.variant = AppDropdownItemLook.Error;
            row.alwaysTinted = true;
            tryCompare(row, "color", AppColors.error12);
        }

        property var results: []

        function cleanup() {
            results = [];
        }

        function showMenu(host, row) {
            const position = row.anchor === undefined ? host.mapToGlobal(row.x, row.y) : Qt.point(0, 0);
            const onResult = r => results.push(r);
            let menu;
            if (row.popup)
                menu = AppContextMenus.showAppPopupMenu(host, menuView, position, onResult);
            else
                menu = AppContextMenus.showAppContextMenu(host, menuView, position, onResult, row.anchor === undefined ? null : row.anchor, row.above === true);
            verify(menu !== null);
            tryVerify(() => menu.opened);
            return menu;
        }

        function closeMenu(menu) {
            menu.close();
            tryVerify(() => results.length === 1);
        }

        // Menus 210 x 120 in an 800 x 600 window: x and y of the menu's top-left corner.
        function test_placement_data() {
            const rows = [
                // Each corner and edge: held 12 inside the window.
                {
                    "tag": "top left corner",
                    "x": 5,
                    "y": 5,
                    "left": 12,
                    "top": 12
                }, {
                    "tag": "top right corner",
                    "x": 795,
                    "y": 5,
                    "left": 800 - 12 - 210,
                    "top": 12
                }, {
                    "tag": "bottom left corner",
                    "x": 5,
                    "y": 595,
                    "left": 12,
                    "top": 600 - 12 - 120
                }, {
                    "tag": "bottom right corner",
                    "x": 795,
                    "y": 595,
                    "left": 800 - 12 - 210,
                    "top": 600 - 12 - 120
                }, {
                    "tag": "top edge",
                    "x": 300,
                    "y": 0,
                    "left": 300,
                    "top": 12
                }, {
                    "tag": "left edge",
                    "x": 0,
                    "y": 300,
                    "left": 12,
                    "top": 300
                },
                // The right half opens to the left of the pointer, the left half to its right.
                {
                    "tag": "right half",
                    "x": 600,
                    "y": 200,
                    "left": 600 - 210,
                    "top": 200
                }, {
                    "tag": "left half",
                    "x": 200,
                    "y": 200,
                    "left": 200,
                    "top": 200
                },
                // 100 above the bottom: upwards, the menu's bottom 100 above the window's.
                {
                    "tag": "near the bottom",
                    "x": 300,
                    "y": 500,
                    "left": 300,
                    "top": 600 - 100 - 120
                }, {
                    "tag": "pop-up near the bottom",
                    "x": 300,
                    "y": 500,
                    "popup": true,
                    "left": 300,
                    "top": 600 - 100 - 120
                }, {
                    "tag": "300 above the bottom",
                    "x": 300,
                    "y": 300,
                    "left": 300,
                    "top": 300
                },
                // Anchored: aligned with the control (its right edge, right to left), 6 below
                // it, or 6 above it near the bottom.
                {
                    "tag": "anchored",
                    "anchor": Qt.rect(300, 100, 40, 30),
                    "above": true,
                    "left": 300,
                    "rtlLeft": 340 - 210,
                    "top": 136
                }, {
                    "tag": "anchored near the bottom",
                    "anchor": Qt.rect(300, 500, 40, 40),
                    "above": true,
                    "left": 300,
                    "rtlLeft": 340 - 210,
                    "top": 500 - 6 - 120
                }, {
                    "tag": "anchored at the right edge",
                    "anchor": Qt.rect(760, 100, 40, 30),
                    "above": true,
                    "left": 800 - 12 - 210,
                    "top": 136
                },
                // Near the top an anchored menu opens below its anchor even without room there.
                {
                    "tag": "anchored near the top",
                    "anchor": Qt.rect(300, 100, 40, 470),
                    "above": true,
                    "left": 300,
                    "rtlLeft": 340 - 210,
                    "top": 576,
                    "overflows": true
                }];
            const all = [];
            for (const row of rows) {
                for (const rtl of [false, true]) {
                    const copy = Object.assign({}, row);
                    copy.tag = row.tag + (rtl ? " rtl" : " ltr");
                    copy.rtl = rtl;
                    if (rtl && row.rtlLeft !== undefined)
                        copy.left = row.rtlLeft;
                    all.push(copy);
                }
            }
            return all;
        }

        function test_placement(data) {
            const host = createTemporaryObject(hostComponent, window, {
                    "LayoutMirroring.enabled": data.rtl
                });
            const menu = showMenu(host, data);
            compare(menu.x, data.left);
            compare(menu.y, data.top);
            compare(menu.width, 210);
            // A menu without room below its anchor is cut at the window's edge.
            compare(menu.height, data.overflows ? window.height - data.top : 120);
            compare(menu.frame.rightToLeft, data.rtl);
            verify(menu.x >= 12 && menu.x + menu.width <= window.width - 12, "inside horizontally");
            if (!data.overflows)
                verify(menu.y >= 12 && menu.y + menu.height <= window.height - 12, "inside vertically");
            closeMenu(menu);
        }

        function test_a_chosen_row_closes_with_its_value() {
            const host = createTemporaryObject(hostComponent, window);
            const menu = showMenu(host, {
                    "x": 100,
                    "y": 100
                });
            mouseClick(findChild(menu.contentItem, "choose42"));
            tryVerify(() => results.length === 1);
            compare(results[0], 42);
            tryVerify(() => !menu.visible);
        }

        function test_dismissing_gives_no_result_data() {
            return [{
                    "tag": "outside click"
                }, {
                    "tag": "escape"
                }, {
                    "tag": "close without a value"
                }];
        }

        function test_dismissing_gives_no_result(data) {
            const host = createTemporaryObject(hostComponent, window);
            const menu = showMenu(host, {
                    "x": 100,
                    "y": 100
                });
            if (data.tag === "outside click")
                mouseClick(host, 700, 500);
            else if (data.tag === "escape")
                keyClick(Qt.Key_Escape);
            else
                mouseClick(findChild(menu.contentItem, "closeOnly"));
            tryVerify(() => results.length === 1);
            compare(results[0], null);
            // The barrier takes the click: nothing under the menu hears it.
            compare(host.clicks, 0);
        }

        // The menu outlives the row that asked for it: it goes away with the row's menu view,
        // or stays and can be closed; either way it is deleted and the gone row hears nothing.
        function test_a_menu_outlives_the_view_that_opened_it_data() {
            return [{
                    "tag": "menu view of the row",
                    "ownMenu": true
                }, {
                    "tag": "menu view from elsewhere",
                    "ownMenu": false
                }];
        }

        function test_a_menu_outlives_the_view_that_opened_it(data) {
            const row = createTemporaryObject(rowComponent, window, {
                    "ownMenu": data.ownMenu
                });
            const menu = row.openMenu(r => results.push(r));
            verify(menu !== null);
            tryVerify(() => menu.opened);
            const gone = [];
            menu.Component.destruction.connect(() => gone.push(true));
            row.destroy();
            wait(0);
            if (data.ownMenu) {
                tryVerify(() => !menu.visible);
            } else {
                verify(menu.opened);
                mouseClick(findChild(menu.contentItem, "choose42"));
            }
            tryVerify(() => gone.length === 1);
            compare(results, []);
            compare(AppOverlayRegistry.count(), 0);
        }

        // A view that has left its window still gets its menu, in the root window, placed in
        // that window's coordinates.
        function test_a_caller_without_a_window_opens_on_the_root_window() {
            const caller = createTemporaryObject(viewOutsideAnyWindow, null);
            const menu = AppContextMenus.showAppContextMenu(caller, menuView, window.mapToGlobal(200, 150), r => results.push(r));
            verify(menu !== null);
            tryVerify(() => menu.opened);
            compare(menu.parent, window.Window.window.contentItem);
            compare(Qt.point(menu.x, menu.y), Qt.point(200, 150));
            mouseClick(findChild(menu.contentItem, "choose42"));
            tryVerify(() => results.length === 1);
            compare(results[0], 42);
        }

        // Closed during its 140 ms entrance (here at its very start), a menu fades out from
        // where it had got to: it never shows more of itself than it did at the close.
        function test_a_close_during_the_entrance_runs_back_from_there_data() {
            return [{
                    "tag": "context menu",
                    "kind": "context"
                }, {
                    "tag": "dropdown",
                    "kind": "dropdown"
                }];
        }

        function test_a_close_during_the_entrance_runs_back_from_there(data) {
            let menu;
            if (data.kind === "context") {
                const host = createTemporaryObject(hostComponent, window);
                menu = AppContextMenus.showAppContextMenu(host, menuView, host.mapToGlobal(100, 100));
            } else {
                const host = createTemporaryObject(dropdownHost, window);
                menu = findChild(host.dropdown, "menu");
                host.dropdown.openMenu();
            }
            verify(menu.visible && !menu.opened);
            const atClose = {
                "opacity": menu.opacity,
                "scale": menu.scale
            };
            let opacity = 0;
            let scale = 0;
            const watch = () => {
                opacity = Math.max(opacity, menu.opacity);
                scale = Math.max(scale, menu.scale);
            };
            menu.opacityChanged.connect(watch);
            menu.scaleChanged.connect(watch);
            menu.close();
            tryVerify(() => !menu || !menu.visible, 1000);
            verify(opacity <= atClose.opacity + 0.01, "opacity rose to " + opacity + " from " + atClose.opacity);
            verify(scale <= atClose.scale + 0.01, "scale rose to " + scale + " from " + atClose.scale);
        }

        function test_opening_a_menu_closes_the_other_pop_ups() {
            const host = createTemporaryObject(hostComponent, window);
            headerPanel.open();
            tryVerify(() => headerPanel.opened);
            const menu = showMenu(host, {
                    "x": 100,
                    "y": 100
                });
            tryVerify(() => !headerPanel.visible);
            closeMenu(menu);
            compare(AppOverlayRegistry.count(), 0);
        }
    }

    Component {
        id: dropdownHost
        Item {
            id: host
            property var chosen: []
            property int clicksBelow: 0
            property alias dropdown: dropdown
            property alias popover: popover
            width: window.width // qmllint disable unqualified
            height: window.height // qmllint disable unqualified
            LayoutMirroring.childrenInherit: true
            MouseArea {
                anchors.fill: parent
                onClicked: ++host.clicksBelow
            }
            AppSelectDropdown {
                id: dropdown
                x: 300
                y: 100
                value: "b"
                label: "B"
                options: [{
                        "value": "a",
                        "label": "A"
                    }, {
                        "value": "b",
                        "label": "B"
                    }, {
                        "value": "c",
                        "label": "C"
                    }]
                changedAction: v => host.chosen.push(v)
            }
            AppPopover {
                id: popover
                x: 100
                y: 300
                Rectangle {
                    width: 60
                    height: 30
                }
                panel: Component {
                    Rectangle {
                        objectName: "panel"
                        implicitWidth: 120
                        implicitHeight: 80
                        MouseArea {
                            anchors.fill: parent
                            onClicked: popover.close() // qmllint disable unqualified
                        }
                    }
                }
            }
        }
    }

    TestCase {
        name: "Dropdowns"
        when: windowShown

        function menuOf(host) {
            return findChild(host.dropdown, "menu");
        }

        function rowSelected(host, index) {
            return findChild(menuOf(host).contentItem, "option" + index).selected;
        }

        function test_keyboard_moves_chooses_and_returns_focus() {
            const host = createTemporaryObject(dropdownHost, window);
            const dropdown = host.dropdown;
            dropdown.forceActiveFocus();
            keyClick(Qt.Key_Down);
            tryVerify(() => menuOf(host).opened);
            // The highlight starts on the selected row and wraps around the ends.
            compare(dropdown.highlightedIndex, 1);
            keyClick(Qt.Key_Down);
            compare(dropdown.highlightedIndex, 2);
            keyClick(Qt.Key_Down);
            compare(dropdown.highlightedIndex, 0);
            keyClick(Qt.Key_Up);
            compare(dropdown.highlightedIndex, 2);
            keyClick(Qt.Key_Return);
            compare(host.chosen, ["c"]);
            tryVerify(() => !menuOf(host).visible);
            verify(dropdown.activeFocus);

            // Escape closes without a choice.
            keyClick(Qt.Key_Space);
            tryVerify(() => menuOf(host).opened);
            keyClick(Qt.Key_Escape);
            tryVerify(() => !menuOf(host).visible);
            compare(host.chosen, ["c"]);
            verify(dropdown.activeFocus);
        }

        function test_a_value_of_no_option_marks_no_row() {
            const host = createTemporaryObject(dropdownHost, window);
            host.dropdown.value = "z";
            host.dropdown.forceActiveFocus();
            keyClick(Qt.Key_Enter);
            tryVerify(() => menuOf(host).opened);
            verify(!rowSelected(host, 0) && !rowSelected(host, 1) && !rowSelected(host, 2));
            compare(host.dropdown.highlightedIndex, 0);
            keyClick(Qt.Key_Space);
            compare(host.chosen, ["a"]);
        }

        function test_a_tap_chooses_and_the_selected_row_is_marked() {
            const host = createTemporaryObject(dropdownHost, window);
            // A page of dropdowns makes no option rows until one opens.
            compare(findChild(menuOf(host).contentItem, "option0"), null);
            mouseClick(host.dropdown);
            tryVerify(() => menuOf(host).opened);
            verify(rowSelected(host, 1) && !rowSelected(host, 0));
            mouseClick(findChild(menuOf(host).contentItem, "option0"));
            compare(host.chosen, ["a"]);
            tryVerify(() => !menuOf(host).visible);
        }

        function test_an_outside_tap_closes_and_reaches_what_is_under_it() {
            const host = createTemporaryObject(dropdownHost, window);
            mouseClick(host.dropdown);
            tryVerify(() => menuOf(host).opened);
            mouseClick(host, 700, 500);
            tryVerify(() => !menuOf(host).visible);
            compare(host.clicksBelow, 1);
            compare(host.chosen, []);
        }

        function test_a_tap_while_closing_does_not_reopen() {
            const host = createTemporaryObject(dropdownHost, window);
            const menu = menuOf(host);
            mouseClick(host.dropdown);
            tryVerify(() => menu.opened);
            mouseClick(host.dropdown);
            verify(menu.visible && !menu.opened, "closing");
            mouseClick(host.dropdown);
            tryVerify(() => !menu.visible);
            wait(50);
            verify(!menu.visible);
            mouseClick(host.dropdown);
            tryVerify(() => menu.opened);
        }

        function test_the_panel_hangs_under_the_trigger_data() {
            return [{
                    "tag": "ltr",
                    "rtl": false
                }, {
                    "tag": "rtl",
                    "rtl": true
                }];
        }

        function test_the_panel_hangs_under_the_trigger(data) {
            const host = createTemporaryObject(dropdownHost, window, {
                    "LayoutMirroring.enabled": data.rtl
                });
            const menu = menuOf(host);
            mouseClick(host.dropdown);
            tryVerify(() => menu.opened);
            const trigger = host.dropdown.mapToItem(null, 0, 0, host.dropdown.width, host.dropdown.height);
            const panel = menu.contentItem.mapToItem(null, 0, 0, menu.contentItem.width, menu.contentItem.height);
            if (data.rtl)
                compare(panel.x + panel.width, trigger.x + trigger.width);
            else
                compare(panel.x, trigger.x);
            compare(panel.y, trigger.y + trigger.height + 6);
            verify(panel.width >= 160 && panel.width <= 190);
        }

        function test_a_popover_opens_its_panel_unless_disabled() {
            const host = createTemporaryObject(dropdownHost, window);
            const popover = host.popover;
            popover.enabled = false;
            mouseClick(popover);
            wait(50);
            verify(!popover.showing);
            popover.enabled = true;
            mouseClick(popover);
            tryVerify(() => popover.showing);
            const panel = findChild(findChild(popover, "popover").contentItem, "panel");
            verify(panel !== null);
            // The panel closes the popover itself.
            mouseClick(panel);
            tryVerify(() => !popover.showing);
            // And the keyboard toggles it.
            popover.forceActiveFocus();
            keyClick(Qt.Key_Space);
            tryVerify(() => popover.showing);
            keyClick(Qt.Key_Escape);
            tryVerify(() => !popover.showing);
        }
    }

    // A panel hung under a trigger in a mirrored view: the pop-up stands in the window's
    // overlay, outside that view, and still lays its rows out from the right.
    Component {
        id: anchoredHost
        Item {
            property alias menu: anchored
            width: window.width // qmllint disable unqualified
            height: window.height // qmllint disable unqualified
            LayoutMirroring.enabled: true
            LayoutMirroring.childrenInherit: true
            Item {
                id: trigger
                x: 100
                width: 120
                height: 30
                AppAnchoredMenu {
                    id: anchored
                    rightToLeft: trigger.LayoutMirroring.enabled
                    contentItem: Item {
                        implicitWidth: 200
                        implicitHeight: 40
                        Row {
                            width: parent.width
                            Rectangle {
                                objectName: "first"
                                width: 20
                                height: 20
                            }
                            Rectangle {
                                width: 20
                                height: 20
                            }
                        }
                    }
                }
            }
        }
    }

    TestCase {
        name: "AnchoredMenus"
        when: windowShown

        function test_the_panel_takes_the_triggers_direction() {
            const host = createTemporaryObject(anchoredHost, window);
            host.menu.open();
            tryCompare(host.menu, "opened", true);
            verify(findChild(host.menu.contentItem, "first").x > 100);
        }

        // Its trigger has moved to the other side of the window: hung from the old corner the
        // panel would stand outside it, so it closes.
        function test_a_change_of_direction_closes_the_panel() {
            const host = createTemporaryObject(anchoredHost, window);
            host.menu.open();
            tryCompare(host.menu, "opened", true);
            host.LayoutMirroring.enabled = false;
            tryCompare(host.menu, "visible", false);
        }
    }
}
