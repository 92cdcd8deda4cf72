pragma ComponentBehavior: Bound
import QtQuick
import Vesk.UiKit

// Pill-shaped backgrounds behind marked character ranges of a text, laid under the Text that
// shows it: give it that Text's plain text, font and alignment and the same width, and the
// ranges as [start, end) pairs. LayoutGeometry lays the text out as the view does and decides
// the pills; they are redrawn only when one of these inputs changes.
//     LabelsPainter { anchors.fill: label; text: label.text; font: label.font
//         ranges: [[0, 4]]; fillColor: AppColors.primary12 }
Item {
    id: root

    property string text: ""
    property font font
    property int horizontalAlignment: Text.AlignLeft
    property bool rightToLeft: LayoutMirroring.enabled
    property var ranges: []
    property color fillColor: "transparent"
    property color strokeColor: "transparent"

    readonly property var pills: LayoutGeometry.labelPills(text, font, width, horizontalAlignment, rightToLeft, ranges)

    Repeater {
        model: root.pills
        Rectangle {
            required property rect modelData
            x: modelData.x
            y: modelData.y
            width: modelData.width
            height: modelData.height
            radius: height / 2
            color: root.fillColor
            border.width: root.strokeColor.a > 0 ? 0.8 : 0
            border.color: root.strokeColor
        }
    }
}
