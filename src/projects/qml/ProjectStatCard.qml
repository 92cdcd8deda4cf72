import QtQuick
import Vesk.Core
import Vesk.UiKit

// One figure of the statistics card: an icon tile in the figure's colour, its label and the
// figure; the compact form puts all three in one row.
Rectangle {
    id: root

    property string label: ""
    property string value: ""
    property string icon: ""
    property color tint: AppColors.primary
    property bool compact: false

    implicitHeight: compact ? 44 : 78
    radius: 12
    color: AppColors.card
    border.width: 1
    border.color: AppColors.border

    Rectangle {
        id: tile
        anchors.left: parent.left
        anchors.leftMargin: 12
        y: root.compact ? (root.height - height) / 2 : 12
        width: 28
        height: 28
        radius: 8
        color: AppColors.withTone(root.tint, 12)
        AppIcon {
            anchors.centerIn: parent
            asset: root.icon
            size: 15
            color: root.tint
        }
    }
    AppText {
        anchors.left: tile.right
        anchors.leftMargin: 8
        anchors.right: root.compact ? figure.left : parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: tile.verticalCenter
        text: root.label
        fontSize: 12
        weight: 500
        color: AppColors.text60
        elide: Text.ElideRight
    }
    AppText {
        id: figure
        objectName: "statValue"
        anchors.right: root.compact ? parent.right : undefined
        anchors.rightMargin: 12
        anchors.left: root.compact ? undefined : parent.left
        anchors.leftMargin: 12
        y: root.compact ? (root.height - height) / 2 : tile.y + tile.height + 6
        text: LocaleDigits.localDigits(root.value, I18n.language)
        fontSize: root.compact ? 14 : 20
        weight: 700
    }
}
