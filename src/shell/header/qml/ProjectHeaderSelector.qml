import QtQuick
import QtQuick.Controls.Basic
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// The open project in the page header: its icon, name and progress line, opening the project
// switcher below it.
Rectangle {
    id: root

    // Null while the page has no header yet: the selector is made before it, only hidden.
    required property ModuleHeaderModel header

    readonly property bool hasHeader: header !== null
    readonly property color projectColor: hasHeader && header.projectColor.valid ? header.projectColor : AppColors.text

    objectName: "projectHeaderSelector"
    width: content.width + 24
    height: 32
    radius: 16
    color: AppColors.card
    clip: true
    border.width: 1
    border.color: mouse.containsMouse ? AppColors.textTone(24) : AppColors.border
    Behavior on border.color  {
        ColorAnimation {
            duration: AppMotion.hover
        }
    }

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 6
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            asset: root.hasHeader ? root.header.projectIcon : ""
            size: 16
            color: root.projectColor
        }
        AppText {
            id: title
            objectName: "projectTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: root.hasHeader ? Math.min(implicitWidth, root.header.titleLimit) : implicitWidth
            text: !root.hasHeader ? "" : root.header.projectName === "projects.title" ? qsTrId("projects.title") : root.header.projectName
            fontSize: 14
            weight: 700
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        // Who the user is in the project: their job title or role.
        AppText {
            objectName: "projectChipCaption"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.hasHeader && root.header.chipCaption !== "" && !root.header.compact
            width: Math.min(implicitWidth, 96)
            text: !root.hasHeader ? "" : root.header.chipCaption === "workspace.manager" ? qsTrId("workspace.manager") : root.header.chipCaption
            fontSize: 11
            weight: 500
            color: AppColors.text60
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            asset: "assets/icons/common/arrow_down_2_outline.svg"
            size: 14
            color: AppColors.text60
        }
    }
    Rectangle {
        objectName: "projectProgressLine"
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        width: root.hasHeader ? parent.width * root.header.projectProgress : 0
        height: 2
        radius: 1
        color: root.projectColor
    }
    AppShortcutTooltip {
        shown: mouse.containsMouse && !popup.visible
        message: I18n.fill(qsTrId("shell.progress_percent"), [LocaleDigits.localDigits(String(root.hasHeader ? root.header.projectPercent : 0), I18n.language)])
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: popup.visible ? popup.close() : popup.open()
    }

    AppAnchoredMenu {
        id: popup
        rightToLeft: root.LayoutMirroring.enabled
        offset: Qt.point(0, 8)
        startScale: 0.96
        duration: 100
        // Made when first opened: most windows never open it.
        // qmllint disable unqualified
        contentItem: Loader {
            active: popup.visible
            sourceComponent: ProjectSwitcherPanel {
                header: root.header
                selectAction: function (projectId) {
                    popup.close();
                    root.header.selectProject(projectId);
                }
            }
        }
        // qmllint enable unqualified
    }
}
