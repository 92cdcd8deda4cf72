import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// The app's own title bar: it drags the window, double-click maximises, and it carries the
// app-menu control and the caption buttons. The full bar adds back, forward and search;
// the minimal one (signed out, no workspace, release held) offers only the first two.
Item {
    id: root

    property string appName: "Vesk"
    property bool minimal: false
    // Floats over a full-window page: no fill of its own.
    property bool floating: false
    // Transparent: the role colours.
    property color controlColor: "transparent"
    property bool canGoBack: false
    property bool canGoForward: false
    property WindowControls windowControls: null

    readonly property color iconColor: controlColor.a > 0 ? controlColor : AppColors.text60
    readonly property color labelColor: controlColor.a > 0 ? controlColor : AppColors.text

    // The arrows: the bar's control colour when it has one, else deeper while they can act.
    function navigationColor(canAct: bool): color {
        return controlColor.a > 0 ? controlColor : (canAct ? AppColors.text80 : AppColors.text40);
    }

    signal backRequested
    signal forwardRequested
    signal searchRequested

    implicitHeight: 44

    Rectangle {
        anchors.fill: parent
        visible: !root.floating
        color: AppColors.surface
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        onPressed: if (root.Window.window)
            root.Window.window.startSystemMove()
        onDoubleClicked: {
            const window = root.Window.window;
            if (!window)
                return;
            if (window.visibility === Window.Maximized)
                window.showNormal();
            else
                window.showMaximized();
        }
    }

    Row {
        id: startControls
        // 4 at the start edge, 12 at the end edge; the row mirrors with the text direction.
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        WindowCaptionButtons {
            objectName: "captionButtons"
            controls: root.windowControls
        }

        AppHoverIconButton {
            objectName: "backButton"
            visible: !root.minimal
            anchors.verticalCenter: parent.verticalCenter
            // Back points towards the start edge.
            icon: I18n.rightToLeft ? "assets/icons/common/arrow_right_2_outline.svg" : "assets/icons/common/arrow_left_2_outline.svg"
            iconSize: 14
            iconColor: root.navigationColor(root.canGoBack)
            tooltip: qsTrId("shell.navigate_back")
            shortcut: "Ctrl Alt Left"
            enabled: root.canGoBack
            tapAction: root.canGoBack ? function () {
                root.backRequested();
            } : null
        }
        AppHoverIconButton {
            objectName: "forwardButton"
            visible: !root.minimal
            anchors.verticalCenter: parent.verticalCenter
            icon: I18n.rightToLeft ? "assets/icons/common/arrow_left_2_outline.svg" : "assets/icons/common/arrow_right_2_outline.svg"
            iconSize: 14
            iconColor: root.navigationColor(root.canGoForward)
            tooltip: qsTrId("shell.navigate_forward")
            shortcut: "Ctrl Alt Right"
            enabled: root.canGoForward
            tapAction: root.canGoForward ? function () {
                root.forwardRequested();
            } : null
        }
    }

    Rectangle {
        id: search
        objectName: "searchButton"
        visible: !root.minimal
        anchors.centerIn: parent
        width: Math.min(320, parent.width / 3)
        height: 28
        radius: 14
        color: AppColors.card
        border.width: 1
        border.color: AppColors.cardBorder

        AppText {
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: 12
            text: qsTrId("title_bar.search")
            fontSize: 12
            color: AppColors.text40
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            anchors.right: parent.right
            anchors.rightMargin: 12
            text: "Ctrl K"
            fontSize: 11
            language: "en"
            color: AppColors.text40
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: root.searchRequested()
        }
    }

    Row {
        objectName: "appMenu"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            radius: 6
            color: root.controlColor.a > 0 ? AppColors.withTone(root.controlColor, 20) : AppColors.text
            AppText {
                anchors.centerIn: parent
                text: "V"
                fontSize: 12
                weight: 700
                language: "en"
                color: root.controlColor.a > 0 ? root.controlColor : AppColors.surface
            }
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            text: root.appName
            fontSize: 13
            weight: 700
            language: "en"
            color: root.labelColor
        }
    }
}
