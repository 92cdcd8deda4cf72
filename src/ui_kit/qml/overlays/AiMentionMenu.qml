import QtQuick
import Vesk.Core
import Vesk.UiKit

// The project mention menu of a prompt input: the single "project" action, or the searchable
// list of the workspace's projects (maps with "id", "title", "icon" and "color") with the
// arrow keys, Enter and Tab choosing and Escape closing. It changes no text: it reports
// `projectAction`, `projectSelected` and `closeRequested`, and the input acts on them.
Item {
    id: root

    property alias mode: menuState.mode
    property alias projects: menuState.projects
    property alias query: menuState.query
    property bool opensUpward: false
    readonly property alias menuState: menuState

    signal projectAction
    signal projectSelected(var project)
    signal closeRequested

    implicitWidth: menuState.mode === AiMentionMenuState.ProjectPicker ? 240 : 200
    implicitHeight: panel.height
    width: implicitWidth
    height: implicitHeight
    opacity: 0
    scale: 0.95
    transformOrigin: root.opensUpward ? (root.LayoutMirroring.enabled ? Item.BottomRight : Item.BottomLeft) : (root.LayoutMirroring.enabled ? Item.TopRight : Item.TopLeft)

    AiMentionMenuState {
        id: menuState
        onProjectActionRequested: root.projectAction()
        onProjectSelected: project => root.projectSelected(project)
        onCloseRequested: root.closeRequested()
        onSearchFocusRequested: focusSearch.restart()
    }

    // After the frame, when the list shows with no query of its own.
    Timer {
        id: focusSearch
        interval: 0
        onTriggered: {
            if (root.visible && menuState.mode === AiMentionMenuState.ProjectPicker)
                searchFocus.requestFocus();
        }
    }
    Component.onCompleted: {
        if (menuState.mode === AiMentionMenuState.ProjectPicker && menuState.query.length === 0)
            focusSearch.restart();
    }

    ParallelAnimation {
        running: true
        NumberAnimation {
            target: root
            property: "scale"
            to: 1
            duration: 180
            easing.type: Easing.BezierSpline
            easing.bezierCurve: AppMotion.easeOutCubic
        }
        NumberAnimation {
            target: root
            property: "opacity"
            to: 1
            duration: 180
            easing.type: Easing.BezierSpline
            easing.bezierCurve: AppMotion.easeOut
        }
    }

    AppFocusNode {
        id: searchFocus
    }

    AppShadow {
        readonly property var shadow: AppColors.cardShadow()
        anchors.fill: panel
        radius: 16
        blur: shadow.blurRadius
        offsetX: shadow.offsetX
        offsetY: shadow.offsetY
        color: shadow.color
    }
    Rectangle {
        id: panel
        width: root.width
        height: content.implicitHeight + 16
        radius: 16
        color: AppColors.card
        border.width: 1
        border.color: AppColors.border
        // Every key that reaches the menu, from its search field or its rows.
        Keys.onPressed: event => event.accepted = menuState.handleKey(event.key)

        Column {
            id: content
            x: 8
            y: 8
            width: parent.width - 16
            spacing: 12

            AppDropdownItem {
                objectName: "mentionProjectAction"
                visible: menuState.mode === AiMentionMenuState.Actions
                width: parent.width
                label: qsTrId("ai.attachments.project")
                highlighted: true
                leading: Component {
                    AppIcon {
                        asset: "assets/icons/common/folder_file_outline.svg"
                        size: 14
                        color: AppColors.text
                    }
                }
                trailing: Component {
                    AppIcon {
                        asset: I18n.rightToLeft ? "assets/icons/common/arrow_left_2_outline.svg" : "assets/icons/common/arrow_right_2_outline.svg"
                        size: 10
                        color: AppColors.text60
                    }
                }
                tapAction: () => root.projectAction()
            }

            AppSearchField {
                objectName: "mentionSearchField"
                visible: menuState.mode === AiMentionMenuState.ProjectPicker
                width: parent.width
                height: 32
                placeholder: qsTrId("shell.search_projects")
                focusNode: searchFocus
                // Enter in the field reaches the panel's keys, which choose.
                changeAction: text => menuState.searchText = text
            }

            Item {
                visible: menuState.mode === AiMentionMenuState.ProjectPicker
                width: parent.width
                height: menuState.filteredProjects.length === 0 ? 12 + 32 : Math.min(180, list.contentHeight)

                AppText {
                    objectName: "mentionNoProjects"
                    visible: menuState.filteredProjects.length === 0
                    anchors.centerIn: parent
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTrId("shell.no_projects_found")
                    fontSize: 12
                    lineHeightPx: 16
                    color: AppColors.text60
                }
                // The rows reach the menu's state by id: Qt 6.4's Loader refuses components bound
                // to their file, the form that would let qmllint see them.
                // qmllint disable unqualified
                ListView {
                    id: list
                    objectName: "mentionProjectList"
                    anchors.fill: parent
                    visible: menuState.filteredProjects.length > 0
                    clip: true
                    spacing: 4
                    model: menuState.filteredProjects
                    currentIndex: menuState.highlightIndex
                    boundsBehavior: Flickable.StopAtBounds
                    delegate: AppDropdownItem {
                        id: row
                        required property var modelData
                        required property int index
                        readonly property tagColorSet colorSet: ColorSets.tagColors(modelData.color)
                        objectName: "mentionProject_" + index
                        width: ListView.view.width
                        label: modelData.title
                        highlighted: index === menuState.highlightIndex
                        leading: Component {
                            AppIcon {
                                asset: AppIcons.projectIconAsset(row.modelData.icon || "", ColorSets.isDefaultColor(row.modelData.color))
                                size: 14
                                color: row.modelData.color ? row.colorSet.foreground : AppColors.text
                            }
                        }
                        tapAction: () => menuState.choose(row.index)
                    }
                }
            }
        }
    }
}
