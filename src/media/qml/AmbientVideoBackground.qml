import QtQuick
import QtMultimedia
import Vesk.UiKit
import Vesk.Media

// The moving backdrop of the full-window pages (sign-in, maintenance, forced update): the
// process's one ambient video, with a still of its first frame until the video has drawn
// one (the player is made when the clip first moves, at the user's first input). Where no video can play (no media backend), the backdrop's gradient stays; the page's
// content lies on top.
Rectangle {
    id: root

    default property alias content: holder.data

    objectName: "ambientVideoBackground"
    color: AppColors.surface
    clip: true

    Component.onCompleted: AmbientVideo.acquire(video)
    Component.onDestruction: AmbientVideo.release(video)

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

    VideoOutput {
        id: video
        objectName: "ambientVideo"
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectCrop
        visible: AmbientVideo.showsVideo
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
