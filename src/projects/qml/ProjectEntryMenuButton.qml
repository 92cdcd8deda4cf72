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

    property bool hovered: false

    objectName: "projectMenuButton"
    // The dots end the entry: the menu's end edge meets the button's, 4 away, and it opens
    // above the button when there is no room for it below.
    alignEnd: true
    offset: Qt.point(0, 4)
    onAboutToOpen: {
        const window = root.Window.window;
        if (!window)
            return;
        const top = root.mapToItem(null, 0, 0).y;
        root.opensUpward = ProjectsPageRules.actionMenuOpensUpward(top, root.height, window.height);
    }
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
        color: root.showing || root.hovered ? AppColors.text8 : AppColors.withTone(AppColors.text8, 0)
        Behavior on color  {
            ColorAnimation {
                duration: 140
            }
        }
        AppIcon {
            anchors.centerIn: parent
            asset: "assets/icons/common/more_horizontal_outline.svg"
            size: 18
            color: root.showing || root.hovered ? AppColors.text : AppColors.text60
            Behavior on color  {
                ColorAnimation {
                    duration: 140
                }
            }
        }
        HoverHandler {
            onHoveredChanged: root.hovered = hovered
        }
    }
}
