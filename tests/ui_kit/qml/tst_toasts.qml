import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit

Item {
    id: window
    width: 800
    height: 600

    AppToastHost {
        id: host
    }

    function toastsOnScreen() {
        let n = 0;
        for (let i = 0; i < host.children.length; ++i)
            if (host.children[i].toastId !== undefined)
                ++n;
        return n;
    }

    TestCase {
        name: "Toasts"
        when: windowShown

        function init() {
            window.width = 800;
        }

        function cleanup() {
            AppToasts.dismiss(AppToasts.currentId);
            tryCompare(host, "current", null);
        }

        function test_a_new_toast_replaces_the_shown_one_at_once() {
            const first = AppToasts.showInfo("first", 300);
            tryVerify(() => host.current !== null && host.current.opacity > 0.99);
            const second = AppToasts.showWarning("second");
            compare(host.current.toastId, second);
            compare(host.current.message, "second");
            wait(0);
            compare(window.toastsOnScreen(), 1);
            // The first toast's 300 ms would be over by now; the second is still there.
            wait(600);
            compare(AppToasts.currentId, second);
            verify(host.current !== null);
        }

        function test_a_toast_leaves_by_itself_after_its_duration() {
            AppToasts.showInfo("short", 250);
            verify(host.current !== null);
            wait(100);
            verify(host.current !== null);
            tryCompare(host, "current", null, 2000);
            compare(AppToasts.currentId, 0);
        }

        function test_durations_data() {
            return [{
                    "tag": "success",
                    "show": () => AppToasts.showSuccess("ok"),
                    "duration": 3000
                }, {
                    "tag": "warning",
                    "show": () => AppToasts.showWarning("hm"),
                    "duration": 3000
                }, {
                    "tag": "label without action",
                    "show": () => AppToasts.showInfo("x", 0, "Retry", false),
                    "duration": 6000
                }, {
                    "tag": "action",
                    "show": () => AppToasts.showWithAction("x", ColorRole.Error, "Charge", function () {}),
                    "duration": 6000
                }, {
                    "tag": "press again to exit",
                    "show": () => AppToasts.showInfo("again", 2000),
                    "duration": 2000
                }];
        }

        function test_durations(data) {
            data.show();
            compare(host.current.duration, data.duration);
        }

        function test_the_action_button_appears_only_with_an_action() {
            AppToasts.showInfo("label only", 0, "Retry", false);
            verify(!findChild(host.current, "toastAction").visible);
            let called = 0;
            AppToasts.showWithAction("with action", ColorRole.Info, "Retry", function () {
                    ++called;
                });
            const toast = host.current;
            const button = findChild(toast, "toastAction");
            verify(button.visible);
            tryVerify(() => toast.opacity > 0.99);
            mouseClick(button);
            compare(called, 1);
            // Pressing the action dismisses the toast too.
            tryCompare(AppToasts, "currentId", 0, 1000);
        }

        function test_placement_by_width_data() {
            return [{
                    "tag": "wide window: top",
                    "width": 800,
                    "fromTop": 48
                }, {
                    "tag": "narrow window: above the bottom",
                    "width": 500,
                    "fromBottom": 72
                }];
        }

        function test_placement_by_width(data) {
            window.width = data.width;
            AppToasts.showInfo("placed");
            const toast = host.current;
            tryVerify(() => toast.opacity > 0.99);
            if (data.fromTop !== undefined)
                compare(toast.y, data.fromTop);
            else
                compare(window.height - (toast.y + toast.height), data.fromBottom);
            // 12 from both edges; the card at most 520 wide and centred.
            compare(toast.x, 12);
            compare(toast.width, window.width - 24);
        }

        function test_a_long_message_wraps_to_two_lines_in_at_most_520() {
            AppToasts.showInfo("A long message ".repeat(30));
            const toast = host.current;
            const card = toast.card;
            verify(card.width <= 520);
            verify(card.width >= 200);
            // Two lines of 16 at most (a third would add another 16).
            verify(card.height < 16 * 3 + 12);
            verify(card.height > 16 * 2);
        }

        // A wrapped message lines up with the card's start: the right in a right-to-left card
        // (a Persian message, or any message in a right-to-left window), the left otherwise.
        function test_a_wrapped_message_is_aligned_to_its_start_data() {
            return [{
                    "tag": "persian",
                    "message": "پیام بلندی که در دو خط شکسته می‌شود ".repeat(12),
                    "direction": -1
                }, {
                    "tag": "english in a left-to-right card",
                    "message": "A long message ".repeat(30),
                    "direction": Qt.LeftToRight
                }, {
                    "tag": "english in a right-to-left card",
                    "message": "A long message ".repeat(30),
                    "direction": Qt.RightToLeft
                }];
        }

        function test_a_wrapped_message_is_aligned_to_its_start(data) {
            AppToasts.show(data.message, ColorRole.Info, 3000, "", false, -1, data.direction);
            const card = host.current.card;
            const text = findChild(card, "toastMessage");
            compare(text.lineCount, 2);
            if (data.direction === -1)
                verify(card.rightToLeft);
            compare(text.effectiveHorizontalAlignment, card.rightToLeft ? Text.AlignRight : Text.AlignLeft);
        }

        // The exit takes its 240 ms (the entrance's 200 would be too quick); an animation
        // never ends before its time, so only a lower bound is measured.
        function test_a_toast_leaves_over_its_exit_time() {
            AppToasts.showInfo("timed", 10000);
            const toast = host.current;
            tryVerify(() => toast.opacity > 0.99);
            const started = Date.now();
            toast.dismiss();
            tryCompare(AppToasts, "currentId", 0, 1000);
            verify(Date.now() - started >= 235, Date.now() - started);
        }

        function test_a_tap_on_the_card_dismisses_it() {
            AppToasts.showInfo("tap me", 10000);
            const toast = host.current;
            tryVerify(() => toast.opacity > 0.99);
            mouseClick(toast, toast.width / 2, toast.height / 2);
            tryCompare(AppToasts, "currentId", 0, 1000);
        }
    }
}
