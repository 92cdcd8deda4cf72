import QtQuick
import Vesk.UiKit
import Vesk.Tasks

// Above the task list: the search field and the sort menu at the start, the tabs with their
// counts in the centre (hidden when the header above shows them), the create button at the end.
// The tabs are made only while shown: the wide window shows the header's. The file does without
// bound components (Qt 6.4's Loader refuses a component bound to its file), so the tabs'
// component reaches the bar by id.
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

    // qmllint disable unqualified
    Loader {
        id: tabs
        active: !root.hideTabs
        visible: active
        sourceComponent: Component {
            TaskFeedTabsBar {
                objectName: "taskTabs"
                screens: root.screens
            }
        }
    }

    // qmllint enable unqualified
    CreateTaskButton {
        id: createButton
        compact: root.width < 760
        createAction: root.createAction
    }
}
