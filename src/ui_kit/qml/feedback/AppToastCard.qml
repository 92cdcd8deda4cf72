import QtQuick
import Vesk.UiKit

// The toast's card: the variant's icon, the message (at most two lines), an optional action
// button and the close icon, on the role's 12 % tint laid over the card colour.
Item {
    id: root

    property string message: ""
    property int variant: ColorRole.Info
    property string actionLabel: ""
    property bool hasAction: false
    property bool rightToLeft: false
    // The widest the card may be here (the window less its margins).
    property real availableWidth: 520

    signal closeRequested
    signal actionRequested

    // The content takes the soft content of the role: the colour that reads on its tint.
    // The variant's place among the toast roles (Info, Success, Warning, Error).
    readonly property int roleIndex: variant - ColorRole.Info
    readonly property color roleColor: [AppColors.infoSoftContent, AppColors.successSoftContent, AppColors.warningSoftContent, AppColors.errorSoftContent][roleIndex]
    readonly property color tintColor: [AppColors.info12, AppColors.success12, AppColors.warning12, AppColors.error12][roleIndex]
    readonly property color borderColor: [AppColors.info40, AppColors.success40, AppColors.warning40, AppColors.error40][roleIndex]
    readonly property string iconAsset: ["assets/icons/common/info_square_outline.svg", "assets/icons/common/checkmark_outline.svg", "assets/icons/common/info_square_outline.svg", "assets/icons/common/danger_circle_outline.svg"][roleIndex]
    readonly property bool showAction: hasAction && actionLabel !== ""
    readonly property real maxWidth: Math.max(200, Math.min(520, availableWidth))
    // Everything but the message: padding, icon, close icon, the action and the gaps.
    readonly property real chromeWidth: 24 + 16 + 8 + 14 + 8 + (showAction ? action.implicitWidth + 8 : 0)

    implicitWidth: Math.max(200, Math.min(maxWidth, chromeWidth + text.implicitWidth))
    implicitHeight: Math.max(32, Math.max(text.height, showAction ? action.height : 16) + 12)

    AppShadow {
        readonly property var shadow: AppColors.cardShadow()
        anchors.fill: parent
        radius: 16
        blur: shadow.blurRadius
        offsetX: shadow.offsetX
        offsetY: shadow.offsetY
        color: shadow.color
    }

    Rectangle {
        id: card
        anchors.fill: parent
        radius: 16
        color: AppColors.composite(root.tintColor, AppColors.card)
        border.width: 0.8
        border.color: root.borderColor
    }

    Item {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        LayoutMirroring.enabled: root.rightToLeft
        LayoutMirroring.childrenInherit: true

        AppIcon {
            id: icon
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            asset: root.iconAsset
            size: 16
            color: root.roleColor
        }

        AppText {
            id: text
            objectName: "toastMessage"
            anchors.left: icon.right
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, root.maxWidth - root.chromeWidth)
            text: root.message
            fontSize: 12
            weight: 500
            color: root.roleColor
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideNone
            clip: true
            language: root.rightToLeft ? "fa" : ""
            // Start-aligned: the mirrored layout turns this to the right in a right-to-left card
            // (an explicit right would be mirrored to the left).
            horizontalAlignment: Text.AlignLeft
        }

        AppButton {
            id: action
            objectName: "toastAction"
            anchors.right: close.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            visible: root.showAction
            label: root.actionLabel
            variant: AppButtonLook.Primary
            size: AppButtonLook.Xs
            borderRadius: 8
            pressAction: function () {
                root.actionRequested();
            }
        }

        AppIcon {
            id: close
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            asset: "assets/icons/common/close_remove_outline.svg"
            size: 14
            color: AppColors.withTone(root.roleColor, 60)

            MouseArea {
                anchors.fill: parent
                anchors.margins: -4
                cursorShape: Qt.PointingHandCursor
                onClicked: root.closeRequested()
            }
        }
    }
}
