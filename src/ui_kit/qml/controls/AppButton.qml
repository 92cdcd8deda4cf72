import QtQuick
import Vesk.UiKit

// Every push button of the client. Without a press action, or while loading, it is disabled:
// it keeps the disabled colours, ignores hover and press and shows the plain arrow; its tooltip
// still shows on hover.
Rectangle {
    id: root

    property string label: ""
    // Replaces the whole content (label, icons, spinner).
    property Component child: null
    // Design asset paths of icons drawn in the foreground colour.
    property string leading: ""
    property string trailing: ""
    // The press action; none makes the button disabled.
    property var pressAction: null
    property int variant: AppButtonLook.Primary
    property int size: AppButtonLook.Md
    property var borderRadius: undefined
    property bool isLoading: false
    property string tooltip: ""
    property var foregroundColor: undefined
    property var borderColor: undefined
    // A fixed width drops the size's padding and centres the content.
    property var fixedWidth: undefined
    property var fixedHeight: undefined
    property var horizontalPadding: undefined
    property real labelFontSize: metrics.fontSize

    readonly property bool interactive: typeof pressAction === "function" && !isLoading
    readonly property bool hovered: interactive && mouse.containsMouse
    readonly property bool pressed: interactive && mouse.pressed
    // The tooltip is asked for (hovered, with a text); it shows also while the button is disabled.
    readonly property bool showsTooltip: tip.shown && tooltip !== ""
    readonly property var metrics: AppButtonLook.sizeMetrics(size)
    readonly property var look: AppButtonLook.look(AppColors.colors, AppColors.dark, variant, interactive, hovered, pressed, foregroundColor, borderColor)
    readonly property real sidePadding: fixedWidth !== undefined ? 0 : horizontalPadding !== undefined ? horizontalPadding : metrics.padding

    // What the icons beside the label take of the row.
    readonly property real iconsWidth: (isLoading || leading !== "" ? metrics.iconSize + metrics.gap : 0) + (trailing !== "" ? metrics.iconSize + metrics.gap : 0)

    signal clicked

    implicitHeight: fixedHeight !== undefined ? fixedHeight : metrics.height
    // From the parts' own sizes, never from the laid-out row, so that a label squeezed by a
    // narrow parent does not feed back into the button's own width.
    implicitWidth: fixedWidth !== undefined ? fixedWidth : (child !== null ? custom.implicitWidth : iconsWidth + (label !== "" ? caption.implicitWidth : -Math.min(iconsWidth, metrics.gap))) + 2 * sidePadding
    radius: Math.min(AppButtonLook.cornerRadius(variant, borderRadius), height / 2)
    color: look.background
    border.width: look.hasBorder ? 1 : 0
    border.color: look.border

    // Buttons that take keyboard focus (activeFocusOnTab) press on Enter and Space.
    Keys.onPressed: event => {
        if (!root.interactive || (event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter && event.key !== Qt.Key_Space))
            return;
        event.accepted = true;
        {
            const action = root.pressAction;
            action();
        }
        root.clicked();
    }

    Behavior on color  {
        ColorAnimation {
            duration: AppMotion.hover
        }
    }
    Behavior on border.color  {
        ColorAnimation {
            duration: AppMotion.hover
        }
    }

    Row {
        id: row
        anchors.centerIn: parent
        visible: root.child === null
        spacing: root.metrics.gap

        AppSpinner {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.isLoading
            size: root.metrics.iconSize
            color: root.look.foreground
        }
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.isLoading && root.leading !== ""
            asset: root.leading
            size: root.metrics.iconSize
            color: root.look.foreground
        }
        AppText {
            id: caption
            anchors.verticalCenter: parent.verticalCenter
            visible: root.label !== ""
            text: root.label
            fontSize: root.labelFontSize
            weight: 600
            color: root.look.foreground
            horizontalAlignment: Text.AlignHCenter
            // Shrinks with an ellipsis when the button is narrower than its content.
            width: Math.min(implicitWidth, Math.max(0, root.width - 2 * root.sidePadding - root.iconsWidth))
        }
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.trailing !== ""
            asset: root.trailing
            size: root.metrics.iconSize
            color: root.look.foreground
        }
    }

    Loader {
        id: custom
        anchors.centerIn: parent
        sourceComponent: root.child
        active: root.child !== null
    }

    // Enabled also while the button is disabled: it takes the press so that the click does not
    // fall through to whatever lies under the button (a row, a card, the dialog's backdrop).
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: root.interactive ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: {
            if (!root.interactive)
                return;
            {
                const action = root.pressAction;
                action();
            }
            root.clicked();
        }
    }

    // The keyboard focus ring, just outside the button's own shape.
    Rectangle {
        objectName: "focusRing"
        visible: root.activeFocus
        anchors.fill: parent
        anchors.margins: -3
        radius: root.radius + 3
        color: "transparent"
        border.width: 2
        border.color: AppColors.text40
    }

    // Hover is followed apart from the mouse area, so that a disabled button still tells why.
    HoverHandler {
        id: tooltipHover
    }

    AppShortcutTooltip {
        id: tip
        message: root.tooltip
        shown: tooltipHover.hovered
    }
}
