pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Vesk.UiKit
import Vesk.Tasks

// The "more" button of a list's header and its menu: the list's settings and its deletion.
// The menu opens below the button, or above it near the window's bottom edge, behind a
// transparent layer: a tap outside only closes it. Its entries come in one after the other.
Item {
    id: root

    required property TaskBoardScreenModel board
    property var settingsAction: null
    property var deleteAction: null

    // Stays set until the closing animation has run back.
    readonly property bool isOpen: popup.visible
    property bool opensUpwards: false

    function open() {
        const top = root.mapToItem(null, 0, 0).y;
        const windowHeight = root.Window.window ? root.Window.window.height : 0;
        root.opensUpwards = root.board.menuOpensUpwards(top, windowHeight);
        popup.open();
    }
    function close() {
        popup.close();
    }
    function choose(action) {
        popup.close();
        if (typeof action === "function")
            action();
    }

    implicitWidth: 20
    implicitHeight: 20

    Rectangle {
        objectName: "columnMenuButton"
        anchors.fill: parent
        radius: 6
        color: root.isOpen || hover.containsMouse ? AppColors.withTone(AppColors.text, 10) : "transparent"
        Behavior on color  {
            ColorAnimation {
                duration: 140
            }
        }
        AppIcon {
            anchors.centerIn: parent
            asset: "assets/icons/common/more_horizontal_outline.svg"
            size: 15
            color: root.isOpen || hover.containsMouse ? AppColors.text : AppColors.text60
        }
        MouseArea {
            id: hover
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: root.isOpen ? root.close() : root.open()
        }
    }

    Popup {
        id: popup
        objectName: "columnMenu"
        parent: root
        x: root.LayoutMirroring.enabled ? root.width - width : 0
        y: root.opensUpwards ? -height - 4 : root.height + 4
        width: 175
        padding: 6
        modal: true
        dim: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        transformOrigin: root.opensUpwards ? Popup.BottomLeft : Popup.TopLeft

        // The entries come in one after the other.
        onAboutToShow: {
            const entries = popup.contentItem.children;
            for (let i = 0; i < entries.length; ++i)
                if (entries[i] instanceof TaskColumnMenuEntry)
                    (entries[i] as TaskColumnMenuEntry).playEntrance();
        }

        T.Overlay.modal: Rectangle {
            color: "transparent"
        }

        enter: Transition {
            NumberAnimation {
                property: "opacity"
                from: 0
                to: 1
                duration: 140
                easing.type: Easing.BezierSpline
                easing.bezierCurve: AppMotion.easeOutCubic
            }
            NumberAnimation {
                property: "scale"
                from: 0.94
                to: 1
                duration: 140
                easing.type: Easing.BezierSpline
                easing.bezierCurve: AppMotion.easeOutCubic
            }
        }
        // From wherever the opening has got to.
        exit: Transition {
            NumberAnimation {
                property: "opacity"
                to: 0
                duration: 100
                easing.type: Easing.BezierSpline
                easing.bezierCurve: AppMotion.easeInQuad
            }
            NumberAnimation {
                property: "scale"
                to: 0.94
                duration: 100
                easing.type: Easing.BezierSpline
                easing.bezierCurve: AppMotion.easeInQuad
            }
        }

        background: Item {
            AppShadow {
                readonly property var shadow: AppColors.cardShadow()
                anchors.fill: parent
                radius: 12
                blur: shadow.blurRadius
                offsetX: shadow.offsetX
                offsetY: shadow.offsetY
                color: shadow.color
            }
            Rectangle {
                anchors.fill: parent
                radius: 12
                color: AppColors.card
                border.width: 1
                border.color: AppColors.border
            }
        }

        contentItem: Column {
            spacing: 4
            TaskColumnMenuEntry {
                objectName: "columnMenuSettings"
                width: parent.width
                label: qsTrId("tasks.settings")
                icon: "assets/icons/common/setting_outline.svg"
                tint: AppColors.text
                action: () => root.choose(root.settingsAction)
            }
            AppDivider {
                width: parent.width
            }
            TaskColumnMenuEntry {
                objectName: "columnMenuDelete"
                width: parent.width
                label: qsTrId("tasks.delete_list")
                icon: "assets/icons/common/delete_outline.svg"
                tint: AppColors.error
                enterDelay: 40
                action: () => root.choose(root.deleteAction)
            }
        }
    }
}
