import QtQuick
import Vesk.Ai
import Vesk.UiKit

// The answering model's mark beside its last answer of a run: the provider's logo in a round
// 32 px pill, the model's name as its hint. It does nothing when tapped.
Rectangle {
    id: root

    property string modelId: ""
    property string modelName: ""

    implicitWidth: 32
    implicitHeight: 32
    radius: 16
    color: hover.hovered ? AppColors.text8 : AppColors.card
    border.width: 1
    border.color: AppColors.border

    AppIcon {
        objectName: "modelLogo"
        anchors.centerIn: parent
        asset: AiMessageLooks.modelLogo(root.modelId)
        size: 16
        // Only the generic logo takes the text colour; the providers' own logos keep theirs.
        color: AiMessageLooks.isModelLogoTinted(root.modelId) ? AppColors.text : "transparent"
    }
    HoverHandler {
        id: hover
    }
    AppTooltip {
        message: root.modelName
        shown: hover.hovered
    }
}
