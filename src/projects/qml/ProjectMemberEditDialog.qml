import QtQuick
import QtQuick.Controls.Basic
import Vesk.Core
import Vesk.UiKit
import Vesk.Projects

// Changes one member's role and job title. With changes it closes only by Cancel (which puts
// the member's values back and stays) or Save, which closes with {role, jobTitle}.
AppDialog {
    id: root

    // A rows entry of the share panel.
    required property var member

    objectName: "projectMemberEditDialog"
    width: 380
    closePolicy: form.hasChanges ? Popup.NoAutoClose : Popup.CloseOnEscape | Popup.CloseOnPressOutside

    function save() {
        root.finish({
                "role": form.role,
                "jobTitle": form.jobTitle.trim()
            });
    }

    ProjectMemberEditForm {
        id: form
        initialRole: root.member.role
        initialJobTitle: root.member.jobTitle
    }

    Column {
        width: parent.width
        LayoutMirroring.enabled: I18n.rightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: 14

        Item {
            width: parent.width
            height: 36
            AppIcon {
                id: pencil
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                asset: "assets/icons/common/pencil_outline.svg"
                size: 16
                color: AppColors.text
            }
            Column {
                anchors.left: pencil.right
                anchors.leftMargin: 8
                anchors.right: buttons.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                AppText {
                    width: parent.width
                    text: qsTrId("project_share.edit_member_title")
                    fontSize: 14
                    weight: 700
                }
                AppText {
                    width: parent.width
                    text: qsTrId("project_share.edit_member_subtitle")
                    fontSize: 11
                    color: AppColors.text60
                }
            }
            Row {
                id: buttons
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                visible: form.hasChanges
                AppButton {
                    objectName: "resetButton"
                    label: qsTrId("project_share.cancel")
                    variant: AppButtonLook.Outline
                    size: AppButtonLook.Xs
                    borderRadius: 99
                    pressAction: () => form.reset()
                }
                AppButton {
                    objectName: "saveButton"
                    label: qsTrId("project_share.save")
                    variant: AppButtonLook.Success
                    size: AppButtonLook.Xs
                    borderRadius: 99
                    pressAction: () => root.save()
                }
            }
        }
        Row {
            width: parent.width
            spacing: 10
            UserAvatarView {
                size: 32
                name: root.member.name
                imageUrl: root.member.avatar
            }
            Column {
                width: parent.width - 42
                anchors.verticalCenter: parent.verticalCenter
                AppText {
                    width: parent.width
                    text: root.member.name
                    fontSize: 13
                    weight: 600
                }
                AppText {
                    width: parent.width
                    visible: root.member.email !== ""
                    text: root.member.email
                    fontSize: 11
                    color: AppColors.text60
                }
            }
        }
        Item {
            width: parent.width
            height: 28
            AppText {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: qsTrId("project_share.role_label")
                fontSize: 12
                weight: 600
            }
            ProjectRoleDropdown {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                height: 28
                role: form.role
                roleChangedAction: value => form.role = value
            }
        }
        AppTextField {
            objectName: "jobTitleField"
            width: parent.width
            label: qsTrId("project_share.job_title")
            labelTrailing: Component {
                AppBadge {
                    objectName: "jobTitleOptional"
                    label: qsTrId("project_share.optional")
                    variant: ColorRole.Neutral
                    badgeStyle: AppBadgeLook.Soft
                    size: AppBadgeLook.Xs
                }
            }
            hint: qsTrId("project_share.job_title_hint")
            initialValue: form.jobTitle
            onEdited: text => form.jobTitle = text
            onSubmitted: {
                if (form.hasChanges)
                    root.save();
            }
        }
    }
}
