pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Tasks

// The header of one group of the task list: its arrow, title and count; a click opens or
// closes the group.
Item {
    id: root

    required property string key
    required property string titleKey
    required property int count
    property bool collapsed: false
    property var toggleAction: null

    readonly property color pillColor: key === "overdue" || key === "today" ? AppColors.error : key === "completed" ? AppColors.withTone(AppColors.success, 12) : AppColors.withTone(AppColors.text, 8)
    readonly property color pillText: key === "overdue" || key === "today" ? "white" : key === "completed" ? AppColors.success : AppColors.text

    objectName: "taskGroup_" + key
    implicitHeight: 28

    Item {
        objectName: "groupHeader"
        anchors.fill: parent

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
}
