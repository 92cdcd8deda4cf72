import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Tasks

// The board of the current project: its lists side by side in a row that scrolls sideways,
// then a tile that adds a list; or the loading, error and empty views while there are no
// lists. Cards are dragged between lists with a lifted, tilted copy following the pointer.
Rectangle {
    id: root

    required property TaskBoardScreenModel board
    // The route's project; empty for "/board", which follows the shell's selected project.
    property string projectId: ""
    // The platform's padding around the view (zero on a desktop window).
    property real topPadding: 0
    property real bottomPadding: 0

    // The narrow layout follows the window's width.
    property real windowWidth: root.Window.window ? root.Window.window.width : root.width
    readonly property var insets: root.board.insets(root.windowWidth, root.height, root.topPadding, root.bottomPadding)
    readonly property bool rightToLeft: I18n.rightToLeft
    readonly property int shownView: root.board.hasColumns ? 3 : root.board.isLoading ? 0 : root.board.error !== "" ? 1 : 2

    function openCreateColumnDialog() {
        if (root.board.ensureCanManageProjects())
            root.openColumnDialog({});
    }
    function openColumnDialog(column) {
        AppDialogs.showUniqueDialog(columnDialog, root, "create_or_edit_column", true, {
                "screen": root.board,
                "columnData": column
            });
    }
    function confirmDeleteList(column) {
        if (!root.board.ensureCanManageProjects())
            return;
        AppDialogs.showUniqueDialog(deleteDialog, root, "delete_column_" + column.id, true, {
                "screen": root.board,
                "columnData": column
            });
    }
    function openTask(task) {
        root.board.openTaskDetail(root, task);
    }
    // The task dialogs load once the board's lists are shown.
    function prepareDialogsWhenShown() {
        if (root.shownView === 3)
            root.board.prepareDialogs();
    }
    function scrollBoardBy(distance) {
        const target = root.board.scrollTarget(row.offsetFromStart, distance, row.maxExtent);
        scrollAnimation.to = root.rightToLeft ? row.originX + row.contentWidth - row.width - target : row.originX + target;
        scrollAnimation.restart();
    }

    color: AppColors.card
    onProjectIdChanged: syncTimer.restart()
    onShownViewChanged: root.prepareDialogsWhenShown()
    Component.onCompleted: syncTimer.restart()

    // The route's project is followed after the frame.
    Timer {
        id: syncTimer
        interval: 0
        onTriggered: {
            root.board.syncProject(root.projectId);
            root.prepareDialogsWhenShown();
        }
    }

    Connections {
        target: root.board
        function onFailureNotice(text) {
            AppToasts.show(text, ColorRole.Error);
        }
        // The task dialogs arrive with the task screens.
        function onDialogUnavailable() {
            AppToasts.showInfo(qsTrId("sidebar.coming_soon"));
        }
    }

    // 0: loading with no lists.
    Flickable {
        objectName: "boardLoading"
        anchors.fill: parent
        visible: root.shownView === 0
        contentHeight: skeleton.height + root.insets.top + root.insets.bottom
        clip: true
        AppLoadingSkeleton {
            id: skeleton
            x: 12
            y: root.insets.top
            width: parent.width - 24
            height: root.insets.columnHeight
            layout: AppLoadingSkeleton.Board
            itemCount: 4
        }
    }

    // 1: the failure, with a retry.
    AppEmptyState {
        objectName: "boardError"
        anchors.centerIn: parent
        visible: root.shownView === 1
        offline: true
        maxContentWidth: 460
        title: root.board.error
        description: qsTrId("common.offline_desc")
        icon: "assets/icons/modules/cloud_bold.svg"
        iconColor: AppColors.warning
        actionLabel: qsTrId("common.retry")
        actionIcon: "assets/icons/common/refresh_right_outline.svg"
        actionVariant: AppButtonLook.Outline
        actionHandler: () => root.board.retry()
    }

    // 2: a project without lists.
    AppEmptyState {
        objectName: "boardEmpty"
        anchors.centerIn: parent
        visible: root.shownView === 2
        maxContentWidth: 460
        title: qsTrId("tasks.no_board_found")
        description: qsTrId("tasks.no_board_desc")
        icon: "assets/icons/common/widget_4_bold.svg"
        iconColor: AppColors.warning
        actionLabel: qsTrId("tasks.create_new_column")
        actionIcon: "assets/icons/common/plus_4_outline.svg"
        actionVariant: AppButtonLook.Success
        actionHandler: () => root.openCreateColumnDialog()
    }

    // 3: the board. Its delegates, footer and strips reach the screen by id: the footer and
    // the dialogs are made outside this file's context, so its components are not bound.
    // qmllint disable unqualified
    // The row fills the screen and stands below the top inset, so what passes under the
    // header blurs away with the top fade; its sides blur while more of it lies beyond.
    EdgeBlur {
        objectName: "boardBlur"
        anchors.fill: parent
        visible: root.shownView === 3
        edges: {
            const list = [EdgeBlurLayout.edge(EdgeBlurSide.Top, root.insets.top + 12, 6)];
            if (row.hasMoreOnLeft)
                list.push(EdgeBlurLayout.edge(EdgeBlurSide.Left, 32, 6));
            if (row.hasMoreOnRight)
                list.push(EdgeBlurLayout.edge(EdgeBlurSide.Right, 32, 6));
            return list;
        }

        ListView {
            id: row
            objectName: "boardRow"

            readonly property real maxExtent: Math.max(0, row.contentWidth - row.width)
            readonly property real offsetFromStart: root.rightToLeft ? row.originX + row.contentWidth - row.width - row.contentX : row.contentX - row.originX
            readonly property var edges: root.board.scrollEdges(row.offsetFromStart, row.maxExtent)
            readonly property bool hasMoreOnLeft: root.rightToLeft ? row.edges.after : row.edges.before
            readonly property bool hasMoreOnRight: root.rightToLeft ? row.edges.before : row.edges.after

            anchors.fill: parent
            orientation: ListView.Horizontal
            // Mirrored with the layout in right-to-left languages.
            layoutDirection: Qt.LeftToRight
            spacing: 12
            leftMargin: 12
            rightMargin: 12
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            model: root.board.columns

            delegate: TaskColumnView {
                y: root.insets.top
                board: root.board
                maxHeight: root.insets.columnHeight
                dragProxy: liftedProxy
                taskTapAction: task => root.openTask(task)
                assigneesAction: people => root.board.openAssignees(root, people)
                settingsAction: column => root.openColumnDialog(column)
                deleteAction: column => root.confirmDeleteList(column)
            }

            footer: Item {
                width: 12 + 248
                height: root.insets.top + 160
                Rectangle {
                    objectName: "addListTile"
                    anchors.right: parent.right
                    y: root.insets.top
                    width: 248
                    height: 160
                    radius: 16
                    color: "transparent"
                    border.width: 1.5
                    border.color: AppColors.withTone(AppColors.text, 16)
                    Column {
                        anchors.centerIn: parent
                        spacing: 6
                        AppIcon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            asset: "assets/icons/common/plus_4_outline.svg"
                            size: 16
                            color: AppColors.text60
                        }
                        AppText {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: qsTrId("tasks.add_new_list")
                            fontSize: 12
                            weight: 600
                            color: AppColors.text60
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.openCreateColumnDialog()
                    }
                }
            }

            NumberAnimation {
                id: scrollAnimation
                target: row
                property: "contentX"
                duration: 250
                easing.type: Easing.BezierSpline
                easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1]
            }
        }
    }

    // The arrow strips over the row's ends.
    Repeater {
        model: [false, true]
        Rectangle {
            id: strip
            required property bool modelData
            readonly property bool onRight: strip.modelData
            readonly property bool shown: root.shownView === 3 && (strip.onRight ? row.hasMoreOnRight : row.hasMoreOnLeft)
            objectName: strip.onRight ? "rightArrow" : "leftArrow"
            x: strip.onRight ? root.width - width : 0
            y: root.insets.top
            width: 36
            height: root.height - root.insets.top - root.insets.bottom
            opacity: strip.shown ? 1 : 0
            visible: opacity > 0
            Behavior on opacity  {
                NumberAnimation {
                    duration: 150
                }
            }
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop {
                    position: 0
                    color: strip.onRight ? AppColors.withTone(AppColors.card, 0) : AppColors.card
                }
                GradientStop {
                    position: strip.onRight ? 0.55 : 0.45
                    color: AppColors.withTone(AppColors.card, 60)
                }
                GradientStop {
                    position: 1
                    color: strip.onRight ? AppColors.card : AppColors.withTone(AppColors.card, 0)
                }
            }
            AppIcon {
                anchors.centerIn: parent
                asset: strip.onRight ? "assets/icons/common/arrow_right_2_outline.svg" : "assets/icons/common/arrow_left_2_outline.svg"
                size: 14
                color: AppColors.text60
            }
            MouseArea {
                anchors.fill: parent
                enabled: strip.shown
                onClicked: root.scrollBoardBy((strip.onRight !== root.rightToLeft) ? 260 : -260)
            }
        }
    }

    // qmllint enable unqualified
    TaskBoardDragProxy {
        id: liftedProxy
    }

    Component {
        id: columnDialog
        TaskColumnDialog {
        }
    }
    Component {
        id: deleteDialog
        DeleteTaskColumnDialog {
        }
    }
}
