import QtQuick
import Vesk.UiKit

// One staged attachment in the composer: a removable info chip with the name (long names
// shortened), a small thumbnail of a picture or the icon of its kind. Removing asks the owner;
// the chip goes when the owner passes the shorter list.
AppChip {
    id: root

    required property var modelData
    property color accentColor: AppColors.info

    signal remove(string id)

    objectName: modelData.key
    variant: ColorRole.Info
    label: modelData.label
    fixedHeight: 28
    removeAction: () => root.remove(root.modelData.attachmentId)
    // The leading view reaches the chip by id: Qt 6.4's Loader refuses components bound to
    // their file, the form that would let qmllint see it.
    // qmllint disable unqualified
    leading: Component {
        Item {
            width: 16
            height: 16
            Image {
                id: thumbnail
                anchors.fill: parent
                visible: thumbnail.status === Image.Ready
                source: root.modelData.thumbnail
                sourceSize.width: 32
                sourceSize.height: 32
                fillMode: Image.PreserveAspectCrop
                smooth: true
                asynchronous: true
            }
            AppRoundMask {
                anchors.fill: parent
                visible: thumbnail.visible
                circle: false
                radius: 4
                color: AppColors.info12
            }
            AppIcon {
                anchors.centerIn: parent
                visible: !thumbnail.visible
                asset: root.modelData.thumbnail.length > 0 ? "assets/icons/common/image_2_outline.svg" : root.modelData.icon
                size: 12
                color: root.accentColor
            }
        }
    }
}
