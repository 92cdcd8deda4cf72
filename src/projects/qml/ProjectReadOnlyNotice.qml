import QtQuick
import Vesk.UiKit

// Says that the project's settings can be read but not changed.
Rectangle {
    id: root

    objectName: "readOnlyNotice"
    implicitHeight: text.implicitHeight + 16
    radius: 8
    color: AppColors.info12
    border.width: 1
    border.color: AppColors.infoSoft

    AppIcon {
        id: icon
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        asset: "assets/icons/common/info_square_outline.svg"
        size: 12
        color: AppColors.info
    }
    AppText {
        id: text
        anchors.left: icon.right
        anchors.leftMargin: 6
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: qsTrId("project_settings.read_only_notice")
        fontSize: 12
        color: AppColors.info
        wrapMode: Text.Wrap
        maximumLineCount: 3
    }
}
