import QtQuick
import QtQuick.Controls.Basic
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// A routed page whose feature is not in the client: an announced feature's card (cloud, a
// project's calendar, search), or the name of a module not built yet with the notice that it
// is not ready.
Item {
    id: root

    property string location: ""

    readonly property var placeholder: ModulePlaceholders.placeholderFor(location)

    objectName: "modulePlaceholderPage"

    Flickable {
        anchors.fill: parent
        visible: root.placeholder.announced
        contentHeight: Math.max(height, card.implicitHeight + 80)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        AppEmptyState {
            id: card
            objectName: "announcedPlaceholder"
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.max(0, (parent.height - 80 - implicitHeight) / 2)
            width: Math.min(parent.width, 460 + 48)
            maxContentWidth: 460
            title: qsTrId(root.placeholder.titleKey)
            description: qsTrId(root.placeholder.descriptionKey)
            icon: root.placeholder.icon
            iconColor: SidebarItemLook.roleColor(AppColors.colors, root.placeholder.colorRole)
        }
    }

    PendingView {
        objectName: "pendingPage"
        anchors.fill: parent
        visible: !root.placeholder.announced
        color: "transparent"
        title: qsTrId(root.placeholder.titleKey)
    }
}
