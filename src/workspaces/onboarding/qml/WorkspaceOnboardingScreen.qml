pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Workspaces

// The screen of a signed-in user without a workspace, in place of the whole shell: a card with
// the pending invitations or the form for a first workspace, cross-fading between the two,
// and signing out. WorkspaceOnboardingController decides; this file only draws it.
Rectangle {
    id: root

    required property WorkspaceScreens screens
    // The settings' calendar, a CalendarDates.CalendarSystem.
    property int calendar: screens.calendar

    readonly property WorkspaceOnboardingController controller: screens.newOnboarding(root)
    readonly property bool invitationsStep: controller.showsInvitationsStep

    objectName: "workspaceOnboardingScreen"
    color: AppColors.surface

    Binding {
        target: root.controller
        property: "calendar"
        value: root.calendar
    }
    Binding {
        target: root.controller
        property: "language"
        value: I18n.language
    }

    // Once the screen's first frame is up.
    Timer {
        running: true
        interval: 0
        onTriggered: root.controller.showArrivalNotice()
    }
    Component.onDestruction: root.controller.close()

    Flickable {
        anchors.fill: parent
        contentHeight: Math.max(height, card.height + 64)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Rectangle {
            id: card
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.max(32, (root.height - height) / 2)
            width: Math.min(440, root.width - 32)
            height: (root.invitationsStep ? invitations.implicitHeight : create.implicitHeight) + 48
            radius: 20
            color: AppColors.card
            border.width: 1
            border.color: AppColors.border
            Behavior on height  {
                NumberAnimation {
                    duration: 280
                    easing.type: Easing.OutCubic
                }
            }

            Column {
                id: invitations
                objectName: "invitationsStep"
                x: 24
                y: 24
                width: parent.width - 48
                spacing: 14
                opacity: root.invitationsStep ? 1 : 0
                visible: opacity > 0
                Behavior on opacity  {
                    NumberAnimation {
                        duration: 280
                        easing.type: root.invitationsStep ? Easing.OutCubic : Easing.InCubic
                    }
                }

                Row {
                    width: parent.width
                    spacing: 12
                    Rectangle {
                        width: 40
                        height: 40
                        radius: 12
                        color: AppColors.primary12
                        AppIcon {
                            anchors.centerIn: parent
                            asset: "assets/icons/common/users_bold.svg"
                            size: 18
                            color: AppColors.primary
                        }
                    }
                    Column {
                        width: parent.width - 52
                        spacing: 2
                        AppText {
                            width: parent.width
                            text: qsTrId("workspace.pending_invitations")
                            fontSize: 16
                            weight: 700
                        }
                        AppText {
                            width: parent.width
                            text: qsTrId("workspace.invitation_details_title")
                            fontSize: 12
                            color: AppColors.text60
                        }
                    }
                }

                Flickable {
                    width: parent.width
                    height: Math.min(360, cards.implicitHeight)
                    contentHeight: cards.implicitHeight
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true
                    Column {
                        id: cards
                        width: parent.width
                        spacing: 10
                        Repeater {
                            model: root.controller.invitations
                            OnboardingInvitationCard {
                                required property invitationCardItem modelData
                                width: cards.width
                                invitation: modelData
                                accepting: root.controller.acceptingInvitationId === modelData.id
                                declining: root.controller.decliningInvitationId === modelData.id
                                acceptAction: () => root.controller.accept(modelData.id)
                                declineAction: () => root.controller.decline(modelData.id)
                            }
                        }
                    }
                }

                AppDivider {
                    width: parent.width
                }
                AppButton {
                    objectName: "createStepButton"
                    width: parent.width
                    label: qsTrId("workspace.create_dialog.title")
                    leading: "assets/icons/common/widget_4_bold.svg"
                    variant: AppButtonLook.Outline
                    size: AppButtonLook.Md
                    pressAction: () => root.controller.showCreateStep = true
                }
                AppButton {
                    objectName: "logoutButton"
                    width: parent.width
                    label: qsTrId("user_profile.logout")
                    variant: AppButtonLook.Ghost
                    size: AppButtonLook.Md
                    foregroundColor: AppColors.error
                    isLoading: root.controller.isLoggingOut
                    pressAction: () => root.controller.logout()
                }
            }

            Column {
                id: create
                objectName: "createStep"
                x: 24
                y: 24
                width: parent.width - 48
                spacing: 14
                opacity: root.invitationsStep ? 0 : 1
                visible: opacity > 0
                Behavior on opacity  {
                    NumberAnimation {
                        duration: 280
                        easing.type: root.invitationsStep ? Easing.InCubic : Easing.OutCubic
                    }
                }

                Row {
                    width: parent.width
                    spacing: 12
                    Rectangle {
                        width: 40
                        height: 40
                        radius: 12
                        color: AppColors.primary12
                        AppIcon {
                            anchors.centerIn: parent
                            asset: "assets/icons/common/widget_4_bold.svg"
                            size: 18
                            color: AppColors.primary
                        }
                    }
                    Column {
                        width: parent.width - 52
                        spacing: 2
                        AppText {
                            width: parent.width
                            text: qsTrId("workspace.create_dialog.title")
                            fontSize: 16
                            weight: 700
                        }
                        AppText {
                            width: parent.width
                            text: qsTrId("workspace.create_dialog.subtitle")
                            fontSize: 12
                            color: AppColors.text60
                        }
                    }
                }

                CreateWorkspaceFields {
                    width: parent.width
                    form: root.controller.form
                    directory: root.screens.directory
                    webHost: root.screens.webHost
                    focusName: !root.invitationsStep
                }

                AppButton {
                    objectName: "createButton"
                    width: parent.width
                    label: qsTrId("workspace.create_dialog.create_button")
                    variant: AppButtonLook.Success
                    size: AppButtonLook.Md
                    isLoading: root.controller.form.isSubmitting
                    pressAction: root.controller.form.canSubmit ? () => root.controller.form.submit() : null
                }
                AppButton {
                    objectName: "backToInvitations"
                    visible: root.controller.hasInvitations
                    width: parent.width
                    label: qsTrId("workspace.pending_invitations")
                    variant: AppButtonLook.Ghost
                    size: AppButtonLook.Md
                    pressAction: () => root.controller.showCreateStep = false
                }
                AppButton {
                    objectName: "logoutButton"
                    width: parent.width
                    label: qsTrId("user_profile.logout")
                    variant: AppButtonLook.Ghost
                    size: AppButtonLook.Md
                    foregroundColor: AppColors.error
                    isLoading: root.controller.isLoggingOut
                    pressAction: () => root.controller.logout()
                }
            }
        }
    }
}
