import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit

// The row edit and delete buttons over a row that tracks its own hover and taps, and the task
// feed's toolbar row placing its three views in either direction.
Item {
    id: window
    width: 600
    height: 300

    Component {
        id: rowComponent
        Rectangle {
            id: row
            property int rowTaps: 0
            property int edits: 0
            property int deletes: 0
            property alias editButton: edit
            property alias deleteButton: remove
            readonly property bool rowHovered: rowMouse.containsMouse
            width: 300
            height: 40
            color: AppColors.card
            // The row's own hover and tap region, the buttons inside it.
            MouseArea {
                id: rowMouse
                anchors.fill: parent
                hoverEnabled: true
                onClicked: ++row.rowTaps
                Row {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    RowActionButton {
                        id: edit
                        tooltip: ""
                        tapAction: () => ++row.edits
                    }
                    RowActionButton {
                        id: remove
                        isDelete: true
                        tooltip: "Delete section"
                        tapAction: () => ++row.deletes
                    }
                }
            }
        }
    }

    Component {
        id: toolbarComponent
        Item {
            property alias toolbar: bar
            property alias startView: startBox
            property alias centerView: centerBox
            property alias endView: endBox
            width: 500
            height: 32
            LayoutMirroring.childrenInherit: true
            TaskFeedToolbarRow {
                id: bar
                start: Item {
                    id: startBox
                    implicitWidth: 100
                    implicitHeight: 20
                }
                center: Item {
                    id: centerBox
                    implicitWidth: 80
                    implicitHeight: 32
                }
                end: Item {
                    id: endBox
                    implicitWidth: 120
                    implicitHeight: 24
                }
            }
        }
    }

    Component {
        id: emptyCenterComponent
        Item {
            property alias startView: sideStart
            property alias centerView: emptyBox
            property alias endView: sideEnd
            width: 500
            height: 32
            TaskFeedToolbarRow {
                start: Item {
                    id: sideStart
                    implicitWidth: 100
                    implicitHeight: 20
                }
                center: Item {
                    id: emptyBox
                }
                end: Item {
                    id: sideEnd
                    implicitWidth: 120
                    implicitHeight: 24
                }
            }
        }
    }

    TestCase {
        name: "RowControls"
        when: windowShown

        function box(button) {
            return findChild(button, "rowActionBox");
        }
        function icon(button) {
            return findChild(button, "rowActionIcon");
        }

        function test_hovering_delete_turns_it_to_the_error_family_and_leaving_restores_it() {
            const row = createTemporaryObject(rowComponent, window);
            const button = row.deleteButton;
            compare(Qt.colorEqual(box(button).color, "transparent"), true);
            compare(Qt.colorEqual(icon(button).color, AppColors.text60), true);
            mouseMove(button, 10, 10);
            tryCompare(button, "hovered", true);
            compare(Qt.colorEqual(box(button).color, AppColors.error12), true);
            compare(Qt.colorEqual(icon(button).color, AppColors.errorSoftContent), true);
            // The row below still sees the pointer.
            compare(row.rowHovered, true);
            mouseMove(row, 10, 10);
            tryCompare(button, "hovered", false);
            compare(Qt.colorEqual(box(button).color, "transparent"), true);
            compare(Qt.colorEqual(icon(button).color, AppColors.text60), true);
            compare(row.rowHovered, true);
        }

        function test_a_tap_runs_the_buttons_action_and_not_the_rows() {
            const row = createTemporaryObject(rowComponent, window);
            mouseClick(row.editButton);
            mouseClick(row.deleteButton);
            compare(row.edits, 1);
            compare(row.deletes, 1);
            compare(row.rowTaps, 0);
            // Hovering edit tints it neutral, not red.
            mouseMove(row.editButton, 10, 10);
            tryCompare(row.editButton, "hovered", true);
            compare(Qt.colorEqual(icon(row.editButton).color, AppColors.text), true);
            compare(Qt.colorEqual(box(row.editButton).color, AppColors.text8), true);
        }

        function test_an_empty_tooltip_gives_the_bare_button() {
            const row = createTemporaryObject(rowComponent, window);
            mouseMove(row.editButton, 10, 10);
            tryCompare(row.editButton, "hovered", true);
            compare(findChild(row.editButton, "rowActionTooltip").visible, false);
            mouseMove(row.deleteButton, 10, 10);
            tryCompare(findChild(row.deleteButton, "rowActionTooltip"), "visible", true);
        }

        function test_the_toolbar_places_start_and_end_at_their_edges_in_either_direction_data() {
            return [{
                    "tag": "left to right",
                    "rtl": false,
                    "startX": 0,
                    "endX": 380
                }, {
                    "tag": "right to left",
                    "rtl": true,
                    "startX": 400,
                    "endX": 0
                }];
        }

        function test_the_toolbar_places_start_and_end_at_their_edges_in_either_direction(data) {
            const host = createTemporaryObject(toolbarComponent, window);
            host.LayoutMirroring.enabled = data.rtl;
            compare(host.toolbar.height, 32);
            compare(host.startView.x, data.startX);
            compare(host.endView.x, data.endX);
            // Centred on the row, and every view centred vertically.
            compare(host.centerView.x, 210);
            compare(host.startView.y, 6);
            compare(host.endView.y, 4);
            compare(host.startView.parent, host.toolbar);
        }

        function test_a_direction_change_lays_the_row_out_again() {
            const host = createTemporaryObject(toolbarComponent, window);
            compare(host.startView.x, 0);
            host.LayoutMirroring.enabled = true;
            compare(host.startView.x, 400);
            compare(host.endView.x, 0);
            host.LayoutMirroring.enabled = false;
            compare(host.startView.x, 0);
            compare(host.endView.x, 380);
        }

        function test_an_empty_center_leaves_the_sides_at_their_edges() {
            const host = createTemporaryObject(emptyCenterComponent, window);
            compare(host.startView.x, 0);
            compare(host.endView.x, 380);
            compare(host.centerView.width, 0);
            compare(host.centerView.height, 0);
        }

        function test_a_narrow_row_keeps_the_end_and_squeezes_the_start() {
            const host = createTemporaryObject(toolbarComponent, window);
            host.width = 200;
            compare(host.endView.width, 120);
            // At most the row less the end and a 16 gap.
            compare(host.startView.width, 64);
        }
    }
}
