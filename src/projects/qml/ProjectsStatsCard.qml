pragma ComponentBehavior: Bound
import QtQuick
import Vesk.UiKit
import Vesk.Projects

// The four figures of the page: active projects, pinned, archived and conversations; one row
// of full tiles from 700 wide, else two rows of compact tiles.
Item {
    id: root

    required property ProjectsPageModel page

    readonly property bool oneRow: root.page.statsInOneRow(width)
    readonly property real gap: oneRow ? 12 : 8
    readonly property real tileWidth: oneRow ? (width - 3 * gap) / 4 : (width - gap) / 2
    readonly property var tiles: [{
            "label": qsTrId("projects.stats_total"),
            "value": root.page.statTotal,
            "icon": "assets/icons/common/folder_file_outline.svg",
            "tint": AppColors.primary
        }, {
            "label": qsTrId("projects.stats_pinned"),
            "value": root.page.statPinned,
            "icon": "assets/icons/common/pin-outline.svg",
            "tint": AppColors.warning
        }, {
            "label": qsTrId("projects.stats_archived"),
            "value": root.page.statArchived,
            "icon": "assets/icons/common/folder_file_bold.svg",
            "tint": AppColors.info
        }, {
            "label": qsTrId("projects.stats_conversations"),
            "value": root.page.statConversations,
            "icon": "assets/icons/modules/message_outline.svg",
            "tint": AppColors.success
        }]

    objectName: "projectsStatsCard"
    implicitHeight: oneRow ? 78 : 2 * 44 + gap

    Grid {
        anchors.fill: parent
        columns: root.oneRow ? 4 : 2
        columnSpacing: root.gap
        rowSpacing: root.gap
        Repeater {
            model: root.tiles
            delegate: ProjectStatCard {
                required property var modelData
                required property int index
                objectName: "statTile_" + index
                width: root.tileWidth
                compact: !root.oneRow
                label: modelData.label
                value: String(modelData.value)
                icon: modelData.icon
                tint: modelData.tint
            }
        }
    }
}
