pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// The rows of the compact bar's tools panel: the module shortcuts, the one of the location
// marked in its accent, the coming-soon ones with their badge.
Column {
    id: root

    required property MobileNavState navState
    property string location: ""
    property string selectedProjectId: ""

    // The panel opens in a pop-up, which does not inherit the window's mirroring: its rows
    // read from the language's side themselves.
    LayoutMirroring.enabled: I18n.rightToLeft
    LayoutMirroring.childrenInherit: true
    spacing: 0
    Repeater {
        model: root.navState.toolRows(root.location, root.selectedProjectId)
        delegate: Rectangle {
            id: toolRow
            required property var modelData
            readonly property color accent: SidebarItemLook.roleColor(AppColors.colors, modelData.accentRole)
            objectName: "mobileTool_" + modelData.id
            width: 218
            height: 46
            radius: 12
            color: modelData.selected ? AppColors.withTone(accent, 10) : "transparent"

            Row {
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                spacing: 10
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 28
                    height: 28
                    radius: 8
                    color: toolRow.modelData.selected ? AppColors.withTone(toolRow.accent, 15) : (AppColors.dark ? AppColors.border : AppColors.withTone(AppColors.text, 6))
                    AppIcon {
                        anchors.centerIn: parent
                        asset: toolRow.modelData.selected ? toolRow.modelData.activeIcon : toolRow.modelData.icon
                        size: 16
                        color: toolRow.modelData.selected ? toolRow.accent : AppColors.text80
                    }
                }
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 38 - (soon.visible ? soon.width + 10 : 0)
                    text: qsTrId(toolRow.modelData.labelKey)
                    fontSize: 11.5
                    weight: toolRow.modelData.selected ? 700 : 500
                    color: toolRow.modelData.selected ? toolRow.accent : AppColors.text
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                AppBadge {
                    id: soon
                    anchors.verticalCenter: parent.verticalCenter
                    visible: toolRow.modelData.comingSoon
                    label: toolRow.modelData.comingSoon ? qsTrId("sidebar.coming_soon") : undefined
                    variant: ColorRole.Neutral
                    badgeStyle: AppBadgeLook.Soft
                    size: AppBadgeLook.Xs
                }
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.navState.tapToolRow(toolRow.modelData.id, root.location, root.selectedProjectId)
            }
        }
    }
}
