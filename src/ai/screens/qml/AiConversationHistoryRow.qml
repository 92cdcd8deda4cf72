import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Ai

// One earlier conversation under the start page's prompt: its title with the project badge and
// the date, and a one-line preview. A click opens it; a right click opens the menu to copy its
// link or delete it (asking first).
Rectangle {
    id: root

    // A history hit: "id", "projectId", "title", "snippet", "formattedDate", "createdAt" and,
    // when known, "projectName", "projectColor", "projectIcon".
    property var hit: ({})
    property bool showProjectBadge: true
    // Maps with "id", "title" or "name", "icon" and "color": the shell's projects.
    property var projects: []
    property string webAddress: ""
    property string language: I18n.language
    property int calendar: CalendarDates.Shamsi
    property var openAction: null
    property var deleteAction: null
    property bool isHovered: false

    readonly property var project: {
        const id = root.hit.projectId || "";
        const name = root.hit.projectName || "";
        return root.projects.find(p => id !== "" && p.id === id) || root.projects.find(p => name !== "" && (p.title || p.name) === name) || null;
    }
    readonly property string projectColor: AiPageRules.projectColorOr(project && project.color ? String(project.color) : (root.hit.projectColor || ""))
    readonly property string tintRole: AiPageRules.projectTintRole(projectColor)
    readonly property color tint: tintRole !== "" ? AppColors[tintRole] : projectColor
    readonly property string badgeLabel: project ? (project.title || project.name || "") : (root.hit.projectName || "")
    readonly property string badgeIcon: AiPageRules.historyIcon(project ? (project.icon || "") : (root.hit.projectIcon || ""), root.projectColor)
    readonly property string dateText: AiPageRules.historyDate(root.language, root.calendar, root.hit.formattedDate || "", root.hit.createdAt || "")

    function copyLink() {
        AiMessageLooks.copyText(AiMessageLooks.conversationLink(root.webAddress, root.hit.id, root.hit.projectId || ""));
        AppToasts.showTranslated("shell.link_copied", ColorRole.Success);
    }

    function confirmDelete() {
        const id = root.hit.id;
        const remove = root.deleteAction;
        AppDeleteConfirmation.show(root, {
                "subjectName": root.hit.title || "",
                "notifySuccess": false
            }, () => {
                // Told by the page once the server answered: the row goes with a success.
                if (remove)
                    remove(id);
            });
    }

    function openMenu(point) {
        if (!gate.tryOpen())
            return;
        AppContextMenus.showAppPopupMenu(root, menu, point, function (action) {
                if (action === "share")
                    root.copyLink();
                else if (action === "delete")
                    root.confirmDelete();
            });
    }

    objectName: "historyRow"
    implicitHeight: column.implicitHeight + 16
    radius: 12
    color: isHovered ? AppColors.withTone(AppColors.text, 4) : "transparent"
    Behavior on color  {
        ColorAnimation {
            duration: 120
        }
    }

    AiMessageMenuGate {
        id: gate
    }
    Component {
        id: menu
        AiHistoryItemMenu {
        }
    }

    Column {
        id: column
        x: 12
        y: 8
        width: parent.width - 24
        spacing: 4

        Item {
            width: parent.width
            height: Math.max(title.implicitHeight, trailing.implicitHeight)
            AppText {
                id: title
                objectName: "historyTitle"
                anchors.left: parent.left
                anchors.right: trailing.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: root.hit.title || ""
                fontSize: 14
                weight: 600
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Row {
                id: trailing
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                AppBadge {
                    objectName: "historyBadge"
                    visible: root.showProjectBadge && root.badgeLabel !== ""
                    label: root.badgeLabel
                    foregroundColor: root.tint
                    backgroundColor: Qt.alpha(root.tint, 0.12)
                    width: Math.min(implicitWidth, 90)
                    clip: true
                    // qmllint disable unqualified
                    leading: Component {
                        AppIcon {
                            asset: root.badgeIcon
                            size: 10
                            color: root.tint
                        }
                    }
                    // qmllint enable unqualified
                }
                AppText {
                    objectName: "historyDate"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.dateText
                    fontSize: 12
                    weight: 500
                    color: AppColors.text60
                    maximumLineCount: 1
                }
            }
        }
        AppText {
            objectName: "historySnippet"
            width: parent.width
            text: AiPageRules.previewLine(root.hit.snippet || "")
            fontSize: 14
            weight: 500
            color: AppColors.text60
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onEntered: root.isHovered = true
        onExited: root.isHovered = false
        // The menu opens where the pointer is: it takes a global position.
        onPressed: mouse => {
            if (mouse.button === Qt.RightButton)
                root.openMenu(mapToGlobal(mouse.x, mouse.y));
        }
        onClicked: mouse => {
            if (mouse.button === Qt.LeftButton && root.openAction)
                root.openAction(root.hit);
            else if (mouse.button === Qt.RightButton)
                root.openMenu(mapToGlobal(mouse.x, mouse.y));
        }
    }
}
