import QtQuick
import Vesk.UiKit

// One row of a kit menu: an optional leading view, the label and an optional trailing view.
// A hovered, keyboard-highlighted or selected row takes its variant's tint.
Rectangle {
    id: root

    property string label: ""
    property Component leading: null
    property Component trailing: null
    // Optional function(hovered) giving the trailing view for the row's hover state; when it
    // gives nothing, `trailing` stays.
    property var trailingBuilder: null
    property int variant: AppDropdownItemLook.Normal
    property var tapAction: null
    property bool centerLabel: false
    property bool selected: false
    // The row the arrow keys are on.
    property bool highlighted: false
    // Shows the variant's tint also without hover.
    property bool alwaysTinted: false

    readonly property bool hovered: mouse.containsMouse
    readonly property Component shownTrailing: {
        if (typeof trailingBuilder === "function") {
            const built = trailingBuilder(hovered);
            if (built)
                return built;
        }
        return trailing;
    }

    implicitWidth: 12 + labelText.implicitWidth + (leadingView.active ? leadingView.implicitWidth + 4 : 0) + (trailingView.active ? trailingView.implicitWidth + 4 : 0)
    implicitHeight: 8 + Math.max(labelText.implicitHeight, leadingView.implicitHeight, trailingView.implicitHeight)
    radius: 6
    color: AppDropdownItemLook.background(AppColors.colors, variant, hovered || selected || highlighted || alwaysTinted)
    Behavior on color  {
        ColorAnimation {
            duration: AppMotion.hover
        }
    }

    Loader {
        id: leadingView
        objectName: "leading"
        anchors.left: parent.left
        anchors.leftMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        active: root.leading !== null
        sourceComponent: root.leading
    }
    AppText {
        id: labelText
        anchors.left: leadingView.active ? leadingView.right : parent.left
        anchors.leftMargin: leadingView.active ? 4 : 6
        anchors.right: trailingView.active ? trailingView.left : parent.right
        anchors.rightMargin: trailingView.active ? 4 : 6
        anchors.verticalCenter: parent.verticalCenter
        text: root.label
        fontSize: 12
        weight: 600
        color: AppDropdownItemLook.labelColor(AppColors.colors, root.variant)
        horizontalAlignment: root.centerLabel ? Text.AlignHCenter : Text.AlignLeft
    }
    Loader {
        id: trailingView
        objectName: "trailing"
        // Above the row's tap area: a trailing switch or toggle takes its own taps.
        z: 1
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        active: root.shownTrailing !== null
        sourceComponent: root.shownTrailing
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            const action = root.tapAction;
            if (typeof action === "function")
                action();
        }
    }
}
