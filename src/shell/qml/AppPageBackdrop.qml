import QtQuick
import Vesk.UiKit

// The full-window backdrop of the sign-in page and other full-window pages. Until the
// ambient video exists, its still stand-in is a gradient dark enough at the top for the
// title bar's white controls; the
// child lies over it.
Rectangle {
    id: root

    default property alias content: holder.data

    color: AppColors.surface
    clip: true

    Rectangle {
        objectName: "backdropStill"
        anchors.fill: parent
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

    Item {
        id: holder
        anchors.fill: parent
    }
}
