pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// The app's own title bar. At its start: the app menu's logo button, the sidebar toggle, a
// spacer that follows the sidebar's width, back, forward and the refresh pill; in the middle
// the search box, centred over the part of the bar beside the sidebar; at its end the caption
// buttons. The minimal bar (signed out, no workspace, release held) keeps only the logo button
// and the caption buttons, and makes nothing of the rest. A drag anywhere else moves the
// window; a double click maximises.
Item {
    id: root

    property bool minimal: false
    // Floats over a full-window page: no fill of its own.
    property bool floating: false
    // The logo's idle colour; transparent: the text colour.
    property color controlColor: "transparent"
    property bool canGoBack: false
    property bool canGoForward: false
    property bool sidebarExpanded: true
    property WindowControls windowControls: null
    // The window's chrome: connectivity and refresh for the pill.
    property ShellChrome chrome: null

    // The start group follows the sidebar's width as it animates.
    property real sidebarWidth: TitleBarLayout.sidebarWidth(sidebarExpanded)
    // The emphasized curve: a three-part cubic.
    readonly property var emphasizedCurve: [0.05, 0, 0.133333, 0.06, 0.166666, 0.4, 0.208333, 0.82, 0.25, 1, 1, 1]
    // Inside the bar's padding: 4 at the start, 12 at the end.
    readonly property real slotsWidth: Math.max(0, width - 16)
    readonly property real slotsLeft: I18n.rightToLeft ? 12 : 4

    // The arrows: the bar's control colour when it has one, else deeper while they can act.
    function navigationColor(canAct: bool): color {
        return controlColor.a > 0 ? controlColor : (canAct ? AppColors.text80 : AppColors.text40);
    }

    signal backRequested
    signal forwardRequested
    signal searchRequested
    signal toggleSidebarRequested
    signal quitRequested

    implicitHeight: 44

    Behavior on sidebarWidth  {
        NumberAnimation {
            duration: 200
            easing.type: Easing.BezierSpline
            easing.bezierCurve: root.emphasizedCurve
        }
    }

    Rectangle {
        anchors.fill: parent
        visible: !root.floating
        color: AppColors.surface
    }

    component DragArea: MouseArea {
        id: dragArea
        acceptedButtons: Qt.LeftButton
        onPressed: if (dragArea.Window.window)
            dragArea.Window.window.startSystemMove()
        onDoubleClicked: {
            const window = dragArea.Window.window;
            if (!window)
                return;
            if (window.visibility === Window.Maximized)
                window.showNormal();
            else
                window.showMaximized();
        }
    }

    DragArea {
        anchors.fill: parent
    }

    Row {
        id: startGroup
        objectName: "titleBarStart"
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter

        AppMenuButton {
            id: appMenuButton
            objectName: "appMenuButton"
            anchors.verticalCenter: parent.verticalCenter
            fullMenu: !root.minimal
            logoColor: root.controlColor
        }
        Item {
            width: 4
            height: 1
            visible: !root.minimal
        }
        // What the minimal bar hides is made only for the full one (here and below).
        Repeater {
            model: root.minimal ? 0 : 1
            AppHoverIconButton {
                objectName: "sidebarToggle"
                // A repeated item is taken off its parent before it is destroyed (here and below).
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                icon: "assets/icons/common/sidebar_outline.svg"
                iconColor: AppColors.text60
                tooltip: root.sidebarExpanded ? qsTrId("shell.collapse_sidebar") : qsTrId("shell.expand_sidebar")
                shortcut: "Ctrl B"
                tapAction: function () {
                    root.toggleSidebarRequested();
                }
            }
        }
        Item {
            objectName: "sidebarSpacer"
            width: TitleBarLayout.spacerWidth(root.sidebarWidth)
            height: 36
            visible: !root.minimal

            DragArea {
                anchors.fill: parent
                enabled: root.sidebarExpanded
            }
        }
        Repeater {
            model: root.minimal ? 0 : 1
            Row {
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                spacing: 4

                AppHoverIconButton {
                    objectName: "backButton"
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: root.canGoBack
                    tooltip: qsTrId("shell.navigate_back")
                    iconSize: 14
                    shortcut: "Ctrl Alt Left"
                    tapAction: function () {
                        root.backRequested();
                    }
                    // Back points towards the start edge.
                    icon: I18n.rightToLeft ? "assets/icons/common/arrow_right_2_outline.svg" : "assets/icons/common/arrow_left_2_outline.svg"
                    iconColor: root.navigationColor(root.canGoBack)
                }
                AppHoverIconButton {
                    objectName: "forwardButton"
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: root.canGoForward
                    tooltip: qsTrId("shell.navigate_forward")
                    iconSize: 14
                    shortcut: "Ctrl Alt Right"
                    tapAction: function () {
                        root.forwardRequested();
                    }
                    icon: I18n.rightToLeft ? "assets/icons/common/arrow_left_2_outline.svg" : "assets/icons/common/arrow_right_2_outline.svg"
                    iconColor: root.navigationColor(root.canGoForward)
                }
                RefreshPill {
                    objectName: "titleBarRefresh"
                    anchors.verticalCenter: parent.verticalCenter
                    chrome: root.chrome
                }
            }
        }
    }

    Repeater {
        model: root.minimal ? 0 : 1
        TitleBarSearchBox {
            objectName: "searchButton"
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            width: Math.min(implicitWidth, TitleBarLayout.centerMaxWidth(root.slotsWidth, startGroup.width, endGroup.width))
            // Physical placement: the layout mirrors it itself.
            x: root.slotsLeft + TitleBarLayout.centerX(root.slotsWidth, startGroup.width, endGroup.width, width, root.sidebarWidth, I18n.rightToLeft)
            tapAction: function () {
                root.searchRequested();
            }
        }
    }

    WindowCaptionButtons {
        id: endGroup
        objectName: "captionButtons"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        controls: root.windowControls
    }
}
