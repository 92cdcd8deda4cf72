import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// The project selector's panel: the open project with its members and the user's role, a search
// field, and the workspace's other projects, pinned ones first, each with its pin toggle.
Rectangle {
    id: root

    required property ModuleHeaderModel header
    property var selectAction: null

    readonly property var rows: header.switcherRows

    objectName: "projectSwitcherPanel"
    implicitWidth: 240
    implicitHeight: column.implicitHeight + 24
    radius: 16
    color: AppColors.card
    border.width: 1
    border.color: AppColors.textTone(12)

    Column {
        id: column
        anchors.fill: parent
        anchors.margins: 12
        spacing: 12

        Row {
            width: parent.width
            spacing: 8
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                asset: root.header.projectIcon
                size: 18
                color: root.header.projectColor.valid ? root.header.projectColor : AppColors.text
            }
            Column {
                width: parent.width - 26
                AppText {
                    width: parent.width
                    text: root.header.projectName
                    fontSize: 14
                    weight: 700
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Row {
                    spacing: 6
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: I18n.fill(qsTrId("workspace.members_count"), [LocaleDigits.localDigits(String(root.header.memberCount), I18n.language)])
                        fontSize: 12
                        color: AppColors.text60
                    }
                    AppBadge {
                        anchors.verticalCenter: parent.verticalCenter
                        label: root.header.roleLabel !== "" ? root.header.roleLabel : undefined
                        variant: ColorRole.Info
                        badgeStyle: AppBadgeLook.Soft
                        size: AppBadgeLook.Xs
                    }
                }
            }
        }
        AppDivider {
            width: parent.width
        }
        AppSearchField {
            objectName: "projectSearchField"
            width: parent.width
            height: 32
            placeholder: qsTrId("shell.search_projects")
            changeAction: function (text) {
                root.header.switcherQuery = text;
            }
        }
        AppEmptyState {
            visible: root.rows.length === 0
            width: parent.width
            compact: true
            maxContentWidth: 340
            title: qsTrId("shell.no_projects_found")
            description: qsTrId("shell.no_projects_desc")
            icon: "assets/icons/common/folder_file_bold.svg"
        }
        Flickable {
            visible: root.rows.length > 0
            width: parent.width
            height: Math.min(360, list.height)
            contentHeight: list.height
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: list
                width: parent.width
                spacing: 4

                // The rows' components go to the kit's loaders, which refuse components bound to
                // this file; the rows reach the panel by id.
                // qmllint disable unqualified
                Repeater {
                    model: root.rows
                    delegate: AppDropdownItem {
                        id: rowItem
                        required property var modelData
                        objectName: "projectRow_" + modelData.id
                        width: list.width
                        label: modelData.name
                        leading: Component {
                            AppIcon {
                                asset: rowItem.modelData.icon
                                size: 14
                                color: rowItem.modelData.color !== undefined ? rowItem.modelData.color : AppColors.text
                            }
                        }
                        trailing: Component {
                            Item {
                                width: 16
                                height: 16
                                AppIcon {
                                    anchors.centerIn: parent
                                    asset: rowItem.modelData.pinned ? "assets/icons/common/pin-bold.svg" : "assets/icons/common/pin-outline.svg"
                                    size: rowItem.modelData.pinned ? 12 : 14
                                    color: rowItem.modelData.pinned ? AppColors.warning : AppColors.text40
                                }
                                MouseArea {
                                    anchors.fill: parent
                                    cursorShape: Qt.PointingHandCursor
                                    onClicked: root.header.togglePin(rowItem.modelData.id)
                                }
                            }
                        }
                        tapAction: function () {
                            const action = root.selectAction;
                            if (typeof action === "function")
                                action(rowItem.modelData.id);
                        }
                    }
                }
                // qmllint enable unqualified
            }
        }
    }
}
