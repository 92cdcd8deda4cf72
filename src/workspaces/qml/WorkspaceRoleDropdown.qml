import QtQuick
import Vesk.UiKit
import Vesk.Workspaces

// The role picker of a workspace member: a pill with the role's name and an arrow; a tap (or
// Space, Enter or an arrow key) opens a menu of the three roles, the current one checked.
// Its rows slide in one after another. Up to 26 px high the pill is compact.
// The file is not bound to its components: the rows' icons are handed to the row's loaders,
// which cannot make a bound component; so the rows' lines that reach the dropdown by its id
// turn the unqualified-access check off.
Rectangle {
    id: root

    property int value: WorkspaceRoleChoices.Member
    // Called with the chosen role.
    property var changedAction: null

    readonly property workspaceRoleTriggerLook look: WorkspaceRoleChoices.triggerLook(height)
    readonly property var roles: WorkspaceRoleChoices.roles()
    readonly property bool hovered: mouse.containsMouse
    readonly property bool menuShowing: menu.visible
    readonly property int selectedIndex: roles.indexOf(value)
    property int highlightedIndex: -1

    function toggle() {
        if (menu.visible)
            menu.close();
        else
            openMenu();
    }
    function openMenu() {
        if (menu.visible)
            return;
        menu.rightToLeft = root.LayoutMirroring.enabled;
        highlightedIndex = -1;
        menu.open();
    }
    function choose(index) {
        if (index < 0 || index >= roles.length)
            return;
        const chosen = roles[index];
        menu.close();
        const action = root.changedAction;
        if (typeof action === "function")
            action(chosen);
    }

    implicitWidth: content.naturalWidth + 2 * look.horizontalPadding
    implicitHeight: 32
    radius: height / 2
    color: hovered ? AppColors.text8 : AppColors.withTone(AppColors.text, 6)
    border.width: 1
    border.color: hovered ? AppColors.withTone(AppColors.text, 24) : AppColors.text8
    activeFocusOnTab: true
    Behavior on color  {
        ColorAnimation {
            duration: AppMotion.hover
        }
    }
    Behavior on border.color  {
        ColorAnimation {
            duration: AppMotion.hover
        }
    }

    Keys.onPressed: event => {
        if ([Qt.Key_Space, Qt.Key_Return, Qt.Key_Enter, Qt.Key_Down, Qt.Key_Up].indexOf(event.key) < 0)
            return;
        event.accepted = true;
        root.openMenu();
        root.highlightedIndex = MenuKeyNavigation.startIndex(root.selectedIndex, root.roles.length);
    }

    // The role's name and the arrow, centred; the name gives way when the pill is narrow.
    Item {
        id: content
        readonly property real naturalWidth: label.implicitWidth + 4 + arrow.width
        anchors.centerIn: parent
        width: Math.min(naturalWidth, parent.width - 2 * root.look.horizontalPadding)
        height: parent.height

        AppText {
            id: label
            objectName: "label"
            anchors.left: parent.left
            anchors.right: arrow.left
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            text: qsTrId(WorkspaceRoleChoices.labelKey(root.value))
            fontSize: root.look.fontSize
            weight: 600
            lineHeightPx: root.look.fontSize * root.look.lineHeight
        }
        AppIcon {
            id: arrow
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            asset: "assets/icons/common/arrow_down_2_outline.svg"
            size: root.look.arrowSize
            color: root.hovered ? AppColors.text80 : AppColors.text60
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.toggle()
    }

    // The keyboard focus ring, just outside the pill.
    Rectangle {
        objectName: "focusRing"
        visible: root.activeFocus
        anchors.fill: parent
        anchors.margins: -3
        radius: root.radius + 3
        color: "transparent"
        border.width: 2
        border.color: AppColors.text40
    }

    Component {
        id: roleDelegate
        AppDropdownItem {
            id: roleRow
            required property int modelData
            required property int index
            objectName: "role" + index
            width: parent ? parent.width : 0
            label: qsTrId(WorkspaceRoleChoices.labelKey(modelData))
            selected: index === root.selectedIndex // qmllint disable unqualified
            highlighted: index === root.highlightedIndex // qmllint disable unqualified
            leading: roleIcon
            trailing: selected ? checkmark : null
            tapAction: function () {
                root.choose(roleRow.index); // qmllint disable unqualified
            }
            transform: Translate {
                id: slide
            }

            // Each opening slides the rows in from the right (in both directions), one 20 ms
            // after the other.
            SequentialAnimation {
                id: entry
                PropertyAction {
                    target: roleRow
                    property: "opacity"
                    value: 0
                }
                PropertyAction {
                    target: slide
                    property: "x"
                    value: roleRow.width * 0.04
                }
                PauseAnimation {
                    duration: roleRow.index * 20
                }
                ParallelAnimation {
                    NumberAnimation {
                        target: roleRow
                        property: "opacity"
                        to: 1
                        duration: 100
                    }
                    NumberAnimation {
                        target: slide
                        property: "x"
                        to: 0
                        duration: 100
                        easing.type: Easing.BezierSpline
                        easing.bezierCurve: AppMotion.easeOutCubic
                    }
                }
            }
            Connections {
                target: menu // qmllint disable unqualified
                function onAboutToShow() {
                    entry.restart();
                }
            }

            Component {
                id: roleIcon
                AppIcon {
                    asset: WorkspaceRoleChoices.iconAsset(roleRow.modelData) // qmllint disable unqualified
                    size: 14
                    color: roleRow.selected ? AppColors.text : AppColors.text60 // qmllint disable unqualified
                }
            }
            Component {
                id: checkmark
                AppIcon {
                    asset: "assets/icons/common/checkmark_outline.svg"
                    size: 12
                    color: AppColors.text
                }
            }
        }
    }

    AppAnchoredMenu {
        id: menu
        objectName: "menu"

        property bool returnFocus: false

        width: 150
        duration: 180
        startScale: 0.95
        onAboutToShow: returnFocus = root.activeFocus
        onClosed: {
            root.highlightedIndex = -1;
            if (returnFocus)
                root.forceActiveFocus();
        }

        contentItem: AppMenuPanel {
            focus: true
            spacing: 2
            LayoutMirroring.enabled: menu.rightToLeft
            LayoutMirroring.childrenInherit: true

            Keys.onPressed: event => {
                switch (event.key) {
                case Qt.Key_Down:
                case Qt.Key_Up:
                    root.highlightedIndex = MenuKeyNavigation.moved(root.highlightedIndex, root.roles.length, event.key === Qt.Key_Down ? 1 : -1);
                    break;
                case Qt.Key_Return:
                case Qt.Key_Enter:
                case Qt.Key_Space:
                    root.choose(root.highlightedIndex);
                    break;
                case Qt.Key_Tab:
                case Qt.Key_Backtab:
                    menu.close();
                    break;
                default:
                    return;
                }
                event.accepted = true;
            }

            Repeater {
                model: root.roles
                delegate: roleDelegate
            }
        }
    }
}
