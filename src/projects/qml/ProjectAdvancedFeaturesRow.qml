import QtQuick
import Vesk.UiKit

// Sections and workflows: announced, with a switch that stays off. A tap anywhere on the row
// only says that it is coming.
Column {
    id: root

    property var tapAction: null

    function run(action) {
        if (typeof action === "function")
            action();
    }

    spacing: 6

    AppText {
        width: parent.width
        text: qsTrId("project_settings.advanced_features_title")
        fontSize: 12
        weight: 600
    }
    Rectangle {
        objectName: "advancedFeaturesRow"
        width: parent.width
        height: texts.implicitHeight + 20
        radius: 10
        color: AppColors.card
        border.width: 1
        border.color: AppColors.border
        Column {
            id: texts
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.right: toggle.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            AppText {
                width: parent.width
                text: qsTrId("project_settings.sections_switch_title")
                fontSize: 12
                weight: 600
            }
            AppText {
                width: parent.width
                text: qsTrId("project_settings.sections_switch_subtitle")
                fontSize: 11
                color: AppColors.text60
                maximumLineCount: 2
                wrapMode: Text.Wrap
            }
        }
        // Always off.
        Rectangle {
            id: toggle
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 18
            radius: 9
            color: AppColors.textTone(16)
            Rectangle {
                anchors.left: parent.left
                anchors.leftMargin: 2
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                radius: 7
                color: AppColors.card
            }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: root.run(root.tapAction)
        }
    }
}
