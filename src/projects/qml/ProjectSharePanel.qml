pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Workspaces
import Vesk.Projects

// Who belongs to a project. A user who may manage its members also invites people here,
// changes roles and job titles and removes members (kept as pending changes until Save), and
// copies the project's link.
Rectangle {
    id: root

    required property ProjectSharePanelState panel
    property PeopleDirectory directory: null
    property var closeAction: null
    property real maxHeight: 720

    readonly property Component editDialog: Component {
        ProjectMemberEditDialog {
        }
    }

    function run(action) {
        if (typeof action === "function")
            action();
    }
    function editMember(member) {
        AppDialogs.showUniqueDialog(root.editDialog, root, "project_member_edit", true, {
                "member": member
            }, result => {
                if (result && root.panel)
                    root.panel.edit(member.id, result.role, result.jobTitle);
            });
    }

    objectName: "projectSharePanel"
    LayoutMirroring.enabled: I18n.rightToLeft
    LayoutMirroring.childrenInherit: true
    implicitHeight: Math.min(maxHeight, column.implicitHeight + 28)
    radius: 16
    color: AppColors.card
    border.width: 1
    border.color: AppColors.border

    AppTextController {
        id: inviteText
        onTextChanged: root.panel.inviteText = text
    }
    AppTextController {
        id: jobTitleText
        onTextChanged: root.panel.jobTitleText = text
    }
    Connections {
        target: root.panel
        function onInviteCleared() {
            inviteText.clear();
            jobTitleText.clear();
        }
    }

    Column {
        id: column
        x: 14
        y: 14
        width: parent.width - 28
        spacing: 10

        Item {
            width: parent.width
            height: 36
            AppIcon {
                id: usersIcon
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                asset: "assets/icons/common/users_outline.svg"
                size: 18
                color: AppColors.text
            }
            Column {
                anchors.left: usersIcon.right
                anchors.leftMargin: 8
                anchors.right: actions.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                AppText {
                    width: parent.width
                    text: qsTrId("project_share.title")
                    fontSize: 14
                    weight: 700
                }
                AppText {
                    objectName: "memberCount"
                    width: parent.width
                    text: I18n.fill(qsTrId("project_share.members_count"), [LocaleDigits.localDigits(String(root.panel.memberCount), I18n.language)])
                    fontSize: 11
                    color: AppColors.text60
                }
            }
            Row {
                id: actions
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                readonly property bool pending: root.panel.canManage && root.panel.hasPendingChanges
                AppButton {
                    objectName: "discardButton"
                    visible: actions.pending
                    label: qsTrId("project_share.cancel")
                    variant: AppButtonLook.Outline
                    size: AppButtonLook.Xs
                    borderRadius: 99
                    pressAction: () => root.panel.discard()
                }
                AppButton {
                    objectName: "saveButton"
                    visible: actions.pending
                    label: qsTrId("project_share.save_changes")
                    variant: AppButtonLook.Success
                    size: AppButtonLook.Xs
                    borderRadius: 99
                    isLoading: root.panel.saving
                    pressAction: () => root.panel.save()
                }
                AppButton {
                    objectName: "copyLinkButton"
                    visible: root.panel.canManage && !actions.pending
                    label: root.panel.copied ? qsTrId("project_share.copied") : qsTrId("project_share.copy_link")
                    leading: root.panel.copied ? "assets/icons/common/checkmark_outline.svg" : "assets/icons/common/link_outline.svg"
                    variant: AppButtonLook.Outline
                    size: AppButtonLook.Xs
                    borderRadius: 99
                    pressAction: () => root.panel.copyLink()
                }
                AppIconButton {
                    objectName: "closeButton"
                    visible: !actions.pending
                    size: 28
                    iconSize: 14
                    pressAction: () => root.run(root.closeAction)
                }
            }
        }

        Column {
            objectName: "inviteBlock"
            width: parent.width
            visible: root.panel.canManage
            spacing: 8
            Item {
                width: parent.width
                height: picker.implicitHeight
                UserMentionPicker {
                    id: picker
                    objectName: "invitePicker"
                    anchors.left: parent.left
                    anchors.right: inviteRole.left
                    anchors.rightMargin: 6
                    controller: inviteText
                    directory: root.directory
                    workspaceId: root.panel.workspaceId
                    size: AppTextField.Md
                    hint: qsTrId("project_share.search_invite_placeholder")
                    excludedIdentifiers: root.panel.excludedInviteKeys
                    selectedAction: person => root.panel.pick(person)
                    submittedAction: () => root.panel.sendInvite()
                }
                ProjectRoleDropdown {
                    id: inviteRole
                    anchors.right: parent.right
                    anchors.verticalCenter: picker.verticalCenter
                    height: 24
                    role: root.panel.inviteRole
                    roleChangedAction: value => root.panel.inviteRole = value
                }
            }
            Item {
                width: parent.width
                height: jobTitle.implicitHeight
                AppTextField {
                    id: jobTitle
                    objectName: "inviteJobTitle"
                    anchors.left: parent.left
                    anchors.right: inviteButton.left
                    anchors.rightMargin: 6
                    hint: qsTrId("project_share.job_title_label")
                    borderColor: AppColors.border
                    controller: jobTitleText
                    onSubmitted: root.panel.sendInvite()
                }
                AppButton {
                    id: inviteButton
                    objectName: "inviteButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: jobTitle.verticalCenter
                    label: qsTrId("project_share.invite_button")
                    variant: AppButtonLook.Primary
                    size: AppButtonLook.Xs
                    borderRadius: 99
                    pressAction: root.panel.canInvite ? () => root.panel.sendInvite() : null
                }
            }
            AppText {
                width: parent.width
                text: qsTrId("project_share.current_members")
                fontSize: 12
                weight: 600
                color: AppColors.text60
            }
        }

        // Past 220 the list scrolls, with arrows at the ends that have more.
        AppFadingScrollView {
            width: parent.width
            height: Math.min(220, members.implicitHeight)
            visible: root.panel.rows.length > 0
            flickable: memberList
            backgroundColor: AppColors.card
            Flickable {
                id: memberList
                objectName: "memberList"
                anchors.fill: parent
                contentHeight: members.implicitHeight
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                Column {
                    id: members
                    width: parent.width
                    spacing: 2
                    Repeater {
                        model: root.panel.rows
                        delegate: ProjectShareMemberRow {
                            required property var modelData
                            width: members.width
                            member: modelData
                            editAction: () => root.editMember(modelData)
                            removeAction: () => root.panel.remove(modelData.id)
                        }
                    }
                }
            }
        }
        AppEmptyState {
            width: parent.width
            visible: root.panel.rows.length === 0
            compact: true
            maxContentWidth: 320
            icon: "assets/icons/common/users_bold.svg"
            title: qsTrId("project_share.no_members_found")
            description: qsTrId("project_share.no_members_desc")
        }
    }
}
