import QtQuick
import Vesk.UiKit

// The theme's tooltip card: one line of small text on the card colour with a thin border and
// a soft shadow. AppTooltip shows it over a control; on its own it draws the same card in place.
Item {
    id: root

    property string message: ""

    readonly property appTooltipTheme look: AppTheme.tooltip

    implicitWidth: label.implicitWidth + 16
    implicitHeight: Math.max(24, label.implicitHeight + 8)

    AppShadow {
        anchors.fill: parent
        radius: root.look.radius
        blur: root.look.shadowBlur
        offsetX: root.look.shadowOffset.x
        offsetY: root.look.shadowOffset.y
        color: root.look.shadowColor
    }
    Rectangle {
        anchors.fill: parent
        radius: root.look.radius
        color: root.look.fill
        border.width: root.look.borderWidth
        border.color: root.look.borderColor
    }
    Text {
        id: label
        anchors.centerIn: parent
        text: root.message
        font.family: root.look.textStyle.family
        font.pixelSize: root.look.textStyle.pixelSize
        font.weight: root.look.textStyle.weight
        lineHeightMode: Text.FixedHeight
        lineHeight: root.look.textStyle.lineHeight
        verticalAlignment: Text.AlignVCenter
        color: root.look.textColor
        textFormat: Text.PlainText
    }
}
