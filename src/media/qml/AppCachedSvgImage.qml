import QtQuick
import Vesk.Media
import Vesk.UiKit

// An SVG from a web address, remembered after its first download and drawn at the item's own
// size (twice that for sharp edges). The placeholder shows while it loads and the fallback
// when there is no address or the download fails; both default to the broken-picture icon
// for a failure and nothing while loading.
Item {
    id: root

    property string address: ""
    property int fillMode: Image.PreserveAspectFit
    property Component placeholder: null
    property Component fallback: brokenPicture

    readonly property CachedSvgState svgState: svg
    readonly property bool failed: svg.status === CachedSvgState.Failed || picture.status === Image.Error

    CachedSvgState {
        id: svg
        address: root.address
    }

    Image {
        id: picture
        anchors.fill: parent
        source: svg.pictureSource
        fillMode: root.fillMode
        asynchronous: true
        cache: false
        smooth: true
        sourceSize.width: Math.max(1, width * 2)
        sourceSize.height: Math.max(1, height * 2)
        visible: status === Image.Ready
    }

    Loader {
        anchors.fill: parent
        active: root.placeholder !== null && !root.failed && picture.status !== Image.Ready
        sourceComponent: root.placeholder
    }

    Loader {
        objectName: "svgFallback"
        anchors.fill: parent
        active: root.failed && root.fallback !== null
        sourceComponent: root.fallback
    }

    Component {
        id: brokenPicture
        Item {
            id: broken
            AppIcon {
                anchors.centerIn: parent
                asset: "assets/icons/common/image_close_outline.svg"
                size: Math.max(12, Math.min(28, Math.min(broken.width, broken.height) * 0.5))
                color: AppColors.text60
            }
        }
    }
}
