import QtQuick
import Vesk.UiKit

// The card being dragged, lifted above the board: 240 wide, turned by 0.04 radian, with the
// point where it was grabbed kept under the pointer. Its drag reaches the lists' task areas.
Item {
    id: root

    property var card: ({})
    property color columnColor: AppColors.text60
    property point grab: Qt.point(0, 0)
    property bool active: false
    readonly property string taskId: root.active ? (root.card.taskId || "") : ""

    function begin(card, columnColor, grabPoint, position) {
        root.card = card;
        root.columnColor = columnColor;
        root.grab = Qt.point(Math.min(grabPoint.x, 240), grabPoint.y);
        root.moveTo(position);
        root.active = true;
    }
    function moveTo(position) {
        root.x = position.x - root.grab.x;
        root.y = position.y - root.grab.y;
    }
    // Drops on the list under the pointer, if any.
    function finish() {
        root.Drag.drop();
        root.active = false;
    }
    function cancel() {
        root.Drag.cancel();
        root.active = false;
    }

    objectName: "liftedCard"
    width: 240
    height: lifted.implicitHeight
    visible: root.active
    z: 1000
    Drag.active: root.active
    Drag.keys: ["vesk-task-card"]
    Drag.hotSpot: root.grab

    TaskBoardCard {
        id: lifted
        width: 240
        height: implicitHeight
        card: root.card
        columnColor: root.columnColor
        lifted: true
        rotation: 0.04 * 180 / Math.PI
        antialiasing: true
    }
}
