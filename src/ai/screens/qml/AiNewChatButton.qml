import QtQuick
import Vesk.UiKit

// The new-chat button of the AI headers: a card pill holding a primary pill with a plus and
// "New chat", or only the plus when compact (asked for, or in a window narrower than 1000).
Rectangle {
    id: root

    property bool compact: false
    property var pressAction: null
    // The window's width, which decides the compact form below 1000.
    property real windowWidth: Window.width
    readonly property bool compactShown: compact || (windowWidth > 0 && windowWidth < 1000)
    readonly property bool hovered: mouse.containsMouse

    implicitWidth: compactShown ? 32 : inner.width + 8
    implicitHeight: 32
    radius: height / 2
    color: AppColors.card
    border.width: 1
    border.color: hovered ? AppColors.primary40 : AppColors.border
    Behavior on border.color  {
        ColorAnimation {
            duration: AppMotion.hover
        }
    }

    Rectangle {
        id: inner
        anchors.centerIn: parent
        width: root.compactShown ? 24 : content.implicitWidth + 16
        height: 24
        radius: height / 2
        color: root.hovered ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.9) : AppColors.primary
        Behavior on color  {
            ColorAnimation {
                duration: AppMotion.hover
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
                color: AppColors.onPrimary
            }
            AppText {
                objectName: "newChatLabel"
                anchors.verticalCenter: parent.verticalCenter
                visible: !root.compactShown
                text: qsTrId("sidebar.cta.new_chat")
                fontSize: 12
                weight: 600
                color: AppColors.onPrimary
                elide: Text.ElideRight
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
            if (typeof root.pressAction === "function") {
                const action = root.pressAction;
                action();
            }
        }
    }

    AppShortcutTooltip {
        message: qsTrId("sidebar.cta.new_chat")
        preferBelow: true
        verticalOffset: 16
        shown: mouse.containsMouse
    }
}
