import QtQuick
import Vesk.UiKit

// The 32-high row at the top of the task feed: three views placed like the page header's
// slots (LayoutGeometry.layoutAppHeader): start and end at their edges, mirrored in right to
// left, the center centred on the row when it fits between them. Each view is measured by its
// implicit size and given the size its slot allows; an empty Item is a center of 0 × 0.
Item {
    id: root

    required property Item start
    required property Item center
    required property Item end

    // The direction of the row's context: the window root mirrors for right-to-left languages.
    readonly property bool rightToLeft: LayoutMirroring.enabled
    readonly property headerPlacement placement: LayoutGeometry.layoutAppHeader(Qt.size(width, height), rightToLeft, sizeOf(start), sizeOf(center), sizeOf(end))

    function sizeOf(view) {
        return view ? Qt.size(view.implicitWidth, view.implicitHeight) : Qt.size(-1, -1);
    }

    function put(view, area) {
        if (!view)
            return;
        view.parent = root;
        view.x = area.x;
        view.y = area.y;
        view.width = area.width;
        view.height = area.height;
    }

    function placeSlots() {
        put(start, placement.start);
        put(center, placement.center);
        put(end, placement.end);
    }

    width: parent ? parent.width : implicitWidth
    height: 32
    implicitHeight: 32

    onPlacementChanged: placeSlots()
    onStartChanged: placeSlots()
    onCenterChanged: placeSlots()
    onEndChanged: placeSlots()
    Component.onCompleted: placeSlots()
}
