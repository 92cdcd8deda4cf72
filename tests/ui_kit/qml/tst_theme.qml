import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit

// The theme as the kit's controls read it: it follows a theme switch, and the plain tooltip
// waits before it opens and keeps inside the window.
Item {
    id: window
    width: 600
    height: 400

    Component {
        id: anchoredTooltip
        Rectangle {
            property alias tooltip: tip
            width: 80
            height: 32
            AppTooltip {
                id: tip
                message: "Share"
            }
        }
    }
    Component {
        id: fieldComponent
        AppTextField {
            width: 240
            initialValue: "selected"
        }
    }

    TestCase {
        name: "Theme"
        when: windowShown

        function init() {
            AppColors.setDark(false, false);
        }

        function cleanupTestCase() {
            AppColors.setDark(false, false);
        }

        function test_controls_follow_a_theme_switch() {
            const field = createTemporaryObject(fieldComponent, window);
            const editor = findChild(field, "editor");
            compare(editor.selectionColor, AppColors.text8);
            compare(AppTheme.divider.color, AppColors.border);
            verify(!AppTheme.dark);
            AppColors.setDark(true, false);
            verify(AppTheme.dark);
            compare(AppTheme.divider.color, AppColors.border);
            compare(AppTheme.tooltip.fill, AppColors.card);
            compare(editor.selectionColor, AppColors.text8);
            compare(AppTheme.textSelection.selectionColor, AppColors.text8);
        }

        function test_tooltip_waits_then_opens_below_or_above() {
            const host = createTemporaryObject(anchoredTooltip, window, {
                    "x": 100,
                    "y": 40
                });
            const tip = host.tooltip;
            tip.shown = true;
            wait(100);
            verify(!tip.opened, "opened before the theme's wait");
            tryVerify(() => tip.opened, 1000);
            // Below: from the control's centre down by the offset.
            compare(tip.y, host.height / 2 + tip.verticalOffset);
            tip.shown = false;
            tryVerify(() => !tip.visible);

            // No room below the control near the window's bottom: above it.
            host.y = window.height - host.height - 4;
            tip.shown = true;
            tryVerify(() => tip.opened, 1000);
            compare(tip.y, host.height / 2 - tip.verticalOffset - tip.implicitHeight);

            // Without a message it never opens.
            tip.shown = false;
            tip.message = " ";
            tip.shown = true;
            wait(500);
            verify(!tip.visible);
        }
    }
}
