import QtQuick
import QtQuick.Controls.Basic
import Vesk.Core
import Vesk.UiKit

// A transfer in progress: the label with its percentage, a spinner or a bar with the byte
// counts, and an optional cancel button.
Item {
    id: root

    property string label: ""
    // Optional 0..1; undefined = unknown.
    property var progress: undefined
    property bool showBar: false
    property real receivedBytes: 0
    property real totalBytes: 0
    property var cancelAction: null
    // The kit's motion switch: off, the spinner and the running band stand still.
    property bool motionEnabled: true

    readonly property bool known: progress !== undefined && progress !== null
    readonly property real clamped: known ? Math.max(0, Math.min(1, progress)) : 0
    readonly property bool determinate: known && clamped < 1

    implicitWidth: 240
    implicitHeight: column.implicitHeight + 16

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        Item {
            width: parent.width
            height: Math.max(caption.height, cancel.visible ? 18 : 14)

            AppSpinner {
                id: spinner
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                visible: !root.showBar
                size: 14
                color: AppColors.primary
                motionEnabled: root.motionEnabled
            }
            AppText {
                id: caption
                anchors.left: spinner.visible ? spinner.right : parent.left
                anchors.leftMargin: spinner.visible ? 8 : 0
                anchors.right: cancel.visible ? cancel.left : parent.right
                anchors.rightMargin: cancel.visible ? 8 : 0
                anchors.verticalCenter: parent.verticalCenter
                text: LocaleDigits.localDigits(LoadingFormat.loadingProgressText(root.label, root.known ? root.progress : null), I18n.language)
                fontSize: 12
                color: AppColors.text80
                maximumLineCount: 2
            }
            AppIconButton {
                id: cancel
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: typeof root.cancelAction === "function"
                size: 24
                iconSize: 18
                tooltip: qsTrId("loading.cancel")
                pressAction: root.cancelAction
            }
        }

        AppText {
            width: parent.width
            visible: root.showBar && (root.receivedBytes > 0 || root.totalBytes > 0)
            text: LocaleDigits.localDigits(LoadingFormat.loadingProgressBytes(root.receivedBytes, root.totalBytes), I18n.language)
            fontSize: 10
            color: AppColors.text80
            // The counts read left to right but sit at the start edge, under the label.
            horizontalAlignment: Text.AlignLeft
        }

        ProgressBar {
            id: bar
            readonly property bool shown: OnScreen.shown
            width: parent.width
            visible: root.showBar
            from: 0
            to: 1
            value: root.clamped
            indeterminate: !root.determinate
            background: Rectangle {
                implicitHeight: 4
                radius: 2
                color: AppColors.primary12
            }
            contentItem: Item {
                implicitHeight: 4
                clip: true
                // The fill grows from the start edge (the right one in a right-to-left layout);
                // while indeterminate a short band runs towards the end edge.
                Rectangle {
                    readonly property bool mirrored: root.LayoutMirroring.enabled
                    property real travel
                    height: parent.height
                    radius: 2
                    color: AppColors.primary
                    width: bar.indeterminate ? parent.width * 0.3 : parent.width * bar.position
                    x: mirrored ? parent.width - width - travel : travel
                    NumberAnimation on travel  {
                        running: bar.indeterminate && bar.shown && root.motionEnabled
                        from: -bar.width * 0.3
                        to: bar.width
                        duration: 1200
                        loops: Animation.Infinite
                    }
                }
            }
        }
    }
}
