import QtQuick
import Vesk.UiKit

// The pill beside an answer's model name while it streams: a glowing dot and "generating",
// pulsing between 30 % and full strength every 1.4 s, forward and back.
Rectangle {
    id: root

    // 0..1, forward and back.
    property real pulse
    readonly property real strength: 0.3 + 0.7 * root.pulse
    // Pulsing only while it can be seen: a hidden badge draws no frames.
    readonly property bool shown: OnScreen.shown

    implicitWidth: row.implicitWidth + 14
    implicitHeight: row.implicitHeight + 4
    radius: height / 2
    color: AppColors.primary12
    border.width: 0.8
    border.color: AppColors.primarySoft

    SequentialAnimation on pulse  {
        running: root.shown
        loops: Animation.Infinite
        NumberAnimation {
            from: 0
            to: 1
            duration: 1400
        }
        NumberAnimation {
            from: 1
            to: 0
            duration: 1400
        }
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5

        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: 6
            height: 6
            // The glow: the dot's colour at half its strength, a little larger and softer.
            Rectangle {
                anchors.centerIn: parent
                width: 10
                height: 10
                radius: 5
                color: AppColors.withTone(AppColors.primary, 50 * root.strength * 0.5)
            }
            Rectangle {
                anchors.fill: parent
                radius: 3
                color: AppColors.withTone(AppColors.primary, 100 * root.strength)
            }
        }
        AppText {
            objectName: "generatingLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: qsTrId("ai.generating")
            fontSize: 10
            lineHeightPx: 14
            weight: 600
            color: AppColors.primary
        }
    }
}
