import QtQuick
import Vesk.UiKit

// The placeholder of an empty or offline list or page: an icon in a circle, a title, a
// description and optionally one action.
Item {
    id: root

    property string title: ""
    property string description: ""
    property string icon: ""
    property var iconColor: undefined
    property var iconSize: undefined
    property var circleSize: undefined
    property string actionLabel: ""
    property var actionHandler: null
    property string actionIcon: ""
    property int actionVariant: AppButtonLook.Primary
    property bool compact: false
    property bool offline: false
    required property real maxContentWidth

    readonly property bool hasHandler: typeof actionHandler === "function"
    readonly property string shownTitle: title !== "" ? title : offline ? qsTrId("common.offline_title") : ""
    readonly property string shownDescription: description !== "" ? description : offline ? qsTrId("common.offline_desc") : qsTrId("common.empty_desc")
    readonly property string shownActionLabel: actionLabel !== "" ? actionLabel : offline && hasHandler ? qsTrId("common.retry") : ""
    readonly property string shownActionIcon: actionIcon !== "" ? actionIcon : offline && hasHandler ? "assets/icons/common/refresh_right_outline.svg" : ""
    readonly property real horizontalPadding: compact ? 16 : 24
    readonly property real verticalPadding: compact ? 24 : 48

    // From what the content would take unwrapped: the column's own width follows the item's.
    implicitWidth: Math.min(maxContentWidth, Math.max(circle.width, shownTitle !== "" ? titleText.implicitWidth : 0, shownDescription !== "" ? descriptionText.implicitWidth : 0, shownActionLabel !== "" && hasHandler ? action.width : 0)) + 2 * horizontalPadding
    implicitHeight: column.implicitHeight + 2 * verticalPadding

    Column {
        id: column
        anchors.centerIn: parent
        width: Math.min(root.maxContentWidth, Math.max(0, root.width - 2 * root.horizontalPadding))
        spacing: root.compact ? 12 : 16

        Rectangle {
            id: circle
            readonly property real diameter: root.circleSize !== undefined ? root.circleSize : root.compact ? 52 : 72
            anchors.horizontalCenter: parent.horizontalCenter
            width: diameter
            height: diameter
            radius: diameter / 2
            color: AppColors.card
            border.width: 1
            border.color: AppColors.border

            AppIcon {
                anchors.centerIn: parent
                asset: root.icon !== "" ? root.icon : root.offline ? "assets/icons/modules/cloud_bold.svg" : "assets/icons/common/folder_file_bold.svg"
                size: root.iconSize !== undefined ? root.iconSize : root.compact ? 24 : 32
                color: root.iconColor !== undefined ? root.iconColor : root.offline ? AppColors.warning : AppColors.text60
            }
        }

        Column {
            width: parent.width
            spacing: 6

            AppText {
                id: titleText
                width: parent.width
                visible: root.shownTitle !== ""
                text: root.shownTitle
                fontSize: root.compact ? 14 : 16
                weight: 700
                horizontalAlignment: Text.AlignHCenter
            }
            AppText {
                id: descriptionText
                width: parent.width
                visible: root.shownDescription !== ""
                text: root.shownDescription
                fontSize: root.compact ? 12 : 14
                color: AppColors.text80
                maximumLineCount: 2
                horizontalAlignment: Text.AlignHCenter
            }
        }

        AppButton {
            id: action
            objectName: "emptyStateAction"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.shownActionLabel !== "" && root.hasHandler
            label: root.shownActionLabel
            leading: root.shownActionIcon
            pressAction: root.actionHandler
            variant: root.actionVariant
            size: root.compact ? AppButtonLook.Sm : AppButtonLook.Md
            borderRadius: 999
            width: Math.min(implicitWidth, 260)
        }
    }
}
