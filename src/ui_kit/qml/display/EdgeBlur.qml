pragma ComponentBehavior: Bound
import QtQuick
import Vesk.UiKit

// Blurs strips along the edges of its content, each faded from its outer edge inwards
// (EdgeBlurLayout.edge(...) describes one). The blur is the content drawn at 1/sigma of its
// resolution and smoothed back up. Where the renderer runs shaders each edge is one strip,
// faded smoothly in one pass, or a few bands of falling opacity (EdgeBlurLayout decides). With
// no edges, or without shaders, only the content is drawn: the software renderer's copies of
// the content (its layers) crash in Qt 6.4 now and then while the content's items come and go
// under them (rows built and dropped as a list scrolls), so hosts fade their edges with shades
// of their own there.
Item {
    id: root

    default property alias content: source.data
    // A list of edgeBlurEdge values.
    property var edges: []

    readonly property bool shaded: GraphicsInfo.api !== GraphicsInfo.Software

    Item {
        id: source
        anchors.fill: parent
    }

    Repeater {
        model: root.shaded ? EdgeBlurLayout.stripsOf(root.edges, root.width, root.height) : []
        delegate: ShaderEffect {
            id: strip
            required property var modelData
            objectName: "edgeBlurStrip"
            x: modelData.rect.x
            y: modelData.rect.y
            width: modelData.rect.width
            height: modelData.rect.height
            fragmentShader: "qrc:/Vesk/UiKit/shaders/edge_blur_strip.frag.qsb"
            property vector4d across: modelData.across
            property vector4d offsets: modelData.offsets
            property vector4d alphas: modelData.alphas
            property real stopCount: modelData.stopCount
            property ShaderEffectSource blurred: ShaderEffectSource {
                sourceItem: source
                sourceRect: strip.modelData.rect
                textureSize: strip.modelData.textureSize
                smooth: true
                wrapMode: ShaderEffectSource.ClampToEdge
            }
        }
    }

    Repeater {
        model: root.shaded ? EdgeBlurLayout.bandedEdgesOf(root.edges, true) : []
        delegate: Repeater {
            id: edge
            required property var modelData
            model: EdgeBlurLayout.bandsOf(modelData, root.width, root.height)
            delegate: ShaderEffectSource {
                required property var modelData
                readonly property real sigma: Math.max(1, edge.modelData.sigma)
                objectName: "edgeBlurBand"
                x: modelData.rect.x
                y: modelData.rect.y
                width: modelData.rect.width
                height: modelData.rect.height
                opacity: modelData.opacity
                sourceItem: source
                sourceRect: modelData.rect
                textureSize.width: Math.max(1, Math.ceil(width / sigma))
                textureSize.height: Math.max(1, Math.ceil(height / sigma))
                smooth: true
                wrapMode: ShaderEffectSource.ClampToEdge
            }
        }
    }
}
