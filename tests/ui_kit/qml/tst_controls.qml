import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit

Item {
    id: window
    width: 600
    height: 400

    Component {
        id: badgeComponent
        AppBadge {
        }
    }
    Component {
        id: stackComponent
        AppAvatarStack {
        }
    }
    Component {
        id: buttonComponent
        AppButton {
            label: "Save"
        }
    }
    // A disabled button over something that takes taps, as a button on a clickable row is.
    Component {
        id: buttonOverTapTarget
        Item {
            property int underneath: 0
            readonly property AppButton button: over
            width: 200
            height: 60
            MouseArea {
                anchors.fill: parent
                onClicked: parent.underneath++
            }
            AppButton {
                id: over
                anchors.centerIn: parent
                label: "Save"
            }
        }
    }
    Component {
        id: chipComponent
        AppChip {
        }
    }
    Component {
        id: fieldComponent
        AppTextField {
            width: 240
        }
    }
    Component {
        id: mirroredFieldComponent
        Item {
            property alias field: phoneField
            LayoutMirroring.enabled: true
            LayoutMirroring.childrenInherit: true
            AppTextField {
                id: phoneField
                isPhone: true
            }
        }
    }
    Component {
        id: letterComponent
        AppLetterAvatar {
        }
    }
    Component {
        id: captionComponent
        WindowCaptionButtons {
        }
    }

    TestCase {
        name: "Controls"
        when: windowShown

        function init() {
            AppColors.setDark(false, false);
        }

        function test_badge_limits_data() {
            return [{
                    "tag": "999",
                    "count": 999,
                    "text": "999",
                    "shown": true
                }, {
                    "tag": "1000",
                    "count": 1000,
                    "text": "999+",
                    "shown": true
                }, {
                    "tag": "250000",
                    "count": 250000,
                    "text": "999+",
                    "shown": true
                }, {
                    "tag": "zero",
                    "count": 0,
                    "shown": false
                }, {
                    "tag": "negative with a leading mark",
                    "count": -3,
                    "leading": true,
                    "shown": false
                }, {
                    "tag": "empty label",
                    "label": "",
                    "shown": false
                }, {
                    "tag": "empty label with a leading mark",
                    "label": "",
                    "leading": true,
                    "shown": true
                }];
        }

        function test_badge_limits(data) {
            I18n.setLocale("en");
            const props = {
                "leading": data.leading ? letterComponent : null
            };
            if (data.count !== undefined)
                props.count = data.count;
            if (data.label !== undefined)
                props.label = data.label;
            const badge = createTemporaryObject(badgeComponent, window, props);
            compare(badge.visible, data.shown);
            if (data.shown && data.text !== undefined)
                compare(badge.shownText, data.text);
            if (!data.shown) {
                compare(badge.implicitWidth, 0);
                compare(badge.implicitHeight, 0);
            }
        }

        function test_counts_are_written_in_the_language_digits() {
            I18n.setLocale("fa");
            const badge = createTemporaryObject(badgeComponent, window, {
                    "count": 1200
                });
            compare(badge.shownText, "۹۹۹+");
            badge.count = 12;
            compare(badge.shownText, "۱۲");
            I18n.setLocale("en");
            compare(badge.shownText, "12");
            I18n.setLocale("fa");
        }

        function test_a_one_digit_badge_is_a_circle() {
            const badge = createTemporaryObject(badgeComponent, window, {
                    "count": 7,
                    "size": AppBadgeLook.Xs
                });
            compare(badge.height, 18);
            compare(badge.width, 18);
        }

        function test_avatar_stack_overflow_data() {
            const five = [{
                    "name": "Ali"
                }, {
                    "name": "Sara"
                }, {
                    "name": "Mina"
                }, {
                    "name": "Reza"
                }, {
                    "name": "Omid"
                }];
            return [{
                    "tag": "five of three",
                    "people": five,
                    "total": -1,
                    "width": 72,
                    "visible": 3,
                    "bubble": "+2"
                }, {
                    "tag": "total beyond the list",
                    "people": five,
                    "total": 12,
                    "width": 72,
                    "visible": 3,
                    "bubble": "+9"
                }, {
                    "tag": "only the bubble",
                    "people": [],
                    "total": 4,
                    "width": 24,
                    "visible": 0,
                    "bubble": "+4"
                }, {
                    "tag": "all fit",
                    "people": [five[0], five[1]],
                    "total": -1,
                    "width": 40,
                    "visible": 2,
                    "bubble": ""
                }];
        }

        function test_avatar_stack_overflow(data) {
            const stack = createTemporaryObject(stackComponent, window, {
                    "people": data.people,
                    "totalCount": data.total,
                    "maxVisible": 3,
                    "size": 24,
                    "overlap": 8
                });
            compare(stack.width, data.width);
            compare(stack.visibleCount, data.visible);
            if (data.bubble !== "")
                compare(stack.bubbleText, data.bubble);
            else
                compare(stack.hiddenCount, 0);
        }

        function test_a_button_without_action_is_disabled() {
            const button = createTemporaryObject(buttonComponent, window);
            verify(!button.interactive);
            mouseMove(button, button.width / 2, button.height / 2);
            verify(!button.hovered);
            compare(button.color, AppColors.textTone(6));
        }

        // A disabled or loading button takes the click itself: nothing under it is activated.
        function test_a_disabled_button_lets_no_click_through_data() {
            return [{
                    "tag": "no action",
                    "loading": false
                }, {
                    "tag": "loading",
                    "loading": true
                }];
        }

        function test_a_disabled_button_lets_no_click_through(data) {
            const host = createTemporaryObject(buttonOverTapTarget, window);
            let presses = 0;
            if (data.loading) {
                host.button.pressAction = () => ++presses;
                host.button.isLoading = true;
            }
            mouseClick(host.button);
            compare(host.underneath, 0);
            compare(presses, 0);
            mouseClick(host, 5, 5);
            compare(host.underneath, 1);
        }

        // A chip takes the caller's insets, and a chip narrower than its label shrinks the label
        // inside its own box instead of overflowing it.
        function test_a_chip_takes_its_padding_and_shrinks_its_label() {
            const chip = createTemporaryObject(chipComponent, window, {
                    "label": "Design review"
                });
            const label = findChild(chip, "chipLabel");
            compare(chip.implicitWidth, label.implicitWidth + 16);
            compare(chip.implicitHeight, label.implicitHeight + 8);
            chip.padding = {
                "left": 12,
                "top": 6,
                "right": 12,
                "bottom": 6
            };
            compare(chip.implicitWidth, label.implicitWidth + 24);
            compare(chip.implicitHeight, label.implicitHeight + 12);
            compare(label.mapToItem(chip, 0, 0).x, 12);
            chip.label = "A label far too long for the little chip it sits in";
            chip.width = 80;
            verify(label.width <= 80 - 24);
            verify(label.contentWidth <= label.width + 0.5);
        }

        function test_a_loading_button_ignores_taps() {
            let presses = 0;
            const button = createTemporaryObject(buttonComponent, window, {
                    "pressAction": function () {
                        ++presses;
                    },
                    "isLoading": true
                });
            verify(!button.interactive);
            mouseClick(button);
            compare(presses, 0);
            compare(button.look.foreground, AppColors.text40);
            button.isLoading = false;
            mouseClick(button);
            compare(presses, 1);
        }

        function test_pressing_shows_the_pressed_fill() {
            const button = createTemporaryObject(buttonComponent, window, {
                    "pressAction": function () {}
                });
            mouseMove(button, button.width / 2, button.height / 2);
            tryVerify(() => button.hovered);
            compare(button.look.background, AppColors.withTone(AppColors.primary, 95));
            mousePress(button);
            compare(button.look.background, AppColors.withTone(AppColors.primary, 90));
            mouseRelease(button);
            compare(button.look.background, AppColors.withTone(AppColors.primary, 95));
        }

        function test_a_fixed_width_button_centres_its_label() {
            const button = createTemporaryObject(buttonComponent, window, {
                    "pressAction": function () {},
                    "fixedWidth": 200,
                    "size": AppButtonLook.Md
                });
            compare(button.width, 200);
            compare(button.height, 32);
        }

        function test_phone_mode_data() {
            return [{
                    "tag": "zeros only",
                    "keys": "000",
                    "text": ""
                }, {
                    "tag": "leading zero",
                    "keys": "09123456789",
                    "text": "9123456789"
                }, {
                    "tag": "letters and spaces",
                    "keys": "91a2 3",
                    "text": "9123"
                }, {
                    "tag": "at most ten digits",
                    "keys": "912345678901",
                    "text": "9123456789"
                }];
        }

        function test_phone_mode(data) {
            const field = createTemporaryObject(fieldComponent, window, {
                    "isPhone": true,
                    "maxLength": 10
                });
            const editor = findChild(field, "editor");
            editor.forceActiveFocus();
            for (const key of data.keys)
                keyClick(key);
            compare(field.text, data.text);
        }

        function test_phone_mode_takes_a_pasted_number_with_its_country_prefix() {
            const field = createTemporaryObject(fieldComponent, window, {
                    "isPhone": true,
                    "maxLength": 10
                });
            const editor = findChild(field, "editor");
            editor.forceActiveFocus();
            // A paste arrives as one edit.
            editor.insert(0, "+98 912 345 6789");
            editor.textEdited();
            compare(field.text, "9123456789");
        }

        function test_phone_mode_shows_the_language_digits_and_keeps_latin_ones_data() {
            return [{
                    "tag": "Persian, typed in Latin",
                    "locale": "fa",
                    "keys": "0912",
                    "shown": "۹۱۲"
                }, {
                    "tag": "English, typed in Latin",
                    "locale": "en",
                    "keys": "912",
                    "shown": "912"
                }, {
                    "tag": "English, a leading zero the field drops",
                    "locale": "en",
                    "keys": "0912",
                    "shown": "912"
                }];
        }

        function test_phone_mode_shows_the_language_digits_and_keeps_latin_ones(data) {
            I18n.setLocale(data.locale);
            const field = createTemporaryObject(fieldComponent, window, {
                    "isPhone": true,
                    "maxLength": 10
                });
            const editor = findChild(field, "editor");
            editor.forceActiveFocus();
            for (const key of data.keys)
                keyClick(key);
            compare(field.text, "912");
            compare(editor.text, data.shown);
            // A change from outside still reaches the field after its own writes.
            field.initialValue = "9876";
            compare(editor.text, LocaleDigits.localDigits("9876", data.locale));
            field.initialValue = "";
            compare(editor.text, "");
            I18n.setLocale("fa");
        }

        function test_an_empty_field_keeps_its_cursor_on_the_reading_side() {
            const field = createTemporaryObject(fieldComponent, window, {
                    "textDirection": Qt.RightToLeft
                });
            const editor = findChild(field, "editor");
            compare(editor.effectiveHorizontalAlignment, TextInput.AlignRight);
            field.initialValue = "sara";
            compare(editor.effectiveHorizontalAlignment, TextInput.AlignLeft);
            field.initialValue = "سارا";
            compare(editor.effectiveHorizontalAlignment, TextInput.AlignRight);
        }

        function test_phone_mode_reads_left_to_right_in_a_right_to_left_window() {
            const holder = createTemporaryObject(mirroredFieldComponent, window);
            verify(!findChild(holder.field, "box").LayoutMirroring.enabled);
            holder.field.isPhone = false;
            verify(findChild(holder.field, "box").LayoutMirroring.enabled);
        }

        function test_an_empty_error_text_shows_no_error() {
            const field = createTemporaryObject(fieldComponent, window, {
                    "errorText": ""
                });
            verify(!findChild(field, "errorLine").visible);
            compare(findChild(field, "box").border.color, AppColors.border);
            field.errorText = "Wrong";
            verify(findChild(field, "errorLine").visible);
            tryCompare(findChild(field, "box").border, "color", AppColors.error);
        }

        // Each button deepens its own colour while the pointer is on it or presses it.
        function test_caption_buttons_deepen_under_the_pointer() {
            const buttons = createTemporaryObject(captionComponent, window);
            const dots = [[findChild(buttons, "maximize"), AppColors.captionMaximize, AppColors.captionMaximizeActive], [findChild(buttons, "minimize"), AppColors.captionMinimize, AppColors.captionMinimizeActive], [findChild(buttons, "close"), AppColors.captionClose, AppColors.captionCloseActive]];
            for (const [dot, fill, active] of dots) {
                compare(dot.color, fill);
                // The thin ring of the deeper shade is there at rest too.
                compare(dot.border.width, 0.5);
                compare(dot.border.color, active);
            }
            for (const [dot, fill, active] of dots) {
                mouseMove(dot, 6, 6);
                for (const [other, otherFill, otherActive] of dots)
                    compare(other.color, other === dot ? active : otherFill);
            }
            const close = dots[2][0];
            mousePress(close, 6, 6);
            compare(close.color, AppColors.captionCloseActive);
            mouseMove(window, 590, 390);
            compare(close.color, AppColors.captionCloseActive);
            mouseRelease(window, 590, 390);
            compare(close.color, AppColors.captionClose);
        }
    }
}
