import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit

Item {
    id: window
    width: 600
    height: 400

    Component {
        id: segmentedComponent
        AppSegmentedControl {
            options: [
                AppSegmentOption {
                    value: "day"
                    label: "Day"
                },
                AppSegmentOption {
                    value: "week"
                    label: "Week"
                    count: 3
                },
                AppSegmentOption {
                    value: "month"
                    label: "Month"
                }
            ]
        }
    }
    // Segments with an icon and a badge, to watch their switches.
    Component {
        id: iconSegmentsComponent
        AppSegmentedControl {
            id: iconSegments
            property alias board: board
            property Component segmentIcon: Rectangle {
                property color contentColor
                property bool selected
                width: 10
                height: 10
                color: contentColor
            }
            options: [
                AppSegmentOption {
                    value: "list"
                    label: "List"
                    icon: iconSegments.segmentIcon
                },
                AppSegmentOption {
                    id: board
                    value: "board"
                    label: "Board"
                    count: 3
                    icon: iconSegments.segmentIcon
                }
            ]
        }
    }
    Component {
        id: mirroredSwitchComponent
        Item {
            property alias control: control
            LayoutMirroring.enabled: true
            LayoutMirroring.childrenInherit: true
            width: 32
            height: 18
            AppSwitch {
                id: control
            }
        }
    }
    Component {
        id: switchComponent
        AppSwitch {
        }
    }
    Component {
        id: searchComponent
        AppSearchField {
            width: 220
            placeholder: "Search"
        }
    }
    Component {
        id: focusNodeComponent
        AppFocusNode {
        }
    }
    Component {
        id: iconLabelRowComponent
        AppIconLabelRow {
            width: 308
            icon: Component {
                AppIcon {
                    asset: "assets/icons/common/calendar_outline.svg"
                    size: 14
                }
            }
            value: Component {
                AppText {
                    fontSize: 12
                }
            }
        }
    }
    Component {
        id: hoverButtonComponent
        AppHoverIconButton {
            icon: "assets/icons/common/plus_outline.svg"
            tooltip: "Back"
            shortcut: "Alt Left"
        }
    }

    TestCase {
        name: "InputControls"
        when: windowShown

        function init() {
            AppColors.setDark(false, false);
            I18n.setLocale("en");
        }

        function cleanupTestCase() {
            I18n.setLocale("fa");
        }

        function segmentAt(control, index) {
            const items = [];
            findSegments(control, items);
            return items[index];
        }

        function findSegments(item, found) {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i];
                if (child.option !== undefined && child.look !== undefined)
                    found.push(child);
                else
                    findSegments(child, found);
            }
        }

        function test_the_pill_follows_the_selection() {
            let asked = [];
            const control = createTemporaryObject(segmentedComponent, window, {
                    "value": "week",
                    "changedAction": v => asked.push(v)
                });
            const pill = findChild(control, "pill");
            tryVerify(() => control.hasPill);
            const week = segmentAt(control, 1);
            tryVerify(() => week.x > 0 && pill.x === week.x && pill.width === week.width);

            // The control never selects by itself: a tap only asks.
            mouseClick(segmentAt(control, 2));
            compare(asked, ["month"]);
            compare(control.selectedIndex, 1);
            control.value = "month";
            const month = segmentAt(control, 2);
            tryVerify(() => pill.x === month.x && pill.width === month.width);

            // The selected segment ignores taps.
            mouseClick(month);
            compare(asked, ["month"]);
        }

        function test_a_value_of_no_option_selects_nothing() {
            let asked = [];
            const control = createTemporaryObject(segmentedComponent, window, {
                    "value": "year",
                    "changedAction": v => asked.push(v)
                });
            waitForRendering(control);
            verify(!control.hasPill);
            verify(!findChild(control, "pill").visible);
            for (let i = 0; i < 3; ++i) {
                verify(!segmentAt(control, i).selected);
                mouseClick(segmentAt(control, i));
            }
            compare(asked, ["day", "week", "month"]);
        }

        function test_a_newly_selected_segment_scrolls_into_view() {
            const control = createTemporaryObject(segmentedComponent, window, {
                    "value": "day",
                    "width": 90
                });
            const scroller = findChild(control, "scroller");
            tryVerify(() => control.hasPill);
            compare(scroller.contentX, 0);
            control.value = "month";
            tryCompare(scroller, "contentX", scroller.contentWidth - scroller.width);
        }

        // The row opens at its start; a new selection scrolls to it; a theme fade neither
        // scrolls nor measures, so a row the user scrolled stays where it is.
        function test_only_a_new_selection_scrolls_the_row() {
            const control = createTemporaryObject(segmentedComponent, window, {
                    "value": "month",
                    "width": 90
                });
            const scroller = findChild(control, "scroller");
            tryVerify(() => control.hasPill);
            waitForRendering(control);
            compare(scroller.contentX, 0);
            control.value = "week";
            tryVerify(() => control.scrolling);
            tryVerify(() => !control.scrolling);
            verify(scroller.contentX > 0);
            scroller.contentX = 0;
            AppColors.setDark(true, true);
            tryVerify(() => AppColors.themeBlend === 1, 1000);
            wait(150);
            compare(scroller.contentX, 0);
        }

        function test_the_padding_is_one_inset_per_side() {
            const control = createTemporaryObject(segmentedComponent, window, {
                    "value": "day",
                    "width": 300,
                    "height": 36,
                    "leftPadding": 8,
                    "rightPadding": 2,
                    "topPadding": 4,
                    "bottomPadding": 0
                });
            const scroller = findChild(control, "scroller");
            compare(Qt.rect(scroller.x, scroller.y, scroller.width, scroller.height), Qt.rect(8, 4, 290, 32));
            compare(control.implicitWidth, findChild(control, "scroller").contentWidth + 10);
        }

        // The caller's style decides the face and the line height as well as size and weight.
        function test_the_label_takes_the_text_style_whole() {
            const style = TextStyles.textStyle(14, 700, "fa");
            const control = createTemporaryObject(segmentedComponent, window, {
                    "value": "day",
                    "textStyle": style
                });
            const label = findChild(segmentAt(control, 0), "segmentLabel");
            compare(label.font.family, style.family);
            verify(label.font.family !== TextStyles.textStyle(14, 700, "en").family);
            compare(label.font.pixelSize, style.pixelSize);
            compare(label.lineHeight, style.lineHeight);
        }

        // The present pictures of a switcher; a picture's item holds the option's icon or is
        // the badge.
        function shownIn(switcher) {
            const shown = [];
            for (let i = 0; i < switcher.children.length; ++i) {
                const slot = switcher.children[i];
                if (slot.objectName === "switcherSlot" && slot.present)
                    shown.push(slot);
            }
            return shown;
        }

        // The old icon and badge fade out, as they were, while the new ones come in.
        function test_icon_and_badge_switch_with_the_old_one_fading_out() {
            const control = createTemporaryObject(iconSegmentsComponent, window, {
                    "value": "list"
                });
            waitForRendering(control);
            const board = segmentAt(control, 1);
            const icon = findChild(board, "segmentIcon");
            const badge = findChild(board, "segmentBadge");
            compare(shownIn(icon).length, 1);
            const unselected = shownIn(icon)[0].item.item.contentColor;
            control.value = "board";
            const icons = shownIn(icon);
            compare(icons.length, 2);
            const leaving = icons.find(slot => !slot.isCurrent);
            compare(leaving.item.item.contentColor, unselected);
            verify(!leaving.item.item.selected);
            verify(icons.find(slot => slot.isCurrent).item.item.selected);
            tryVerify(() => leaving.opacity < 0.9 && leaving.opacity > 0.1, 1000);
            tryVerify(() => shownIn(icon).length === 1, 1000);
            verify(shownIn(icon)[0].item.item.selected);

            // A new count: the badge of 3 goes while the badge of 4 comes.
            tryVerify(() => shownIn(badge).length === 1, 1000);
            control.board.count = 4;
            const badges = shownIn(badge);
            compare(badges.length, 2);
            compare(badges.find(slot => !slot.isCurrent).item.count, 3);
            compare(badges.find(slot => slot.isCurrent).item.count, 4);
            tryVerify(() => shownIn(badge).length === 1, 1000);
        }

        function test_the_switch_asks_for_the_other_value_data() {
            return [{
                    "tag": "left to right",
                    "rtl": false
                }, {
                    "tag": "right to left",
                    "rtl": true
                }];
        }

        function test_the_switch_asks_for_the_other_value(data) {
            let asked = [];
            const holder = data.rtl ? createTemporaryObject(mirroredSwitchComponent, window) : null;
            const control = data.rtl ? holder.control : createTemporaryObject(switchComponent, window);
            control.changedAction = v => asked.push(v);
            const thumb = findChild(control, "thumb");
            // Off: at the start edge (left, or right in right-to-left text).
            tryCompare(thumb, "x", data.rtl ? 16 : 2);
            mouseClick(control);
            compare(asked, [true]);
            verify(!control.value);
            control.value = true;
            tryCompare(thumb, "x", data.rtl ? 2 : 16);
            compare(findChild(control, "track").color, AppColors.primary);
        }

        function test_a_switch_without_action_is_inert() {
            const control = createTemporaryObject(switchComponent, window, {
                    "value": false
                });
            mouseClick(control);
            verify(!control.value);
            verify(!control.interactive);
            mouseMove(control, 5, 5);
            tryCompare(findChild(control, "track").border, "color", AppColors.withTone(AppColors.text, 24));
        }

        function test_search_field_border_and_icon_show_focus_and_hover() {
            const field = createTemporaryObject(searchComponent, window);
            const box = findChild(field, "box");
            const icon = findChild(field, "searchIcon");
            compare(box.border.color, AppColors.border);
            mouseMove(field, 40, 10);
            tryCompare(box.border, "color", AppColors.withTone(AppColors.text, 24));
            // It does not take focus by itself.
            verify(!field.focused);
            mouseClick(field, 60, 16);
            tryVerify(() => field.focused);
            // Focus wins over hover.
            tryCompare(box.border, "color", AppColors.text40);
            compare(icon.color, AppColors.text);
            mouseMove(window, 590, 390);
            tryVerify(() => !field.hovered);
            compare(box.border.color, AppColors.text40);
        }

        function test_search_field_text_and_focus_follow_the_caller() {
            let changes = [];
            const field = createTemporaryObject(searchComponent, window, {
                    "initialValue": "de",
                    "changeAction": t => changes.push(t)
                });
            const editor = findChild(field, "editor");
            compare(editor.text, "de");
            editor.forceActiveFocus();
            editor.cursorPosition = 2;
            keyClick("v");
            compare(field.text, "dev");
            compare(changes, ["dev"]);
            // A new value from the caller replaces the typed text.
            field.initialValue = "budget";
            compare(editor.text, "budget");

            // A replaced focus node keeps focus tracking working.
            const first = createTemporaryObject(focusNodeComponent, window);
            const second = createTemporaryObject(focusNodeComponent, window);
            field.focusNode = first;
            first.requestFocus();
            tryVerify(() => first.hasFocus && field.focused);
            field.focusNode = second;
            verify(!first.hasFocus);
            verify(second.hasFocus && field.focused);
            const other = createTemporaryObject(searchComponent, window, {
                    "y": 100
                });
            findChild(other, "editor").forceActiveFocus();
            tryVerify(() => !field.focused && !second.hasFocus);
            second.requestFocus();
            tryVerify(() => second.hasFocus && field.focused);
        }

        function test_hover_icon_button_states() {
            let taps = 0;
            const button = createTemporaryObject(hoverButtonComponent, window, {
                    "tapAction": () => ++taps
                });
            mouseMove(button, 14, 14);
            tryVerify(() => button.shownHover);
            mouseClick(button);
            compare(taps, 1);

            // Disabled through a new configuration: no highlight at once, dimmed, inert.
            button.enabled = false;
            verify(!button.shownHover);
            verify(!button.look.highlighted);
            tryCompare(button, "opacity", 0.35);
            mouseClick(button);
            compare(taps, 1);
            verify(!button.look.showsHint);

            // Usable again with the pointer still over it: not highlighted until it moves.
            button.enabled = true;
            verify(!button.shownHover);

            // Active: highlighted without hover, and no hint even on hover.
            mouseMove(window, 590, 390);
            button.active = true;
            verify(button.look.highlighted);
            mouseMove(button, 14, 14);
            verify(!button.look.showsHint);
        }

        function test_hover_icon_button_without_action_is_dimmed() {
            const button = createTemporaryObject(hoverButtonComponent, window);
            verify(!button.interactive);
            compare(button.opacity, 0.35);
            mouseMove(button, 14, 14);
            verify(!button.shownHover);
            verify(!button.look.showsHint);
        }

        function test_a_long_label_keeps_to_a_third_of_the_row() {
            const row = createTemporaryObject(iconLabelRowComponent, window, {
                    "label": "A label far too long for the third of the row it may take"
                });
            const label = findChild(row, "label");
            const value = findChild(row, "value");
            value.item.text = "Short";
            // 300 px for the two slots: at most 100 for icon (14 + 6) and label.
            compare(label.width, 80);
            verify(label.truncated);
            compare(value.item.width, value.item.implicitWidth);
            compare(value.x + value.width, row.width);
            value.item.text = "A value that is far too long for two thirds of this row, surely";
            compare(value.item.width, 200);
            verify(value.item.truncated);
        }
    }
}
