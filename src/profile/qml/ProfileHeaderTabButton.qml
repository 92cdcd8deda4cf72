pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Core
import Vesk.UiKit

// One of the profile header's three buttons: an icon above a one-line label. Over the avatar
// backdrop it turns white and translucent over a frosted copy of the backdrop; the logout
// button keeps the error colour for its icon and label there too. A press tints it with its
// content colour and a splash spreads from the press point.
Rectangle {
    id: root

    property string icon: ""
    property string label: ""
    property bool destructive: false
    property bool overImage: false
    property var tapAction: null
    // What the tile stands over while overImage: its region is blurred behind the tile.
    property Item backdrop: null
    // Changes whenever the header moves or scales the backdrop, so that the blurred region
    // follows; at rest it does not change and nothing is drawn again.
    property var backdropRevision: null

    readonly property color contentColor: destructive ? AppColors.error : overImage ? "white" : AppColors.text
    readonly property color fillColor: destructive ? (overImage ? AppColors.withTone(AppColors.error, 22) : AppColors.error12) : overImage ? AppColors.withTone("white", 12) : AppColors.surface
    // Shaders draw the blur; the software renderer shows the translucent fill alone (its
    // copies of a changing scene are slow and, in Qt 6.4, not safe while items come and go).
    readonly property bool frosted: overImage && backdrop !== null && GraphicsInfo.api !== GraphicsInfo.Software

    height: 64
    radius: 16
    readonly property color borderColor: destructive ? AppColors.error60 : overImage ? AppColors.withTone("white", 25) : AppColors.border

    color: frosted ? "transparent" : fillColor
    // Over the frosted copy the fill and its border are drawn above the copy instead.
    border.width: frosted ? 0 : 1
    border.color: borderColor

    // The blurred backdrop: the region behind the tile copied at 1/7 of its resolution (it is
    // drawn again only when the backdrop changes), smoothed and cut to the rounded shape.
    // Made only where it is drawn (a repeater's delegate, which a bound component may be).
    Repeater {
        model: root.frosted ? 1 : 0
        delegate: ShaderEffect {
            objectName: "frostedBackdrop"
            width: root.width
            height: root.height
            property vector2d texel: Qt.vector2d(1 / Math.max(1, copy.textureSize.width), 1 / Math.max(1, copy.textureSize.height))
            property vector2d boxSize: Qt.vector2d(width, height)
            property real radius: root.radius
            property ShaderEffectSource backdrop: ShaderEffectSource {
                id: copy
                sourceItem: root.backdrop
                // Taken again when the backdrop or the tab moves: both take part in the
                // condition, since the QML compiler drops a read whose value goes unused.
                sourceRect: root.backdrop && root.backdropRevision !== undefined && isFinite(root.x + root.y) ? root.mapToItem(root.backdrop, 0, 0, root.width, root.height) : Qt.rect(0, 0, 0, 0)
                textureSize.width: Math.max(1, Math.ceil(root.width / 7))
                textureSize.height: Math.max(1, Math.ceil(root.height / 7))
                smooth: true
                wrapMode: ShaderEffectSource.ClampToEdge
            }
            fragmentShader: "qrc:/Vesk/Profile/shaders/frosted_tile.frag.qsb"
        }
    }
    Rectangle {
        anchors.fill: parent
        visible: root.frosted
        radius: root.radius
        color: root.fillColor
        border.width: 1
        border.color: root.borderColor
    }

    // The press highlight, clipped to the same corners.
    Rectangle {
        objectName: "pressHighlight"
        anchors.fill: parent
        radius: parent.radius
        visible: mouse.pressed
        color: AppColors.withTone(root.contentColor, 10)
    }

    // The splash: a rounded box that grows from the press point to the whole tile. With the
    // tile's corner radius it stays inside the rounded shape without a clipping layer. It fades
    // once released and grown, and is hidden at rest.
    Rectangle {
        id: splash
        objectName: "pressSplash"
        property real originX: 0
        property real originY: 0
        property real grown: 0
        x: originX * (1 - grown)
        y: originY * (1 - grown)
        width: root.width * grown
        height: root.height * grown
        radius: Math.min(root.radius, width / 2, height / 2)
        color: AppColors.withTone(root.contentColor, 18)
        opacity: 0
        visible: opacity > 0
        function spreadFrom(px, py) {
            fade.stop();
            originX = px;
            originY = py;
            grown = 0;
            opacity = 1;
            spread.restart();
        }
        function settle() {
            if (!mouse.pressed && !spread.running && opacity > 0)
                fade.restart();
        }
        NumberAnimation {
            id: spread
            target: splash
            property: "grown"
            to: 1
            duration: 260
            easing.type: Easing.OutCubic
            onFinished: splash.settle()
        }
        NumberAnimation {
            id: fade
            target: splash
            property: "opacity"
            to: 0
            duration: 200
            easing.type: Easing.InCubic
        }
    }

    Column {
        anchors.centerIn: parent
        width: parent.width - 8
        spacing: 6
        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            asset: root.icon
            size: 20
            color: root.contentColor
        }
        AppText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.label
            fontSize: 10
            weight: 600
            color: root.contentColor
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onPressed: event => splash.spreadFrom(event.x, event.y)
        onReleased: splash.settle()
        onCanceled: splash.settle()
        onClicked: {
            const action = root.tapAction;
            if (typeof action === "function")
                action();
        }
    }
}
