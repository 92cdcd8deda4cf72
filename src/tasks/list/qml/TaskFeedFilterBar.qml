pragma ComponentBehavior: Bound
import QtQuick
import Vesk.UiKit
import Vesk.Tasks

// Above the task list: the search field and the sort menu at the start, the tabs with their
// counts in the centre (hidden when asked), the create button at the end.
TaskFeedToolbarRow {
    id: root

    required property TaskListScreenModel screens
    property bool hideTabs: false
    property var createAction: null

    objectName: "taskFeedFilterBar"
    start: searchControls
    center: root.hideTabs ? emptyCenter : tabs
    end: createButton

    Row {
        id: searchControls
        spacing: 8
        AppSearchField {
            objectName: "taskSearchField"
            width: 220
            height: 32
            initialValue: root.screens.searchText
            placeholder: qsTrId("tasks.search_hint")
            changeAction: text => root.screens.setSearchQuery(text)
        }
        TaskSortMenu {
            height: 32
            sort: root.screens.sort
            sortChangedAction: value => root.screens.setSort(value)
        }
    }

    Item {
        id: emptyCenter
        objectName: "emptyTabSlot"
    }

    AppSegmentedControl {
        id: tabs
        objectName: "taskTabs"
        visible: !root.hideTabs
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

    CreateTaskButton {
        id: createButton
        compact: root.width < 760
        createAction: root.createAction
    }
}
