import QtQuick
import Vesk.Ai
import Vesk.UiKit

// The round send/stop button of the AI prompt input: an up arrow on the primary colour while
// there is something to send and a connection, a stop square while an answer is generating
// (which works offline too), greyed out otherwise.
Rectangle {
    id: root

    property bool canSend: false
    property bool isGenerating: false
    property bool offline: false
    property var pressAction: null
    readonly property alias rules: rules

    signal pressed

    implicitWidth: 32
    implicitHeight: 32
    radius: width / 2
    color: root.isGenerating ? AppColors.border : rules.sendEnabled ? AppColors.primary : AppColors.text8

    AiSendStopButtonState {
        id: rules
        canSend: root.canSend
        isGenerating: root.isGenerating
        offline: root.offline
    }

    // The stop icon: a rounded square.
    Rectangle {
        objectName: "aiStopIcon"
        visible: root.isGenerating
        anchors.centerIn: parent
        width: 12
        height: 12
        radius: 3
        color: AppColors.text
    }
    // The kit draws the up arrow as its down arrow turned over.
    AppIcon {
        objectName: "aiSendIcon"
        visible: !root.isGenerating
        anchors.centerIn: parent
        rotation: 180
        asset: "assets/icons/common/arrow_down_outline.svg"
        size: 16
        color: rules.sendEnabled ? "white" : AppColors.text60
    }

    MouseArea {
        id: mouse
        objectName: "aiSendStopArea"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: rules.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: {
            if (!rules.tappable)
                return;
            if (typeof root.pressAction === "function") {
                const action = root.pressAction;
                action();
            }
            root.pressed();
        }
    }

    AppShortcutTooltip {
        message: rules.tooltipKey.length > 0 ? qsTrId(rules.tooltipKey) : ""
        shortcut: rules.showsShortcut ? "Enter" : ""
        shown: mouse.containsMouse
    }
}
