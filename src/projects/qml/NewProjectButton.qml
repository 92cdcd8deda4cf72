import QtQuick
import Vesk.UiKit

// The plus button that starts a new project: a filled pill with the label inside a ring, or,
// in its compact form, a filled circle with the plus alone.
Rectangle {
    id: root

    property var pressAction: null
    property bool compact: false
    property string tooltip: ""

    readonly property bool hovered: mouse.containsMouse

    function run(action) {
        if (typeof action === "function")
            action();
    }

    objectName: "newProjectButton"
    implicitWidth: compact ? 32 : fill.width + 8
    implicitHeight: 32
    radius: height / 2
    color: AppColors.card
    border.width: 1
    border.color: hovered ? AppColors.textTone(40) : AppColors.border
    Behavior on border.color  {
        ColorAnimation {
            duration: 120
        }
    }

    Rectangle {
        id: fill
        anchors.centerIn: parent
        width: root.compact ? 24 : content.implicitWidth + 20
        height: 24
        radius: 12
        color: root.hovered ? AppColors.textTone(90) : AppColors.text
        Behavior on color  {
            ColorAnimation {
                duration: 120
            }
        }
        Row {
            id: content
            anchors.centerIn: parent
            spacing: 4
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                asset: "assets/icons/common/plus_4_outline.svg"
                size: 12
                color: AppColors.background
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                visible: !root.compact
                text: qsTrId("projects.new_project_button")
                fontSize: 12
                weight: 600
                color: AppColors.background
            }
        }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.run(root.pressAction)
    }
    AppTooltip {
        text: root.tooltip
        shown: root.tooltip !== "" && mouse.containsMouse
    }
}
