pragma ComponentBehavior: Bound
import QtQuick
import Vesk.UiKit
import Vesk.Tasks

// Above the task list: the search field and the sort menu at the start, the tabs with their
// counts in the centre (hidden when the header above shows them), the create button at the end.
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

    TaskFeedTabsBar {
        id: tabs
        objectName: "taskTabs"
        visible: !root.hideTabs
        screens: root.screens
    }

    CreateTaskButton {
        id: createButton
        compact: root.width < 760
        createAction: root.createAction
    }
}
