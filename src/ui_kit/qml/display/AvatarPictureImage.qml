import QtQuick
import Vesk.UiKit

// The picture of an avatar as AvatarImages decided it, centred: shown once it has loaded,
// fading in when the decision says so (never out). While a changed address loads, the last
// picture stays.
Item {
    id: root

    property avatarPicture picture

    readonly property bool shown: current.status === Image.Ready || (current.status === Image.Loading && held.status === Image.Ready)

    function keep() {
        held.width = current.width;
        held.height = current.height;
        held.sourceSize = current.sourceSize;
        held.source = current.source;
    }

    Image {
        id: held
        anchors.centerIn: parent
        visible: current.status === Image.Loading
        asynchronous: true
        smooth: true
    }

    Image {
        id: current
        anchors.centerIn: parent
        width: root.picture.drawSize
        height: root.picture.drawSize
        sourceSize.width: root.picture.pixelSize
        sourceSize.height: root.picture.pixelSize
        source: root.picture.source
        asynchronous: true
        smooth: true
        opacity: 0
        onStatusChanged: {
            if (status !== Image.Ready) {
                fadeIn.stop();
                opacity = 0;
                return;
            }
            root.keep();
            if (root.picture.fadeInMs > 0)
                fadeIn.restart();
            else
                opacity = 1;
        }
        onSourceChanged: {
            if (status === Image.Ready)
                root.keep();
        }

        NumberAnimation {
            id: fadeIn
            target: current
            property: "opacity"
            from: 0
            to: 1
            duration: root.picture.fadeInMs
        }
    }
}
