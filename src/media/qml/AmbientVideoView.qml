import QtQuick
import QtMultimedia
import Vesk.Media

// The ambient video's view inside a backdrop: made (with Qt Multimedia and its backend) only once
// the process's player exists, and fed its frames from then on.
VideoOutput {
    id: video

    fillMode: VideoOutput.PreserveAspectCrop

    Component.onCompleted: AmbientVideo.addOutput(video)
    Component.onDestruction: AmbientVideo.removeOutput(video)
}
