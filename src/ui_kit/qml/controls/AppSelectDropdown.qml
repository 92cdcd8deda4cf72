import QtQuick
import Vesk.UiKit

// A single-choice dropdown: a pill showing the current option's label and an arrow that turns
// while the menu is open; the menu lists the options and marks the selected one. A tap on the
// pill toggles the menu; with the keyboard, Space, Enter or an arrow key opens it, the arrows
// move between rows, Enter or Space chooses and Escape closes.
// The file is not bound to its components: the checkmark is handed to the row's loader, which
// cannot make a bound component; so the rows' lines that reach the dropdown by its id turn the
// unqualified-access check off.
Rectangle {
    id: root

    property var value
    // What the pill shows: the caller passes the current option's label.
    property string label: ""
    property color textColor: AppColors.text
    property color fillColor: AppColors.card
    // A colour draws a 1 px border; undefined draws none.
    property var borderColor: undefined
    property Component leading: null
    // {value, label, icon (Component or null), checkColor (colour or undefined)}, in order.
    property var options: []
    // Called with the chosen option's value.
    property var changedAction: null
    property real menuMinWidth: 160
    // A fixed width of the menu panel; undefined: its content's, within menuMinWidth .. 190.
    property var menuWidth: undefined
    // The arrow's tint; undefined: the text colour at 80 %.
    property var arrowColor: undefined
    // The rows come in one after another (20 ms apart) each time the menu opens.
    property bool staggerRows: false
    // The panel's motion: its starting scale and {fade, scale, exitFade, exitScale} curves
    // (undefined: the kit's).
    property real menuStartScale: 0.95
    property var menuCurves: undefined
    // The menu's end edge under the pill's end edge (else the start edges line up).
    property bool menuAlignEnd: false

    readonly property bool menuShowing: menu.visible
    // The option rows are made the first time the menu opens: a page of dropdowns that are
    // never opened does not make their rows, their icons and their animations.
    property bool menuMade: false
    readonly property bool hovered: pillMouse.containsMouse
    readonly property int selectedIndex: MenuKeyNavigation.selectedIndex(options, value)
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
        menuMade = true;
        menu.open();
    }
    function choose(index) {
        if (index < 0 || index >= options.length)
            return;
        const chosen = options[index].value;
        menu.close();
        const action = root.changedAction;
        if (typeof action === "function")
            action(chosen);
    }

    implicitWidth: content.naturalWidth + 20
    implicitHeight: 28
    radius: height / 2
    color: fillColor
    border.width: borderColor !== undefined ? 1 : 0
    border.color: borderColor !== undefined ? borderColor : "transparent"
    activeFocusOnTab: true
    Behavior on color  {
        ColorAnimation {
            duration: 140
        }
    }

    Keys.onPressed: event => {
        if ([Qt.Key_Space, Qt.Key_Return, Qt.Key_Enter, Qt.Key_Down, Qt.Key_Up].indexOf(event.key) < 0)
            return;
        event.accepted = true;
        root.openMenu();
        root.highlightedIndex = MenuKeyNavigation.startIndex(root.selectedIndex, root.options.length);
    }

    // Leading view, label and arrow, centred; the label gives way when the pill is narrow.
    Item {
        id: content
        readonly property real naturalWidth: (leadingView.active ? leadingView.implicitWidth + 6 : 0) + labelText.implicitWidth + 6 + arrow.width
        anchors.centerIn: parent
        width: Math.min(naturalWidth, parent.width - 20)
        height: parent.height

        Loader {
            id: leadingView
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            active: root.leading !== null
            sourceComponent: root.leading
        }
        AppText {
            id: labelText
            anchors.left: leadingView.active ? leadingView.right : parent.left
            anchors.leftMargin: leadingView.active ? 6 : 0
            anchors.right: arrow.left
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            fontSize: 12
            weight: 600
            color: root.textColor
        }
        AppIcon {
            id: arrow
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            asset: "assets/icons/common/arrow_down_2_outline.svg"
            size: 10
            // The arrow at 80 % of the text's colour; the alpha goes into the tint, so the icon
            // itself stays opaque like every other picture.
            color: root.arrowColor !== undefined ? root.arrowColor : Qt.rgba(root.textColor.r, root.textColor.g, root.textColor.b, root.textColor.a * 0.8)
            rotation: root.menuShowing ? 180 : 0
            Behavior on rotation  {
                NumberAnimation {
                    duration: 140
                }
            }
        }
    }

    MouseArea {
        id: pillMouse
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
        id: optionDelegate
        AppDropdownItem {
            id: optionRow
            required property var modelData
            required property int index
            objectName: "option" + index
            // A row's own check colour, else the success colour.
            readonly property color checkColor: modelData && modelData.checkColor !== undefined ? modelData.checkColor : AppColors.success
            width: parent ? parent.width : 0
            label: modelData.label
            leading: modelData.icon !== undefined ? modelData.icon : null
            selected: index === root.selectedIndex // qmllint disable unqualified
            highlighted: index === root.highlightedIndex // qmllint disable unqualified
            trailing: selected ? checkmark : null
            tapAction: function () {
                root.choose(optionRow.index); // qmllint disable unqualified
            }
            transform: Translate {
                id: entryShift
            }

            // Each opening brings the rows in anew: a fade and a short slide from the right
            // (on screen, in both directions), row i starting i × 20 ms after the panel.
            SequentialAnimation {
                id: entry
                PauseAnimation {
                    duration: optionRow.index * 20
                }
                ParallelAnimation {
                    NumberAnimation {
                        target: optionRow
                        property: "opacity"
                        to: 1
                        duration: 100
                    }
                    NumberAnimation {
                        target: entryShift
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
                enabled: root.staggerRows // qmllint disable unqualified
                function onAboutToShow() {
                    optionRow.opacity = 0;
                    entryShift.x = 0.04 * optionRow.width;
                    entry.restart();
                }
            }

            Component {
                id: checkmark
                AppIcon {
                    asset: "assets/icons/common/checkmark_outline.svg"
                    size: 12
                    color: optionRow.checkColor // qmllint disable unqualified
                }
            }
        }
    }

    AppAnchoredMenu {
        id: menu
        objectName: "menu"
        alignEnd: root.menuAlignEnd

        property bool returnFocus: false

        width: root.menuWidth !== undefined ? root.menuWidth : Math.max(root.menuMinWidth, Math.min(190, contentItem.implicitWidth))
        startScale: root.menuStartScale
        fadeCurve: root.menuCurves ? root.menuCurves.fade : AppMotion.easeOut
        scaleCurve: root.menuCurves ? root.menuCurves.scale : AppMotion.easeOutCubic
        exitFadeCurve: root.menuCurves ? root.menuCurves.exitFade : AppMotion.easeOutReversed
        exitScaleCurve: root.menuCurves ? root.menuCurves.exitScale : AppMotion.easeOutCubicReversed
        onAboutToShow: returnFocus = root.activeFocus
        onClosed: {
            root.highlightedIndex = -1;
            if (returnFocus)
                root.forceActiveFocus();
        }

        contentItem: AppMenuPanel {
            focus: true
            spacing: 4
            LayoutMirroring.enabled: menu.rightToLeft
            LayoutMirroring.childrenInherit: true

            Keys.onPressed: event => {
                switch (event.key) {
                case Qt.Key_Down:
                case Qt.Key_Up:
                    root.highlightedIndex = MenuKeyNavigation.moved(root.highlightedIndex, root.options.length, event.key === Qt.Key_Down ? 1 : -1);
                    break;
                case Qt.Key_Home:
                    root.highlightedIndex = MenuKeyNavigation.startIndex(0, root.options.length);
                    break;
                case Qt.Key_End:
                    root.highlightedIndex = root.options.length - 1;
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
                model: root.menuMade ? root.options : []
                delegate: optionDelegate
            }
        }
    }
}
