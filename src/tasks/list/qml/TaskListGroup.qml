pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Tasks

// One group of the task list: a header with its arrow, title and count that opens and closes
// it, and its rows with a divider between them.
Column {
    id: root

    required property string key
    required property string titleKey
    required property int count
    // The group's TaskListRowsModel.
    required property TaskListRowsModel rows
    property bool collapsed: false
    property bool showProject: true
    property var toggleAction: null
    // (row, globalPoint) for the context menu; (taskId) for the others.
    property var tapAction: null
    property var checkAction: null
    property var menuAction: null
    property var assigneesAction: null

    readonly property color pillColor: key === "overdue" || key === "today" ? AppColors.error : key === "completed" ? AppColors.withTone(AppColors.success, 12) : AppColors.withTone(AppColors.text, 8)
    readonly property color pillText: key === "overdue" || key === "today" ? "white" : key === "completed" ? AppColors.success : AppColors.text

    objectName: "taskGroup_" + key
    spacing: 8

    Item {
        objectName: "groupHeader"
        width: parent.width
        height: 28

        Row {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                asset: root.collapsed ? (I18n.rightToLeft ? "assets/icons/common/arrow_right_2_outline.svg" : "assets/icons/common/arrow_left_2_outline.svg") : "assets/icons/common/arrow_down_2_outline.svg"
                size: 14
                color: AppColors.text60
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTrId(root.titleKey)
                fontSize: 14
                weight: 700
            }
            Rectangle {
                objectName: "countPill"
                anchors.verticalCenter: parent.verticalCenter
                height: 18
                radius: 9
                width: Math.max(18, pillLabel.implicitWidth + 10)
                color: root.pillColor
                AppText {
                    id: pillLabel
                    anchors.centerIn: parent
                    text: LocaleDigits.localDigits(String(root.count), I18n.language)
                    fontSize: 10
                    weight: 700
                    color: root.pillText
                }
            }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                const action = root.toggleAction;
                if (typeof action === "function")
                    action(root.key);
            }
        }
    }

    Column {
        id: body
        objectName: "groupBody"
        width: parent.width
        visible: opacity > 0
        opacity: root.collapsed ? 0 : 1
        height: root.collapsed ? 0 : implicitHeight
        Behavior on opacity  {
            NumberAnimation {
                duration: 200
            }
        }

        Repeater {
            model: root.rows
            Column {
                id: entry
                required property var row
                required property int index
                width: body.width
                AppDivider {
                    visible: entry.index > 0
                    width: parent.width
                }
                TaskListRow {
                    width: parent.width
                    row: entry.row
                    showProject: root.showProject
                    tapAction: root.tapAction
                    toggleAction: root.checkAction
                    menuAction: point => root.menuAction(entry.row, point)
                    assigneesAction: root.assigneesAction
                }
            }
        }
    }
}
