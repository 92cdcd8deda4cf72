import QtQuick
import Vesk.UiKit

// The panel behind chat and AI views: the card colour under a vertical wash that runs from
// `colorBuilder(0)` at the top to `colorBuilder(endTone)` at the bottom (the primary colour at
// those tones without a builder), the pattern tile faintly over it, and the content on top.
// Inner areas pass a zero margin and radius. The decoration takes no input; only the content
// does.
Item {
    id: root

    default property alias content: holder.data
    // A function from a tone (0..100) to a colour, or null.
    property var colorBuilder: null
    property int endTone: 24
    property real margin: 4
    property real radius: 12

    readonly property color topColor: root.toneColor(0)
    readonly property color bottomColor: root.toneColor(root.endTone)

    function toneColor(tone) {
        if (typeof root.colorBuilder === "function") {
            const build = root.colorBuilder;
            return build(tone);
        }
        return AppColors.withTone(AppColors.primary, tone);
    }

    Rectangle {
        id: panel
        objectName: "patternPanel"
        anchors.fill: parent
        anchors.margins: root.margin
        radius: root.radius
        color: AppColors.card
        clip: true

        Rectangle {
            objectName: "patternWash"
            anchors.fill: parent
            radius: root.radius
            gradient: Gradient {
                GradientStop {
                    position: 0
                    color: root.topColor
                }
                GradientStop {
                    position: 1
                    color: root.bottomColor
                }
            }
        }

        Image {
            objectName: "patternTile"
            anchors.fill: parent
            source: "qrc:/Vesk/UiKit/icons/common/ai_chat_pattern.png"
            fillMode: Image.Tile
            horizontalAlignment: Image.AlignLeft
            verticalAlignment: Image.AlignTop
            opacity: AppColors.dark ? 0.06 : 0.08
            cache: true
        }

        Item {
            id: holder
            anchors.fill: parent
        }
    }
}
