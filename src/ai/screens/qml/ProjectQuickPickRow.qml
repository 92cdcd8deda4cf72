pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Ai

// The first projects of the workspace as chips under the AI start page's prompt, followed by a
// chip for all projects. A chip opens its project; nothing is drawn without projects.
Flickable {
    id: root

    // Maps with "id", "title", "icon" and "color".
    property var projects: []
    property int maxCount: 7
    property var projectAction: null
    property var viewAllAction: null

    // A Flickable's content is not mirrored with the layout: in right-to-left text the row
    // stands against the right edge, and a row wider than the page starts scrolled to it.
    readonly property bool mirrored: LayoutMirroring.enabled

    objectName: "projectQuickPicks"
    height: projects.length > 0 ? row.height : 0
    contentWidth: row.x + row.width
    contentHeight: row.height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    interactive: contentWidth > width

    component Chip: Item {
        id: chip
        property string title: ""
        property string icon: ""
        property color tint: AppColors.text
        property var action: null
        property bool hovered: false
        width: 82
        height: 2 + 40 + 6 + 38 + 2
        Rectangle {
            id: tile
            anchors.horizontalCenter: parent.horizontalCenter
            y: 2
            width: 40
            height: 40
            radius: 10
            color: AppColors.card
            border.width: 1
            border.color: chip.hovered ? Qt.alpha(chip.tint, 0.36) : Qt.alpha(chip.tint, 0.24)
            Behavior on border.color  {
                ColorAnimation {
                    duration: 140
                }
            }
            AppIcon {
                anchors.centerIn: parent
                asset: chip.icon
                size: 18
                color: chip.tint
            }
        }
        AppText {
            x: 4
            y: tile.y + tile.height + 6
            width: parent.width - 8
            height: 38
            text: chip.title
            fontSize: 12
            weight: 600
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignTop
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 2
            color: chip.hovered ? AppColors.text : AppColors.text80
        }
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onEntered: chip.hovered = true
            onExited: chip.hovered = false
            onClicked: {
                const action = chip.action;
                if (typeof action === "function")
                    action();
            }
        }
    }

    function scrollToStart() {
        contentX = mirrored ? Math.max(0, contentWidth - width) : 0;
    }
    onContentWidthChanged: scrollToStart()
    onMirroredChanged: scrollToStart()

    Row {
        id: row
        x: root.mirrored ? Math.max(0, root.width - width) : 0
        spacing: 6
        visible: root.projects.length > 0
        Repeater {
            model: root.projects.slice(0, root.maxCount)
            delegate: Chip {
                required property var modelData
                objectName: "projectChip"
                title: modelData.title || modelData.name || ""
                readonly property string color: AiPageRules.projectColorOr(modelData.color ? String(modelData.color) : "")
                readonly property string role: AiPageRules.projectTintRole(color)
                icon: AiPageRules.historyIcon(modelData.icon || "", color)
                tint: role !== "" ? AppColors[role] : color
                action: () => {
                    if (root.projectAction)
                        root.projectAction(modelData);
                }
            }
        }
        Chip {
            objectName: "viewAllProjectsChip"
            title: qsTrId("ai.view_all_projects")
            icon: "assets/icons/common/widget_4_outline.svg"
            tint: AppColors.text60
            action: root.viewAllAction
        }
    }
}
