import QtQuick
import Vesk.UiKit
import Vesk.Projects

// The three dots of a project entry that open its menu. The menu is an unbound component:
// the kit's popover makes it with its own Loader, and Qt 6.4 refuses to make a bound component
// outside the document that declares it.
AppPopover {
    id: root

    property bool isPinned: false
    property bool isArchived: false
    property var chosenAction: null

    objectName: "projectMenuButton"
    // The dots end the entry: the menu opens inwards, over the entry.
    alignEnd: true
    // The unbound menu reaches the button by its id, which qmllint cannot follow.
    // qmllint disable unqualified
    panel: Component {
        ProjectEntryMenu {
            isPinned: root.isPinned
            isArchived: root.isArchived
            chosenAction: root.chosenAction
            onCloseRequested: root.close()
        }
    }

    // qmllint enable unqualified
    Rectangle {
        width: 28
        height: 28
        radius: 8
        color: root.showing ? AppColors.textTone(20) : "transparent"
        Row {
            anchors.centerIn: parent
            spacing: 2.5
            Repeater {
                model: 3
                delegate: Rectangle {
                    width: 3.5
                    height: 3.5
                    radius: 1.75
                    color: AppColors.text60
                }
            }
        }
    }
}
