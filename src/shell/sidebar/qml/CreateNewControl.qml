import QtQuick
import QtQuick.Controls.Basic
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// The foot of the sidebar: the main create button of the current module beside the menu button
// (the menu button alone in the collapsed sidebar). The menu opens upwards from the control.
Item {
    id: root

    required property CreateNewActions actions
    property bool isSidebarExpanded: true
    property string currentModuleId: ""

    readonly property var emphasized: [0.05, 0, 0.133333, 0.06, 0.166666, 0.4, 0.208333, 0.82, 0.25, 1, 1, 1]
    readonly property bool menuOpen: menu.visible
    readonly property string label: qsTrId(actions.primaryLabelKey(currentModuleId))

    objectName: "createNewControl"
    width: isSidebarExpanded ? 224 : 32
    height: 32
    clip: false
    Behavior on width  {
        NumberAnimation {
            duration: 200
            easing.type: Easing.BezierSpline
            easing.bezierCurve: root.emphasized
        }
    }

    Row {
        anchors.left: parent.left
        width: 224
        height: 32
        spacing: 8
        opacity: root.isSidebarExpanded ? 1 : 0
        visible: opacity > 0
        Behavior on opacity  {
            NumberAnimation {
                duration: 200
                easing.type: Easing.BezierSpline
                easing.bezierCurve: root.emphasized
            }
        }

        CreateNewButton {
            objectName: "primaryCreateButton"
            width: 224 - 8 - 32
            tooltip: root.label
            shortcut: "Ctrl O"
            tapAction: function () {
                root.actions.primaryCreate(root.currentModuleId);
            }

            Row {
                anchors.centerIn: parent
                spacing: 6
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.label
                    fontSize: 14
                    weight: 700
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                AppKbd {
                    anchors.verticalCenter: parent.verticalCenter
                    caption: "Ctrl O"
                    variant: AppKbd.Container
                }
            }
        }
        CreateNewButton {
            objectName: "createMenuButton"
            width: 32
            active: root.menuOpen
            tooltip: root.menuOpen ? "" : qsTrId("sidebar.cta.create_new_item")
            tapAction: root.toggleMenu

            AppIcon {
                anchors.centerIn: parent
                asset: "assets/icons/common/edit_square_outline.svg"
                size: 16
                color: AppColors.text
            }
        }
    }

    CreateNewButton {
        objectName: "createMenuButtonCollapsed"
        anchors.left: parent.left
        width: 32
        active: root.menuOpen
        opacity: root.isSidebarExpanded ? 0 : 1
        visible: opacity > 0
        tooltip: root.menuOpen ? "" : qsTrId("sidebar.cta.create_new_item")
        tapAction: root.toggleMenu
        Behavior on opacity  {
            NumberAnimation {
                duration: 200
                easing.type: Easing.BezierSpline
                easing.bezierCurve: root.emphasized
            }
        }

        AppIcon {
            anchors.centerIn: parent
            asset: "assets/icons/common/edit_square_outline.svg"
            size: 16
            color: AppColors.text
        }
    }

    function toggleMenu() {
        if (menu.visible)
            menu.close();
        else
            menu.open();
    }

    Popup {
        id: menu
        objectName: "createNewMenu"
        x: root.LayoutMirroring.enabled ? root.width - width : 0
        y: -height - 8
        padding: 0
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        background: null
        transformOrigin: root.LayoutMirroring.enabled ? Popup.BottomRight : Popup.BottomLeft

        enter: Transition {
            NumberAnimation {
                property: "opacity"
                from: 0
                to: 1
                duration: 100
                easing.type: Easing.BezierSpline
                easing.bezierCurve: [0.25, 0.46, 0.45, 0.94, 1, 1]
            }
            NumberAnimation {
                property: "scale"
                from: 0.96
                to: 1
                duration: 100
                easing.type: Easing.BezierSpline
                easing.bezierCurve: [0.25, 0.46, 0.45, 0.94, 1, 1]
            }
        }
        exit: Transition {
            NumberAnimation {
                property: "opacity"
                to: 0
                duration: 80
                easing.type: Easing.BezierSpline
                easing.bezierCurve: AppMotion.easeInQuad
            }
        }

        // Made when first opened, so that the window's first frame does not wait for it.
        // qmllint disable unqualified
        contentItem: Loader {
            // The pop-up lives in the window's overlay, outside the sidebar's mirrored tree.
            LayoutMirroring.enabled: root.LayoutMirroring.enabled
            LayoutMirroring.childrenInherit: true
            active: menu.visible
            sourceComponent: CreateNewMenu {
                actions: root.actions
                chooseAction: function (kind) {
                    menu.close();
                    root.actions.createKind(kind);
                }
            }
        }
        // qmllint enable unqualified
    }
}
