import QtQuick
import Vesk.Core
import Vesk.UiKit

// The kit's text: the size scale's line height, the face of the language (the Latin face for
// English, the Persian face otherwise) and the neutral text colour unless told otherwise.
// One line with an ellipsis unless more lines are asked for. Lines start at the layout's start
// edge whatever the script of the text (a Persian name in the English window stays by its icon,
// an English one in the Persian window too); a mirrored layout turns the left edge into the right.
Text {
    id: root

    property real fontSize: 14
    // Never lighter than 500.
    property int weight: 500
    // 0 takes the size scale's line height.
    property real lineHeightPx: 0
    // Empty: the interface language.
    property string language: ""

    readonly property string effectiveLanguage: language !== "" ? language : (I18n.language !== "" ? I18n.language : "fa")
    readonly property resolvedTextStyle resolvedStyle: TextStyles.textStyle(fontSize, weight, effectiveLanguage)

    font.family: resolvedStyle.family
    font.pixelSize: resolvedStyle.pixelSize
    font.weight: resolvedStyle.weight
    lineHeightMode: Text.FixedHeight
    lineHeight: lineHeightPx > 0 ? lineHeightPx : resolvedStyle.lineHeight
    color: AppColors.text
    textFormat: Text.PlainText
    elide: Text.ElideRight
    maximumLineCount: 1
    wrapMode: maximumLineCount > 1 ? Text.Wrap : Text.NoWrap
    verticalAlignment: Text.AlignVCenter
    horizontalAlignment: Text.AlignLeft
}
