pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Ai
import Vesk.Core
import Vesk.UiKit

// Plain text (a prompt, a thought) split into runs of lines of one direction, each run in its
// own direction and alignment, 6 apart. The runs are selectable.
AiSelectableArea {
    id: root

    property string text: ""
    property real fontSize: 14
    property int fontWeight: 500
    property real lineHeight: 1.44
    property color textColor: AppColors.text
    property real segmentSpacing: 6

    readonly property var segments: AiMessageLooks.plainSegments(root.text)
    readonly property resolvedTextStyle textStyle: TextStyles.textStyle(root.fontSize, root.fontWeight, I18n.language !== "" ? I18n.language : "fa")

    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: root.width
        spacing: root.segmentSpacing

        Repeater {
            model: root.segments
            delegate: TextEdit {
                id: segment
                required property var modelData
                readonly property bool rtl: modelData.rightToLeft === true
                objectName: "plainSegment"
                width: column.width
                readOnly: true
                selectByMouse: true
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                text: modelData.text
                horizontalAlignment: rtl ? TextEdit.AlignRight : TextEdit.AlignLeft
                LayoutMirroring.enabled: false
                font.family: root.textStyle.family
                font.pixelSize: root.textStyle.pixelSize
                font.weight: root.textStyle.weight
                color: root.textColor
                selectionColor: AppColors.primary40
                selectedTextColor: root.textColor
                onSelectedTextChanged: root.track(segment)
                // A TextEdit has no line height of its own: its blocks carry it.
                onTextChanged: AiMessageLooks.applyLineHeight(segment.textDocument, root.lineHeight)
                Component.onCompleted: AiMessageLooks.applyLineHeight(segment.textDocument, root.lineHeight)
                Connections {
                    target: root
                    function onLineHeightChanged() {
                        AiMessageLooks.applyLineHeight(segment.textDocument, root.lineHeight);
                    }
                }
                Keys.onPressed: event => {
                    if (root.copyKey(event))
                        event.accepted = true;
                }
            }
        }
    }
}
