import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// The header's "upgrade plan" pill: a primary-tinted pill inside a card-coloured one.
Rectangle {
    id: root

    property var tapAction: null

    objectName: "upgradePlanButton"
    width: inner.width + 8
    height: 32
    radius: 16
    color: AppColors.card
    border.width: 1
    border.color: mouse.containsMouse ? AppColors.primary40 : AppColors.border
    Behavior on border.color  {
        ColorAnimation {
            duration: AppMotion.hover
        }
    }

    Rectangle {
        id: inner
        anchors.centerIn: parent
        width: row.width + 16
        height: 24
        radius: 12
        color: AppColors.primary12

        Row {
            id: row
            anchors.centerIn: parent
            spacing: 4
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                asset: "assets/icons/common/star_5_bold.svg"
                size: 12
                color: AppColors.primary
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTrId("project_header.upgrade_plan")
                fontSize: 12
                weight: 600
                color: AppColors.primary
                maximumLineCount: 1
            }
        }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            const action = root.tapAction;
            if (typeof action === "function")
                action();
        }
    }
}
