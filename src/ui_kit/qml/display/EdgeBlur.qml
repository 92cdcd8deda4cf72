pragma ComponentBehavior: Bound
import QtQuick
import Vesk.UiKit

// Blurs strips along the edges of its content, each faded from its outer edge inwards
// (EdgeBlurLayout.edge(...) describes one; EdgeBlurLayout decides the bands). Without shader
// effects the blur is the content drawn at 1/sigma of its resolution and smoothed back up,
// and the fade is a few bands of falling opacity. With no edges only the content is drawn.
Item {
    id: root

    default property alias content: source.data
    // A list of edgeBlurEdge values.
    property var edges: []

    Item {
        id: source
        anchors.fill: parent
    }

    Repeater {
        model: root.edges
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
