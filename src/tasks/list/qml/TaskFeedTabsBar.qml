pragma ComponentBehavior: Bound
import QtQuick
import Vesk.UiKit
import Vesk.Tasks

// The task feed's three tabs with their counts: my tasks, following and daily. The narrow task
// page shows them in its filter bar, the wide window in the header above the page; both show
// and switch the one tab of the feed.
AppSegmentedControl {
    id: root

    required property TaskListScreenModel screens

    segmentHeight: 28
    value: root.screens.tab
    changedAction: value => root.screens.setTab(value)
    options: [
        AppSegmentOption {
            value: "mine"
            label: qsTrId("tasks.my_tasks")
            count: root.screens.tabs[0].count
            badgeVariant: ColorRole.Primary
        },
        AppSegmentOption {
            value: "following"
            label: qsTrId("tasks.following_tasks")
            count: root.screens.tabs[1].count
            badgeVariant: ColorRole.Primary
        },
        AppSegmentOption {
            value: "daily"
            label: qsTrId("tasks.daily_tasks")
            count: root.screens.tabs[2].count
            badgeVariant: ColorRole.Primary
        }
    ]
}
