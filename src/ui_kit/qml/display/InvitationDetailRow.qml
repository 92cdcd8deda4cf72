import QtQuick
import Vesk.UiKit

// One detail line of an invitation card: a leading icon, the label and a trailing value.
Item {
    id: root

    property string label: ""
    property Component leading: null
    property Component trailing: null

    implicitHeight: Math.max(16, lead.implicitHeight, trail.implicitHeight) + 8
    implicitWidth: lead.implicitWidth + text.implicitWidth + trail.implicitWidth + 8 + 12

    Loader {
        id: lead
        anchors.left: parent.left
        anchors.leftMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: root.leading
    }
    AppText {
        id: text
        anchors.left: lead.right
        anchors.leftMargin: lead.item ? 4 : 0
        anchors.right: trail.left
        anchors.rightMargin: trail.item ? 4 : 0
        anchors.verticalCenter: parent.verticalCenter
        text: root.label
        fontSize: 12
        weight: 600
        // Beside the icon, at the start edge, whatever the label's own direction.
        horizontalAlignment: Text.AlignLeft
    }
    Loader {
        id: trail
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: root.trailing
    }
}
