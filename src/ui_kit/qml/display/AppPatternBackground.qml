pragma ComponentBehavior: Bound
import QtQuick
import Vesk.UiKit

// The panel behind chat and AI views: the card colour under a vertical wash that runs from
// `colorBuilder(0)` at the top to `colorBuilder(endTone)` at the bottom (the primary colour at
// those tones without a builder), a grid of pattern tiles coloured by that wash (so the
// pattern fades in from the top), and the content on top. Inner areas pass a zero margin and
// radius. The decoration takes no input; only the content does. Wherever the renderer runs
// shaders the decoration is one shader pass (opaque when the panel is square and the card
// colour is), so a list scrolling over it, and the edge blur sampling it every frame, draw one
// picture instead of blended layers. The software renderer draws the fill, the wash and the
// pattern faintly as items.
Item {
    id: root

    default property alias content: holder.data
    // A function from a tone (0..100) to a colour, or null.
    property var colorBuilder: null
    property int endTone: 24
    property real margin: 4
    property real radius: 12
    property bool showPattern: true
    // The size of the pattern's tiles, 1.5 everywhere.
    property real patternScale: PatternBackgroundLayout.defaultScale

    readonly property color topColor: root.toneColor(0)
    readonly property color bottomColor: root.toneColor(root.endTone)
    readonly property bool shaded: GraphicsInfo.api !== GraphicsInfo.Software

    function toneColor(tone) {
        if (typeof root.colorBuilder === "function") {
            const build = root.colorBuilder;
            return build(tone);
        }
        return AppColors.withTone(AppColors.primary, tone);
    }

    function straight(c) {
        return Qt.vector4d(c.r, c.g, c.b, c.a);
    }

    Item {
        id: panel
        objectName: "patternPanel"
        anchors.fill: parent
        anchors.margins: root.margin
        clip: true

        readonly property patternTileGrid grid: PatternBackgroundLayout.grid(root.showPattern ? width : 0, height, root.patternScale)

        Image {
            id: tile
            source: "qrc:/Vesk/UiKit/icons/common/ai_chat_pattern_cell.png"
            visible: false
            smooth: true
            cache: true
        }

        ShaderEffect {
            objectName: "patternShader"
            anchors.fill: parent
            visible: root.shaded
            blending: root.radius > 0 || AppColors.card.a < 1
            fragmentShader: "qrc:/Vesk/UiKit/shaders/pattern_background.frag.qsb"
            property size panelSize: Qt.size(width, height)
            property vector4d grid: Qt.vector4d(panel.grid.originX, panel.grid.originY, panel.grid.stepX, panel.grid.stepY)
            property vector4d tiles: Qt.vector4d(panel.grid.tileWidth, panel.grid.tileHeight, panel.grid.columns, panel.grid.rows)
            property vector4d cardColor: root.straight(AppColors.card)
            property vector4d topColor: root.straight(root.topColor)
            property vector4d bottomColor: root.straight(root.bottomColor)
            property real radius: root.radius
            property Image pattern: tile
        }

        // The software renderer's stand-in: fill, wash and the faint repeating cell.
        Item {
            anchors.fill: parent
            visible: !root.shaded

            Rectangle {
                anchors.fill: parent
                radius: root.radius
                color: AppColors.card
            }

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
                // The cell's repeat, started one step before the panel's corner.
                visible: panel.grid.columns > 0
                x: panel.grid.originX - (Math.floor(panel.grid.originX / panel.grid.stepX) + 1) * panel.grid.stepX
                y: panel.grid.originY - (Math.floor(panel.grid.originY / panel.grid.stepY) + 1) * panel.grid.stepY
                width: parent.width - x
                height: parent.height - y
                source: tile.source
                sourceSize.width: Math.round(panel.grid.stepX)
                sourceSize.height: Math.round(panel.grid.stepY)
                fillMode: Image.Tile
                horizontalAlignment: Image.AlignLeft
                verticalAlignment: Image.AlignTop
                opacity: AppColors.dark ? 0.06 : 0.08
            }
        }

        Item {
            id: holder
            anchors.fill: parent
        }
    }
}
