pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Workspaces

// One tier of the catalogue: title (with the pro badge), description, price, features and the
// card's button. PlanTierCard says what each holds and whether the button works.
Item {
    id: root

    required property planTierCard card
    property var chooseAction: null

    function choose() {
        const action = root.chooseAction;
        if (typeof action === "function")
            action(root.card.tier);
    }

    objectName: "tier_" + card.tier
    implicitHeight: content.implicitHeight + 16 + 16 + tierButton.height + 16

    AppShadow {
        readonly property var shadow: AppColors.cardShadow()
        anchors.fill: parent
        visible: root.card.highlighted
        radius: 16
        blur: shadow.blurRadius
        offsetX: shadow.offsetX
        offsetY: shadow.offsetY
        color: shadow.color
    }
    Rectangle {
        anchors.fill: parent
        radius: 16
        color: AppColors.card
        border.width: root.card.highlighted ? 2 : 1
        border.color: root.card.highlighted ? AppColors.primary : root.card.isCurrent ? AppColors.text40 : AppColors.border
    }

    Column {
        id: content
        anchors.left: parent.left
        anchors.leftMargin: 16
        y: 16
        width: parent.width - 32
        spacing: 10

        Row {
            width: parent.width
            spacing: 6
            AppText {
                width: Math.min(implicitWidth, parent.width - (proBadge.visible ? proBadge.width + 6 : 0))
                anchors.verticalCenter: parent.verticalCenter
                text: root.card.title
                fontSize: 15
                weight: 800
            }
            AppBadge {
                id: proBadge
                anchors.verticalCenter: parent.verticalCenter
                label: root.card.badge !== "" ? root.card.badge : undefined
                variant: ColorRole.Primary
                badgeStyle: AppBadgeLook.Filled
                size: AppBadgeLook.Xs
            }
        }
        AppText {
            width: parent.width
            text: root.card.description
            fontSize: 12
            color: AppColors.text80
            wrapMode: Text.Wrap
            maximumLineCount: 2
        }
        AppText {
            objectName: "price"
            width: parent.width
            text: root.card.price
            fontSize: 14
            weight: 700
            wrapMode: Text.Wrap
        }
        AppDivider {
            width: parent.width
        }
        Repeater {
            model: root.card.features
            Row {
                id: feature
                required property string modelData
                width: content.width
                spacing: 6
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    asset: "assets/icons/common/checkmark_outline.svg"
                    size: 12
                    color: AppColors.success
                }
                AppText {
                    width: parent.width - 18
                    text: feature.modelData
                    fontSize: 12
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                }
            }
        }
    }
    AppButton {
        id: tierButton
        objectName: "tierButton"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        fixedWidth: parent.width - 32
        label: root.card.buttonLabel
        variant: root.card.highlighted && root.card.buttonEnabled ? AppButtonLook.Primary : AppButtonLook.Outline
        size: root.card.highlighted && root.card.buttonEnabled ? AppButtonLook.Md : AppButtonLook.Sm
        borderRadius: 999
        pressAction: root.card.buttonEnabled ? () => root.choose() : null
    }
}
