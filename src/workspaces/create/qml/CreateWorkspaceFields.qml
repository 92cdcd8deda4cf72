import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Workspaces

// The fields of a new workspace, shared by the create dialog and the onboarding screen: name
// (with the form's error under it), address, description, and the people to invite with
// their chips. The form decides; this file only draws it.
Column {
    id: root

    required property CreateWorkspaceForm form
    property PeopleDirectory directory: null
    property string webHost: ""
    property bool focusName: true

    spacing: 10

    AppTextField {
        id: nameField
        objectName: "nameField"
        width: parent.width
        hint: qsTrId("workspace.create_dialog.name_hint")
        initialValue: root.form.name.text
        errorText: root.form.formError
        autofocus: root.focusName
        onEdited: text => root.form.name.text = text
        onSubmitted: {
            if (root.form.canSubmit)
                root.form.submit();
        }
    }
    AppTextField {
        objectName: "slugField"
        width: parent.width
        hint: qsTrId("workspace.create_dialog.slug_hint")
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
        hint: qsTrId("workspace.create_dialog.desc_hint")
        initialValue: root.form.description.text
        minLines: 2
        maxLines: 3
        onEdited: text => root.form.description.text = text
    }

    // The section title as a divider with the title in its middle.
    Item {
        width: parent.width
        height: sectionTitle.implicitHeight + 6
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: 1
            color: AppColors.border
        }
        Rectangle {
            anchors.centerIn: sectionTitle
            width: sectionTitle.implicitWidth + 16
            height: sectionTitle.implicitHeight
            color: AppColors.card
        }
        AppText {
            id: sectionTitle
            anchors.centerIn: parent
            text: qsTrId("workspace.create_dialog.members_section_title")
            fontSize: 12
            weight: 600
            color: AppColors.text60
        }
    }

    Item {
        width: parent.width
        height: picker.implicitHeight

        UserMentionPicker {
            id: picker
            objectName: "invitePicker"
            anchors.left: parent.left
            anchors.right: inviteControls.left
            anchors.rightMargin: 8
            controller: root.form.inviteInput
            directory: root.directory
            size: AppTextField.Md
            hint: qsTrId("workspace.create_dialog.invite_hint")
            excludedIdentifiers: root.form.excludedIdentifiers
            selectedAction: person => root.form.addPicked(person)
            submittedAction: () => root.form.addTyped()
        }
        Row {
            id: inviteControls
            anchors.right: parent.right
            anchors.verticalCenter: picker.verticalCenter
            spacing: 6
            WorkspaceRoleDropdown {
                anchors.verticalCenter: parent.verticalCenter
                height: 24
                value: root.form.nextRole
                changedAction: role => root.form.nextRole = role
            }
            AppButton {
                objectName: "addButton"
                anchors.verticalCenter: parent.verticalCenter
                label: qsTrId("workspace.create_dialog.add_button")
                variant: AppButtonLook.Primary
                size: AppButtonLook.Xs
                borderRadius: 999
                pressAction: root.form.canAdd ? () => root.form.addTyped() : null
            }
        }
    }

    Flickable {
        objectName: "invitees"
        visible: root.form.invitees.length > 0
        width: parent.width
        height: Math.min(120, chips.implicitHeight)
        contentHeight: chips.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Flow {
            id: chips
            width: parent.width
            spacing: 6

            Repeater {
                model: root.form.invitees

                InviteeChip {
                    required property pendingMemberInvite modelData
                    invitee: modelData
                    removeAction: () => root.form.removeInvitee(modelData.identifier)
                }
            }
        }
    }
}
