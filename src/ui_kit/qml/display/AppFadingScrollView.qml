import QtQuick
import Vesk.UiKit

// A scroll area whose content blurs under its edges while there is more to see there, with an
// arrow zone at each end that scrolls a step when tapped. The flags follow the list's position
// (ScrollEdges decides, 2 px of slack), so nothing shows for a list shorter than its view.
// With a borderRadius the whole view is rounded over `cornerColor`, the colour behind it.
//     AppFadingScrollView { flickable: list; backgroundColor: AppColors.card
//         ListView { id: list; anchors.fill: parent } }
Item {
    id: root

    default property alias content: blur.content
    property Flickable flickable: null
    // The panel's colour, behind the arrows' fades.
    property color backgroundColor: AppColors.background
    property real arrowZoneHeight: 24
    property real arrowSize: 12
    property real blurSize: 20
    // The height of a header laid over the top of the content, 0 for none.
    property real topInset: 0
    // Drawn across the top, over everything.
    property Component overlay: null
    // Rounds the whole view, blur and arrow fades included, to this corner radius; 0 for none.
    property real borderRadius: 0
    // What lies behind the view, painted over it outside the rounded corners.
    property color cornerColor: AppColors.background
    // The arrow zones fade only after the view has settled: a view appears with its edges as
    // they are, not fading in.
    property bool settled: false

    readonly property scrollEdgeFlags flags: flickable ? ScrollEdges.flags(scroller.vertical ? flickable.contentY : flickable.contentX, scroller.minimumOffset, scroller.maximumOffset) : ScrollEdges.flags(0, 0, 0)
    readonly property bool canScrollUp: flags.canScrollUp
    readonly property bool canScrollDown: flags.canScrollDown

    function transparent(c, alpha) {
        return Qt.rgba(c.r, c.g, c.b, alpha);
    }

    function animateScrollBy(delta) {
        scroller.animateScrollBy(delta);
    }

    clip: true

    // One turn of the event loop after creation, when the list has its first position.
    Timer {
        interval: 0
        running: true
        onTriggered: root.settled = true
    }

    AnimatedScroll {
        id: scroller
        flickable: root.flickable
    }

    EdgeBlur {
        id: blur
        objectName: "fadingBlur"
        anchors.fill: parent
        edges: EdgeBlurLayout.fadingScrollEdgesOf(root.canScrollUp, root.canScrollDown, root.topInset, root.blurSize)
    }

    component ArrowZone: Rectangle {
        id: zone
        property bool active
        property int step
        property string asset
        property bool arrowAtBottom
        property real arrowMargin
        property real arrowSize
        // Fades only once the view has settled.
        property bool fades: false
        signal stepRequested(int step)
        objectName: step < 0 ? "scrollUpZone" : "scrollDownZone"
        anchors.left: parent.left
        anchors.right: parent.right
        opacity: active ? 1 : 0
        Behavior on opacity  {
            enabled: zone.fades
            NumberAnimation {
                duration: 150
            }
        }
        AppIcon {
            id: arrow
            asset: zone.asset
            size: zone.arrowSize
            color: AppColors.text60
            anchors.horizontalCenter: parent.horizontalCenter
            y: zone.arrowAtBottom ? zone.height - height - zone.arrowMargin : zone.arrowMargin
        }
        MouseArea {
            anchors.fill: parent
            enabled: zone.active
            cursorShape: Qt.PointingHandCursor
            onClicked: zone.stepRequested(zone.step)
        }
    }

    ArrowZone {
        id: upZone
        fades: root.settled
        anchors.top: parent.top
        height: root.topInset > 0 ? root.arrowZoneHeight + root.topInset : root.arrowZoneHeight
        active: root.canScrollUp
        step: -60
        arrowSize: root.arrowSize
        onStepRequested: step => root.animateScrollBy(step)
        asset: "assets/icons/common/arrow_up_2_outline.svg"
        arrowAtBottom: root.topInset > 0
        arrowMargin: root.topInset > 0 ? 2 : 4
        // Under a header the zone stays solid over it and fades below.
        gradient: Gradient {
            GradientStop {
                position: 0
                color: root.backgroundColor
            }
            GradientStop {
                position: root.topInset > 0 ? 0.65 : 0.5
                color: root.topInset > 0 ? root.backgroundColor : root.transparent(root.backgroundColor, 0.5)
            }
            GradientStop {
                position: 1
                color: root.transparent(root.backgroundColor, 0)
            }
        }
    }

    ArrowZone {
        id: downZone
        fades: root.settled
        anchors.bottom: parent.bottom
        height: root.arrowZoneHeight + 4
        active: root.canScrollDown
        step: 60
        arrowSize: root.arrowSize
        onStepRequested: step => root.animateScrollBy(step)
        asset: "assets/icons/common/arrow_down_2_outline.svg"
        arrowAtBottom: true
        arrowMargin: 4
        gradient: Gradient {
            GradientStop {
                position: 0
                color: root.transparent(root.backgroundColor, 0)
            }
            GradientStop {
                position: 0.45
                color: root.transparent(root.backgroundColor, 0.6)
            }
            GradientStop {
                position: 1
                color: root.backgroundColor
            }
        }
    }

    Loader {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        sourceComponent: root.overlay
    }

    // Clipping to a rounded shape needs a shader or a jagged path: the corners are painted
    // over in the colour behind the view instead, like the kit's round pictures.
    AppRoundMask {
        objectName: "cornerMask"
        anchors.fill: parent
        visible: root.borderRadius > 0
        circle: false
        radius: root.borderRadius
        color: root.cornerColor
    }
}
