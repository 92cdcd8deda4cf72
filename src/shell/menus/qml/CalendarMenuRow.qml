import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// The calendar entry of the app menu: resting the pointer on it opens the three calendars
// beside it; a choice reports the calendar (the current one too) and closes the side panel.
Item {
    id: root

    property string calendarSystem: "shamsi"
    property var selectedAction: null
    // The row as the app menu builds it.
    default property alias row: rowHolder.data

    readonly property bool rightToLeft: LayoutMirroring.enabled
    readonly property alias controller: hover
    // The pointer is on the row or on its side panel.
    readonly property bool holdsPointer: rowHover.hovered || side.pointerOn
    // Where a row given after the start goes.
    readonly property Item holder: rowHolder

    function choose(calendar) {
        const action = selectedAction;
        if (typeof action === "function")
            action(calendar);
        hover.hide(true);
    }

    implicitWidth: rowHolder.childrenRect.width
    implicitHeight: rowHolder.childrenRect.height

    HoverMenuController {
        id: hover
    }

    Component {
        id: checkMark
        AppIcon {
            asset: "assets/icons/common/checkmark_outline.svg"
            size: 14
            color: AppColors.primary
        }
    }

    Item {
        id: rowHolder
        anchors.fill: parent
    }

    HoverHandler {
        id: rowHover
        enabled: root.enabled
        onHoveredChanged: hover.pointerOnRow(hovered)
    }

    HoverSidePanel {
        id: side
        objectName: "calendarSidePanel"
        controller: hover
        rightToLeft: root.rightToLeft
        growFrom: root.rightToLeft ? Item.TopRight : Item.TopLeft
        position: {
            // Read whenever the panel is placed: the row's place in the window.
            void (hover.showing);
            const row = root.mapToItem(null, 0, 0, root.width, root.height);
            return hover.calendarPanelPosition(row, 175, root.rightToLeft);
        }

        contentItem: Item {
            implicitWidth: 175
            implicitHeight: childrenRect.height
            LayoutMirroring.enabled: side.rightToLeft
            LayoutMirroring.childrenInherit: true

            HoverHandler {
                onHoveredChanged: side.pointerOnPanel(hovered)
            }

            AppMenuPanel {
                width: 175
                spacing: 4

                // The kit's rows load these components in their own Loaders, which in Qt 6.4 refuse
                // components bound to this file, the form that would let qmllint see the ids they read.
                // qmllint disable unqualified
                Repeater {
                    model: ["shamsi", "gregorian", "lunar"]

                    AppDropdownItem {
                        required property string modelData

                        objectName: "calendar_" + modelData
                        width: 175 - 12
                        label: qsTrId(AppMenu.calendarLabelKey(modelData))
                        trailing: root.calendarSystem === modelData ? checkMark : null
                        tapAction: () => root.choose(modelData)
                    }
                }
                // qmllint enable unqualified
            }
        }
    }
}
