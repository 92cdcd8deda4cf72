import QtQuick
import Vesk.UiKit

// A row's due date: the calendar icon and the date's label, in the error colours once the due
// time has passed.
Rectangle {
    id: root

    property string text: ""
    property bool overdue: false

    readonly property color foreground: overdue ? AppColors.error : AppColors.text

    objectName: "dueChip"
    implicitWidth: row.implicitWidth + 12
    implicitHeight: 20
    radius: 10
    color: AppColors.withTone(foreground, overdue ? 12 : 8)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 3
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            asset: "assets/icons/common/calendar_outline.svg"
            size: 11
            color: root.foreground
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            fontSize: 11
            weight: 600
            color: root.foreground
        }
    }
}
