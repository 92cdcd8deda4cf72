import QtQuick
import Vesk.Ai
import Vesk.UiKit

// The row components are not bound (Qt 6.4 refuses a bound component that a loader makes
// inside a list delegate), so the linter is told.
// qmllint disable unqualified

// An answer rendered from its markdown: the text between fences as selectable rich text, each
// fence as a code block, 8 apart. A streaming answer re-renders only its last row. Rows out of
// sight are hidden (they keep their place), so a long answer draws only what is on screen.
AiSelectableArea {
    id: root

    // Held by the layout model itself: a property of this file would keep a copy of a long
    // streaming answer on the script heap with every change.
    property alias text: rows.text
    property real fontSize: 14
    property int fontWeight: 500
    property real lineHeight: 1.7
    property color textColor: AppColors.text
    property real blockSpacing: 8
    // The shortest time between two renders of a changing text.
    property alias throttleMs: rows.throttleMs
    readonly property AiMarkdownModel rowModel: rows

    implicitHeight: column.implicitHeight

    AiMarkdownModel {
        id: rows
    }

    ShownArea {
        id: shown
        item: column
    }

    Column {
        id: column
        objectName: "markdownRows"
        width: root.width
        spacing: root.blockSpacing

        Repeater {
            model: rows
            delegate: Loader {
                id: row
                required property bool isCode
                required property string language
                required property string code
                required property var pieces
                readonly property bool inSight: shown.area.height > 0 && row.y + row.height >= shown.area.y && row.y <= shown.area.y + shown.area.height
                width: column.width
                sourceComponent: row.isCode ? codeRow : textRow

                Component {
                    id: textRow
                    AiMarkdownText {
                        visible: row.inSight
                        width: row.width
                        pieces: row.pieces
                        area: root
                        fontSize: root.fontSize
                        fontWeight: root.fontWeight
                        lineHeight: root.lineHeight
                        textColor: root.textColor
                    }
                }
                Component {
                    id: codeRow
                    AiCodeBlock {
                        visible: row.inSight
                        width: row.width
                        language: row.language
                        code: row.code
                        area: root
                    }
                }
            }
        }
    }
}
