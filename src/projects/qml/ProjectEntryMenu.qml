import QtQuick
import Vesk.UiKit

// The menu of a project entry in three groups: pin or unpin and archive or bring back; share
// and edit; delete. Choosing an item closes the menu first, then runs the action, so that a
// dialog the action opens lies above the page. The items come in one after the other.
AppMenuPanel {
    id: root

    property bool isPinned: false
    property bool isArchived: false
    // Called with "pin", "archive", "share", "edit" or "delete".
    property var chosenAction: null

    signal closeRequested

    function choose(key) {
        root.closeRequested();
        const action = root.chosenAction;
        if (typeof action === "function")
            action(key);
    }

    objectName: "projectEntryMenu"
    implicitWidth: 190

    component Entry: AppDropdownItem {
        id: entry
        // The entry's place in the menu, for its delay.
        property int order: 0
        property string key
        property string icon
        property color iconColor: AppColors.text
        property real shift: 0
        objectName: "menuItem_" + key
        // The panel's column, as wide as its rows.
        width: parent ? parent.width : 0
        opacity: 0
        transform: Translate {
            x: entry.shift
        }
        // The row makes the icon; the component is not bound (Qt 6.4 refuses a bound one made
        // elsewhere), so it reaches the entry by id.
        // qmllint disable unqualified
        leading: Component {
            AppIcon {
                asset: entry.icon
                size: 14
                color: entry.iconColor
            }
        }
        // qmllint enable unqualified
        SequentialAnimation {
            running: true
            PauseAnimation {
                duration: entry.order * 20
            }
            ParallelAnimation {
                NumberAnimation {
                    target: entry
                    property: "opacity"
                    from: 0
                    to: 1
                    duration: 100
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: AppMotion.easeOutCubic
                }
                NumberAnimation {
                    target: entry
                    property: "shift"
                    from: entry.width * 0.04
                    to: 0
                    duration: 100
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: AppMotion.easeOutCubic
                }
            }
        }
    }

    Entry {
        order: 0
        key: "pin"
        tapAction: () => root.choose("pin")
        label: root.isPinned ? qsTrId("projects.unpin_project") : qsTrId("projects.pin_project")
        icon: "assets/icons/common/pin-outline.svg"
        iconColor: root.isPinned ? AppColors.warning : AppColors.text
    }
    Entry {
        order: 1
        key: "archive"
        tapAction: () => root.choose("archive")
        label: root.isArchived ? qsTrId("projects.unarchive_project") : qsTrId("projects.archive_project")
        icon: root.isArchived ? "assets/icons/common/unarchive_outline.svg" : "assets/icons/common/archive_outline.svg"
    }
    AppDivider {
        objectName: "menuDivider"
        width: root.rowWidth
    }
    Entry {
        order: 2
        key: "share"
        tapAction: () => root.choose("share")
        label: qsTrId("projects.share_project")
        icon: "assets/icons/common/share_outline.svg"
    }
    Entry {
        order: 3
        key: "edit"
        tapAction: () => root.choose("edit")
        label: qsTrId("projects.edit_project")
        icon: "assets/icons/common/setting_outline.svg"
    }
    AppDivider {
        objectName: "menuDivider"
        width: root.rowWidth
    }
    Entry {
        order: 4
        key: "delete"
        tapAction: () => root.choose("delete")
        label: qsTrId("projects.delete_project")
        icon: "assets/icons/common/delete_outline.svg"
        iconColor: AppColors.error
        variant: AppDropdownItemLook.Error
    }
}
