import QtQuick
import Vesk.UiKit

// A vertical scroll view with pull to refresh (AppRefreshIndicator): content pulled past its
// top by the threshold and let go runs refreshAction.
Flickable {
    id: root

    property var refreshAction: null
    property bool refreshing: false
    property color indicatorColor: AppColors.primary
    property color indicatorBackground: AppColors.card
    // The indicator's distance from the top edge once the refresh runs.
    property real edgeOffset: 0
    readonly property real threshold: indicator.threshold
    // How far the content is pulled down past its top.
    readonly property real pull: indicator.pull
    readonly property bool armed: indicator.armed

    function startRefresh() {
        indicator.startRefresh();
    }

    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.DragOverBounds
    clip: true

    AppRefreshIndicator {
        id: indicator
        parent: root
        flickable: root
        refreshAction: root.refreshAction
        refreshing: root.refreshing
        indicatorColor: root.indicatorColor
        color: root.indicatorBackground
        edgeOffset: root.edgeOffset
    }
}
