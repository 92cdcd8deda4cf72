import QtQuick
import Vesk.UiKit
import Vesk.Media

// The moving backdrop of the full-window pages (sign-in, maintenance, forced update): the
// process's one ambient video, with a still of its first frame until the video has drawn
// one (the player is made when the clip first moves, at the user's first input). It hands
// itself to the player so that the clip moves only while its window is on screen. Where no
// video can play (no media backend), the backdrop's gradient stays; the page's content lies on
// top.
Rectangle {
    id: root

    default property alias content: holder.data

    objectName: "ambientVideoBackground"
    color: AppColors.surface
    clip: true

    Component.onCompleted: AmbientVideo.acquire(null, root)
    Component.onDestruction: AmbientVideo.release(null, root)

    Rectangle {
        objectName: "backdropStill"
        anchors.fill: parent
        visible: AmbientVideo.showsGradient
        gradient: Gradient {
            orientation: Gradient.Vertical
            GradientStop {
                position: 0.0
                color: AppColors.backdropTop
            }
            GradientStop {
                position: 0.5
                color: AppColors.backdropMiddle
            }
            GradientStop {
                position: 1.0
                color: AppColors.backdropBottom
            }
        }
    }

    // The video's place: its view is loaded once the player is made on its thread, from the
    // first input on; until then the still above covers it.
    Loader {
        objectName: "ambientVideo"
        anchors.fill: parent
        visible: AmbientVideo.showsVideo
        active: AmbientVideo.videoReady
        source: "AmbientVideoView.qml"
    }

    Image {
        objectName: "ambientFirstFrame"
        anchors.fill: parent
        source: "qrc:/vesk/media/ambient_gradient_first_frame.png"
        fillMode: Image.PreserveAspectCrop
        smooth: true
        visible: AmbientVideo.showsFirstFrameStill
    }

    Item {
        id: holder
        anchors.fill: parent
    }
}
