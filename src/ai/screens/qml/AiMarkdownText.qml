import QtQuick
import Vesk.Ai
import Vesk.Core
import Vesk.UiKit

// The text between two fences of an answer as one selectable text: each block in its own
// direction, with the pills behind inline code, the quote boxes and the rules drawn under it.
// A link opens through AiMessageLinks, which also keeps the bubble from opening its menu for
// the same click.
Item {
    id: root

    property var pieces: []
    property AiSelectableArea area: null
    property real fontSize: 14
    property int fontWeight: 500
    property real lineHeight: 1.7
    property color textColor: AppColors.text

    readonly property resolvedTextStyle textStyle: TextStyles.textStyle(root.fontSize, root.fontWeight, I18n.language !== "" ? I18n.language : "fa")
    // Where the pills, quote boxes and rules go, measured once the text is laid out.
    readonly property var decorations: writer.decorations

    readonly property TextEdit textEdit: edit

    implicitHeight: edit.contentHeight

    Repeater {
        model: root.decorations
        delegate: Item {
            id: decoration
            required property var modelData
            readonly property string kind: modelData.kind
            x: modelData.x
            y: modelData.y
            width: modelData.width
            height: modelData.height

            Rectangle {
                visible: decoration.kind === "code"
                anchors.fill: parent
                radius: height / 2
                color: AppColors.accent12
                border.width: AppColors.accentSoft.a > 0 ? 0.8 : 0
                border.color: AppColors.accentSoft
            }
            Rectangle {
                visible: decoration.kind === "rule"
                anchors.fill: parent
                color: AppColors.border
            }
            Item {
                visible: decoration.kind === "quote"
                anchors.fill: parent
                readonly property bool rtl: decoration.modelData.rightToLeft === true
                Rectangle {
                    anchors.fill: parent
                    radius: 6
                    color: AppColors.withTone(AppColors.text, 4)
                }
                // The start side is square: the bar stands there.
                Rectangle {
                    x: parent.rtl ? parent.width - width : 0
                    width: 6
                    height: parent.height
                    color: AppColors.withTone(AppColors.text, 4)
                }
                Rectangle {
                    x: parent.rtl ? parent.width - width : 0
                    width: 3
                    height: parent.height
                    color: AppColors.primary
                }
            }
        }
    }

    TextEdit {
        id: edit
        // Set once the edit is complete: completing it clears its document.
        property bool ready: false
        objectName: "markdownText"
        width: root.width
        readOnly: true
        selectByMouse: true
        persistentSelection: false
        textFormat: TextEdit.RichText
        wrapMode: TextEdit.Wrap
        font.family: root.textStyle.family
        font.pixelSize: root.textStyle.pixelSize
        font.weight: root.textStyle.weight
        color: root.textColor
        selectionColor: AppColors.primary40
        selectedTextColor: root.textColor
        onSelectedTextChanged: {
            if (root.area)
                root.area.track(edit);
        }
        onLinkActivated: link => AiMessageLinks.open(link)
        Keys.onPressed: event => {
            if (root.area && root.area.copyKey(event))
                event.accepted = true;
        }
        HoverHandler {
            cursorShape: edit.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.IBeamCursor
        }
        Component.onCompleted: ready = true
        onContentHeightChanged: measureLater.restart()
        onWidthChanged: measureLater.restart()
    }

    // After the edit has laid out what was written.
    Timer {
        id: measureLater
        interval: 0
        onTriggered: writer.measureDecorations()
    }

    AiMarkdownTextWriter {
        id: writer
        document: edit.ready ? edit.textDocument : null
        pieces: root.pieces
        fontFamily: root.textStyle.family
        fontSize: root.fontSize
        lineHeight: root.lineHeight
        textColor: root.textColor
        secondaryColor: AppColors.text60
        accentColor: AppColors.accent
        primaryColor: AppColors.primary
        onWritten: measureLater.restart()
    }
}
