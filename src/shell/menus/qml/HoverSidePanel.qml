import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Vesk.UiKit
import Vesk.Shell

// The side panel of a hover menu row, shown in the window's overlay at `position` (window
// coordinates of its top-left corner). The controller decides when it opens and closes; this
// view plays the fade and the scale (140 ms forwards, 100 ms backwards, from where it stands)
// and reports the end of the closing run. The pointer on the panel keeps it open, a press
// outside every pop-up closes it at once. The content reports its hover through
// pointerOnPanel().
T.Popup {
    id: root

    required property HoverMenuController controller
    property point position: Qt.point(0, 0)
    property bool rightToLeft: false
    // The corner the panel grows out of.
    property int growFrom: Item.TopLeft
    property real progress: 0

    // The pointer is on the panel (as its content reports).
    property bool pointerOn: false

    // The content's hover: the pointer on the panel keeps it open, leaving it starts the delay.
    function pointerOnPanel(hovered) {
        pointerOn = hovered;
        controller.pointerOnPanel(hovered);
    }

    function follow() {
        const target = controller.opening ? 1 : 0;
        if (!controller.showing)
            return;
        if (!controller.opening && progress === 0 && !motion.running) {
            controller.closingFinished();
            return;
        }
        if (motion.running && motion.to === target)
            return;
        motion.stop();
        motion.to = target;
        motion.duration = controller.opening ? 140 : 100;
        motion.easing.bezierCurve = controller.opening ? AppMotion.easeOutCubic : AppMotion.easeInQuad;
        motion.start();
    }

    parent: T.Overlay.overlay
    // Above the menu it stands beside, whichever of the two was put in the overlay last: the
    // overlay hands a press to the pop-ups stacked above the one it lands on first, and a menu
    // above this panel took a press on the panel for one outside itself.
    z: 1
    x: position.x
    y: position.y
    implicitWidth: contentWidth
    implicitHeight: contentHeight
    padding: 0
    modal: false
    focus: false
    closePolicy: T.Popup.NoAutoClose
    visible: controller.showing
    opacity: progress
    scale: 0.95 + 0.05 * progress
    transformOrigin: growFrom
    background: null

    onVisibleChanged: follow()

    NumberAnimation {
        id: motion
        target: root
        property: "progress"
        easing.type: Easing.BezierSpline
        onFinished: {
            if (!root.controller.opening && root.progress === 0)
                root.controller.closingFinished();
        }
    }

    Connections {
        target: root.controller
        function onChanged() {
            root.follow();
        }
    }

    // A press outside the panel. The overlay also reports presses that land on a pop-up
    // stacked under another one (this panel under the menu it stands beside), so a press
    // with the pointer on the panel is the panel's own.
    Connections {
        target: root.parent as T.Overlay
        enabled: root.visible
        function onPressed() {
            if (!root.pointerOn)
                root.controller.hide(true);
        }
    }
}
