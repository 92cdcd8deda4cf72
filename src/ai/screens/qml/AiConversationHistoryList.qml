pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Ai

// The conversations of the start page's scope under its prompt: the search field, the state of
// a running search, then one row per conversation, or an empty state. It shows what the history
// view model holds and loads nothing itself.
Column {
    id: root

    property ProjectAiChatViewModel history: null
    // The query as typed in the field.
    property string searchQuery: history ? history.searchQuery : ""
    property bool isLoading: false
    property bool showProjectBadge: true
    property bool offline: false
    property var projects: []
    property string webAddress: ""
    property int calendar: CalendarDates.Shamsi
    property var openAction: null

    readonly property var conversations: history ? history.filteredConversations : []
    readonly property string trimmedQuery: searchQuery.trim()
    readonly property bool showsSearchState: trimmedQuery !== "" && history !== null && history.searchQuery === searchQuery

    function changeSearch(text) {
        if (searchText.text !== text)
            searchText.text = text;
        root.searchQuery = text;
        if (root.history)
            root.history.search(text);
    }

    spacing: 20

    AppTextController {
        id: searchText
        text: root.searchQuery
    }

    AppSearchField {
        objectName: "historySearch"
        // At the start edge.
        x: root.LayoutMirroring.enabled ? root.width - width : 0
        width: 240
        height: 32
        placeholder: qsTrId("ai.search_placeholder")
        controller: searchText
        changeAction: text => root.changeSearch(text)
    }

    Column {
        visible: root.showsSearchState
        width: root.width
        spacing: 4
        Row {
            x: root.LayoutMirroring.enabled ? parent.width - width : 0
            visible: root.history !== null && root.history.isSearching
            spacing: 8
            AppSpinner {
                anchors.verticalCenter: parent.verticalCenter
                size: 14
            }
            AppText {
                objectName: "historySearching"
                text: qsTrId("ai.history.searching")
                color: AppColors.text60
            }
        }
        Row {
            x: root.LayoutMirroring.enabled ? parent.width - width : 0
            visible: root.history !== null && !root.history.isSearching && root.history.searchError !== ""
            spacing: 8
            AppText {
                objectName: "historySearchError"
                anchors.verticalCenter: parent.verticalCenter
                text: root.history ? root.history.searchError : ""
                color: AppColors.error
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            AppButton {
                variant: AppButtonLook.Ghost
                size: AppButtonLook.Sm
                label: qsTrId("ai.history.retry")
                pressAction: () => root.changeSearch(root.searchQuery)
            }
        }
        AppText {
            objectName: "historyNote"
            visible: text !== ""
            width: root.width
            text: !root.history ? "" : root.history.isLocalSearch ? qsTrId("ai.history.local_search") : root.history.searchLimitReached ? qsTrId("ai.history.search_limit") : ""
            fontSize: 12
            color: AppColors.text60
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    Row {
        x: root.LayoutMirroring.enabled ? parent.width - width : 0
        visible: root.isLoading && root.conversations.length > 0
        spacing: 8
        AppSpinner {
            anchors.verticalCenter: parent.verticalCenter
            size: 14
        }
        AppText {
            text: qsTrId("loading.refreshing")
            color: AppColors.text60
        }
    }

    AppLoadingSkeleton {
        objectName: "historyLoading"
        visible: root.isLoading && root.conversations.length === 0
        width: root.width
        layout: AppLoadingSkeleton.Rows
        itemCount: 5
    }

    Column {
        objectName: "historyRows"
        visible: !root.isLoading || root.conversations.length > 0
        width: root.width

        Repeater {
            model: root.conversations
            delegate: Column {
                id: entry
                required property var modelData
                required property int index
                width: root.width
                opacity: 0
                // Slides up from a twenty-fifth of its height as it fades in.
                transform: Translate {
                    id: rise
                    y: 0
                }
                Component.onCompleted: appear.start()
                SequentialAnimation {
                    id: appear
                    PropertyAction {
                        target: rise
                        property: "y"
                        value: entry.height * 0.04
                    }
                    PauseAnimation {
                        duration: 35 * entry.index
                    }
                    ParallelAnimation {
                        NumberAnimation {
                            target: entry
                            property: "opacity"
                            to: 1
                            duration: 160
                            easing.type: Easing.OutCubic
                        }
                        NumberAnimation {
                            target: rise
                            property: "y"
                            to: 0
                            duration: 160
                            easing.type: Easing.OutCubic
                        }
                    }
                }
                Item {
                    visible: entry.index > 0
                    width: parent.width
                    height: 16
                    Rectangle {
                        anchors.centerIn: parent
                        width: parent.width
                        height: 1
                        color: AppColors.border
                    }
                }
                AiConversationHistoryRow {
                    width: parent.width
                    hit: entry.modelData
                    showProjectBadge: root.showProjectBadge
                    projects: root.projects
                    webAddress: root.webAddress
                    calendar: root.calendar
                    openAction: root.openAction
                    deleteAction: id => root.history.requestDelete(id)
                }
            }
        }

        Item {
            id: emptyBox
            readonly property bool offlineForm: root.offline && root.trimmedQuery === ""
            visible: root.conversations.length === 0
            width: root.width
            height: empty.implicitHeight + 64
            opacity: visible ? 1 : 0
            Behavior on opacity  {
                NumberAnimation {
                    duration: 200
                }
            }
            AppEmptyState {
                id: empty
                objectName: "historyEmpty"
                y: 32
                width: Math.min(root.width, 460)
                maxContentWidth: 460
                anchors.horizontalCenter: parent.horizontalCenter
                offline: emptyBox.offlineForm
                title: emptyBox.offlineForm ? "" : qsTrId("ai.no_results")
                description: emptyBox.offlineForm ? "" : root.trimmedQuery !== "" ? qsTrId("ai.no_results_desc") : qsTrId("ai.empty_conversations_desc")
                icon: emptyBox.offlineForm ? "" : root.trimmedQuery !== "" ? "assets/icons/common/document_text_bold.svg" : "assets/icons/modules/circle_messages_3_bold.svg"
                actionLabel: root.trimmedQuery !== "" ? qsTrId("projects.empty_clear_search") : ""
                actionVariant: AppButtonLook.Outline
                actionHandler: emptyBox.offlineForm ? () => root.history.load(true) : root.trimmedQuery !== "" ? () => root.changeSearch("") : null
            }
        }
    }
}
