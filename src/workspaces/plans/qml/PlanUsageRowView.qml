import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Workspaces

// One usage figure of the current plan: label, optional percent badge, "used / limit" and a
// thin bar that turns to the warning tone when nearly full.
Column {
    id: root

    required property planUsageRow row

    spacing: 6

    Item {
        width: parent.width
        height: Math.max(label.implicitHeight, percent.implicitHeight)
        AppText {
            id: label
            anchors.left: parent.left
            anchors.right: percent.left
            anchors.rightMargin: 6
            text: root.row.label
            fontSize: 12
            color: AppColors.text80
            wrapMode: Text.Wrap
            maximumLineCount: 2
        }
        AppBadge {
            id: percent
            anchors.right: parent.right
            label: root.row.badgeText !== "" ? root.row.badgeText : undefined
            variant: root.row.warning ? ColorRole.Warning : ColorRole.Neutral
            size: AppBadgeLook.Xs
        }
    }
    AppText {
        objectName: "usageValue"
        width: parent.width
        text: root.row.valueText
        fontSize: 13
        weight: 700
    }
    Rectangle {
        width: parent.width
        height: 6
        radius: 3
        color: AppColors.text8
        Rectangle {
            objectName: "usageBar"
            anchors.left: parent.left
            width: parent.width * root.row.fraction
            height: parent.height
            radius: 3
            color: root.row.warning ? AppColors.warning : AppColors.primary
        }
    }
}
