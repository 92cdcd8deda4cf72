import QtQuick
import Vesk.UiKit

// Pull to refresh for any vertical Flickable (a ListView too): content pulled past its top by
// the threshold and let go runs refreshAction. The indicator follows the pull and stays,
// turning, while `refreshing` is set (the caller's operation has not finished). Give it the
// flickable as its parent, so that it stays put while the content moves.
Rectangle {
    id: root

    required property Flickable flickable
    property var refreshAction: null
    property bool refreshing: false
    property color indicatorColor: AppColors.primary
    // The indicator's distance from the top edge once the refresh runs.
    property real edgeOffset: 0
    readonly property real threshold: 64
    // How far the content is pulled down past its top.
    readonly property real pull: Math.max(0, flickable.originY - flickable.contentY)
    readonly property bool armed: pull >= threshold

    function startRefresh() {
        const action = root.refreshAction;
        if (root.refreshing || typeof action !== "function")
            return;
        action();
    }

    objectName: "refreshIndicator"
    z: 1
    anchors.horizontalCenter: parent.horizontalCenter
    width: 36
    height: 36
    radius: 18
    color: AppColors.card
    border.width: 1
    border.color: AppColors.border
    y: root.refreshing ? root.edgeOffset + 12 : Math.min(root.pull, root.threshold) - height
    opacity: root.refreshing ? 1 : Math.min(1, root.pull / root.threshold)
    visible: opacity > 0

    Connections {
        target: root.flickable
        function onDragEnded() {
            if (root.armed)
                root.startRefresh();
        }
    }

    AppSpinner {
        anchors.centerIn: parent
        size: 18
        color: root.indicatorColor
        motionEnabled: root.refreshing
        rotation: root.refreshing ? 0 : 360 * Math.min(1, root.pull / root.threshold)
    }
}
