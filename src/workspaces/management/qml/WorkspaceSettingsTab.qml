import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Workspaces

// The settings tab: the workspace's name, address and description, and the danger zone from
// which the owner deletes the workspace and anyone else leaves it. The fields write into the
// form's text controllers; the dialog's Save and Cancel act on them.
Flickable {
    id: root

    required property WorkspaceSettingsForm form
    property string webHost: ""
    property var dangerAction: null

    function run(action) {
        if (typeof action === "function")
            action();
    }

    contentHeight: column.implicitHeight + 12 + 16
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Column {
        id: column
        x: 20
        y: 12
        width: root.width - 40
        spacing: 12

        Rectangle {
            width: parent.width
            height: fields.implicitHeight + 28
            radius: 14
            color: "transparent"
            border.width: 1
            border.color: AppColors.border

            Column {
                id: fields
                x: 14
                y: 14
                width: parent.width - 28
                spacing: 12

                AppTextField {
                    objectName: "nameField"
                    width: parent.width
                    label: qsTrId("workspace.settings_tab.name_label")
                    hint: qsTrId("workspace.settings_tab.name_hint")
                    initialValue: root.form.name.text
                    onEdited: text => root.form.name.text = text
                }
                AppTextField {
                    objectName: "slugField"
                    width: parent.width
                    label: qsTrId("workspace.settings_tab.slug_label")
                    hint: qsTrId("workspace.settings_tab.slug_hint")
                    initialValue: root.form.slug.text
                    textDirection: Qt.LeftToRight
                    // An address reads left to right, its host first, in every language.
                    LayoutMirroring.enabled: false
                    LayoutMirroring.childrenInherit: true
                    onEdited: text => root.form.slug.text = text
                    prefix: Component {
                        AppText {
                            text: root.webHost + "/" // qmllint disable unqualified
                            fontSize: 12
                            color: AppColors.text60
                        }
                    }
                }
                AppTextField {
                    objectName: "descriptionField"
                    width: parent.width
                    label: qsTrId("workspace.settings_tab.desc_label")
                    hint: qsTrId("workspace.settings_tab.desc_hint")
                    initialValue: root.form.description.text
                    minLines: 3
                    maxLines: 4
                    onEdited: text => root.form.description.text = text
                }
            }
        }

        Rectangle {
            objectName: "dangerZone"
            visible: root.form.showsDangerZone
            width: parent.width
            height: danger.implicitHeight + 32
            radius: 14
            color: "transparent"
            border.width: 1
            border.color: AppColors.error40

            Column {
                id: danger
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 10

                Row {
                    width: parent.width
                    spacing: 6
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        asset: "assets/icons/common/info_square_outline.svg"
                        size: 16
                        color: AppColors.error
                    }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTrId("workspace.settings_tab.danger_zone_title")
                        fontSize: 14
                        weight: 700
                        color: AppColors.error
                    }
                }
                AppText {
                    width: parent.width
                    text: qsTrId("workspace.settings_tab.danger_zone_desc")
                    fontSize: 12
                    color: AppColors.text60
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                }
                AppDivider {
                    width: parent.width
                }
                Item {
                    width: parent.width
                    height: Math.max(dangerTexts.implicitHeight, dangerButton.implicitHeight)

                    Column {
                        id: dangerTexts
                        anchors.left: parent.left
                        anchors.right: dangerButton.left
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        AppText {
                            width: parent.width
                            text: root.form.ownerDeletes ? qsTrId("workspace.settings_tab.delete_workspace") : qsTrId("workspace.settings_tab.leave_workspace")
                            fontSize: 13
                            weight: 600
                        }
                        AppText {
                            width: parent.width
                            text: root.form.ownerDeletes ? qsTrId("workspace.settings_tab.delete_workspace_desc") : qsTrId("workspace.settings_tab.leave_workspace_desc")
                            fontSize: 12
                            color: AppColors.text60
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                        }
                    }
                    AppButton {
                        id: dangerButton
                        objectName: "dangerButton"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        label: root.form.ownerDeletes ? qsTrId("workspace.settings_tab.delete_button") : qsTrId("workspace.settings_tab.leave_button")
                        variant: AppButtonLook.Error
                        size: AppButtonLook.Sm
                        borderRadius: 999
                        pressAction: () => root.run(root.dangerAction)
                    }
                }
            }
        }
    }
}
