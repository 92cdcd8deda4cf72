import QtQuick
import Vesk.Core
import Vesk.UiKit

// The projects page's title in the window's header: a pill with the folder icon, the title and,
// above zero, the number of projects.
Rectangle {
    id: root

    property int count: 0

    objectName: "projectsPageHeader"
    implicitWidth: row.implicitWidth + 20
    implicitHeight: 32
    radius: height / 2
    color: AppColors.card
    border.width: 1
    border.color: AppColors.border

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            asset: "assets/icons/common/folder_file_outline.svg"
            size: 16
            color: AppColors.text
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTrId("projects.title")
            fontSize: 14
            weight: 700
        }
        AppBadge {
            objectName: "projectsCount"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.count > 0
            count: root.count
            badgeStyle: AppBadgeLook.Filled
            size: AppBadgeLook.Xs
        }
    }
}
