import QtQuick
import Vesk.UiKit

// All, pinned or archived, each with its count when the counts are known.
AppSegmentedControl {
    id: root

    property int activeCount: -1
    property int pinnedCount: -1
    property int archivedCount: -1

    objectName: "projectsFilterBar"
    segmentHeight: 28
    options: [
        AppSegmentOption {
            value: 0
            label: qsTrId("projects.filter_all")
            count: root.activeCount >= 0 ? root.activeCount : undefined
            badgeVariant: ColorRole.Primary
        },
        AppSegmentOption {
            value: 1
            label: qsTrId("projects.filter_pinned")
            count: root.pinnedCount >= 0 ? root.pinnedCount : undefined
            badgeVariant: ColorRole.Warning
        },
        AppSegmentOption {
            value: 2
            label: qsTrId("projects.filter_archived")
            count: root.archivedCount >= 0 ? root.archivedCount : undefined
            badgeVariant: ColorRole.Primary
        }
    ]
}
