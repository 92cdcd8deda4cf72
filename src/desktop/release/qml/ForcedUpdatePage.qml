import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Media
import Vesk.Desktop

// The page of a required update: the update panel in forced mode over the ambient
// background. It replaces every route and cannot be left.
Rectangle {
    id: root

    property AppReleaseViewModel viewModel: null
    property AppAutoUpdateService updates: null

    objectName: "forcedUpdatePage"
    color: AppColors.surface

    AppReleasePanel {
        id: releasePanel
        viewModel: root.viewModel
        updates: root.updates
        forced: true
        language: I18n.language
    }

    AmbientVideoBackground {
        anchors.fill: parent

        Flickable {
            id: scroller
            anchors.fill: parent
            contentWidth: width
            contentHeight: Math.max(height, card.height + 40)
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Rectangle {
                id: card
                width: Math.min(440, scroller.width - 40)
                height: Math.min(panelView.implicitHeight + 48, scroller.height * 0.9)
                x: (scroller.width - width) / 2
                y: Math.max(20, (scroller.height - height) / 2)
                radius: 20
                color: AppColors.card
                border.width: 1
                border.color: AppColors.cardBorder
                clip: true

                AppReleasePanelView {
                    id: panelView
                    x: 24
                    y: 24
                    width: card.width - 48
                    panel: releasePanel
                }
            }
        }
    }
}
