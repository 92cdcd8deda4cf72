import QtQuick
import Vesk.UiKit

// The icons of the left panel's tabs, at 12 in the colour the segmented control gives: filled
// while the tab is chosen. Declared here, outside the panel's bound components, because the
// control makes them in its own segments.
QtObject {
    readonly property Component reports: Component {
        AppIcon {
            property color contentColor
            property bool selected
            objectName: "reportsTabIcon"
            asset: selected ? "assets/icons/modules/circle_messages_3_bold.svg" : "assets/icons/modules/circle_messages_3_outline.svg"
            size: 12
            color: contentColor
        }
    }
    readonly property Component activities: Component {
        AppIcon {
            property color contentColor
            property bool selected
            objectName: "activitiesTabIcon"
            asset: selected ? "assets/icons/common/activity_bold.svg" : "assets/icons/common/activity_outline.svg"
            size: 12
            color: contentColor
        }
    }
    readonly property Component files: Component {
        AppIcon {
            property color contentColor
            property bool selected
            objectName: "filesTabIcon"
            asset: "assets/icons/common/attach_outline.svg"
            size: 12
            color: contentColor
        }
    }
}
