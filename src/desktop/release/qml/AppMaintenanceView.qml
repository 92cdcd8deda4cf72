import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Media
import Vesk.Desktop

// The full-window page shown while the service is under maintenance: the message and a
// button that asks again, over the ambient background.
Rectangle {
    id: root

    property AppReleaseViewModel viewModel: null

    objectName: "maintenanceView"
    color: AppColors.surface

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
                height: column.implicitHeight + 48
                x: (scroller.width - width) / 2
                y: Math.max(20, (scroller.height - height) / 2)
                radius: 20
                color: AppColors.card
                border.width: 1
                border.color: AppColors.cardBorder

                Column {
                    id: column
                    x: 24
                    y: 24
                    width: card.width - 48
                    spacing: 12

                    Row {
                        width: parent.width
                        spacing: 12
                        Rectangle {
                            width: 40
                            height: 40
                            radius: 12
                            color: AppColors.warning12
                            AppIcon {
                                anchors.centerIn: parent
                                size: 20
                                asset: "assets/icons/common/setting_bold.svg"
                                color: AppColors.warning
                            }
                        }
                        Column {
                            width: parent.width - 52
                            spacing: 2
                            AppText {
                                width: parent.width
                                text: qsTrId("app_update.maintenance_title")
                                fontSize: 16
                                weight: 700
                            }
                            AppText {
                                width: parent.width
                                text: qsTrId("app_update.maintenance_subtitle")
                                fontSize: 13
                                color: AppColors.text60
                                wrapMode: Text.WordWrap
                            }
                        }
                    }

                    AppText {
                        objectName: "maintenanceMessage"
                        width: parent.width
                        text: root.viewModel ? root.viewModel.maintenanceMessage : ""
                        fontSize: 14
                        color: AppColors.text80
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        maximumLineCount: 2
                    }

                    AppButton {
                        objectName: "retryButton"
                        width: parent.width
                        label: qsTrId("app_update.retry")
                        variant: AppButtonLook.Neutral
                        isLoading: root.viewModel ? root.viewModel.isChecking : false
                        pressAction: function () {
                            if (root.viewModel)
                                root.viewModel.retry();
                        }
                    }
                }
            }
        }
    }
}
