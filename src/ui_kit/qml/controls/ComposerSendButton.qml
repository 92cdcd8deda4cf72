import QtQuick
import Vesk.Core
import Vesk.UiKit

// The round send button of the chat composer: white arrow on `accentColor` (the info colour when
// none is given) while there is something to send and a connection, greyed out otherwise. The
// arrow points the way the text runs.
Rectangle {
    id: root

    property bool canSend: false
    property bool offline: false
    property var accentColor: undefined
    property var pressAction: null
    readonly property bool sendEnabled: canSend && !offline

    implicitWidth: 32
    implicitHeight: 32
    radius: width / 2
    color: sendEnabled ? (root.accentColor !== undefined ? root.accentColor : AppColors.info) : AppColors.text8

    AppIcon {
        objectName: "composerSendArrow"
        anchors.centerIn: parent
        asset: I18n.rightToLeft ? "assets/icons/common/arrow_left_2_outline.svg" : "assets/icons/common/arrow_right_2_outline.svg"
        size: 16
        color: root.sendEnabled ? "white" : AppColors.text60
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: root.sendEnabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: {
            if (root.sendEnabled && typeof root.pressAction === "function") {
                const action = root.pressAction;
                action();
            }
        }
    }

    AppShortcutTooltip {
        message: root.offline ? qsTrId("ai.offline_guard") : root.canSend ? qsTrId("chat.send_message") : ""
        shortcut: root.sendEnabled ? "Enter" : ""
        shown: mouse.containsMouse
    }
}
