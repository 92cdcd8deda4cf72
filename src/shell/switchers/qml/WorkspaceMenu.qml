import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Workspaces
import Vesk.Shell

// The workspace menu: the current workspace with the user's role, its management entries (a
// manager's plan, wallet, members and settings; anyone else's colleagues), the entry that
// creates a new workspace, and the other workspaces with a search, their pins and the pending
// invitations. The switcher view model decides what shows; every choice goes to the host's
// actions.
AppMenuPanel {
    id: root

    required property WorkspaceSwitcherViewModel switcher
    property var switchAction: null
    property var pinAction: null
    property var acceptAction: null
    property var declineAction: null
    property var upgradePlanAction: null
    property var subscriptionPlanAction: null
    property var membersAction: null
    property var settingsAction: null
    property var walletAction: null
    property var createWorkspaceAction: null

    readonly property real windowHeight: Window.window ? Window.window.height : 800
    readonly property real maxHeight: Math.max(240, Math.min(720, windowHeight - 64))

    function call(action, value) {
        if (typeof action === "function")
            action(value);
    }

    width: 280
    // A new opening starts without a search.
    Component.onCompleted: root.switcher.searchText = ""

    Flickable {
        id: scroller
        width: root.rowWidth
        height: Math.min(content.implicitHeight, root.maxHeight - 12)
        implicitWidth: 268
        contentHeight: content.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: content
            width: scroller.width
            spacing: 4

            Row {
                objectName: "menuHeader"
                width: parent.width
                spacing: 10
                topPadding: 4
                bottomPadding: 4
                leftPadding: 6
                AppAvatar {
                    size: 40
                    cornerRadius: 12
                    name: root.switcher.hasWorkspace ? root.switcher.name : qsTrId("shell.workspace_fallback")
                    source: root.switcher.avatarUrl
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 62
                    spacing: 4
                    AppText {
                        width: parent.width
                        text: root.switcher.hasWorkspace && root.switcher.name !== "" ? root.switcher.name : qsTrId("shell.workspace_fallback")
                        fontSize: 14
                        weight: 700
                        maximumLineCount: 2
                        wrapMode: Text.Wrap
                    }
                    AppBadge {
                        visible: root.switcher.roleLabelKey !== ""
                        label: root.switcher.roleLabelKey !== "" ? qsTrId(root.switcher.roleLabelKey) : undefined
                        variant: root.switcher.roleTone
                        size: AppBadgeLook.Xxs
                    }
                }
            }
            AppDivider {
                width: parent.width
            }

            // The kit's rows load these components in their own Loaders, which in Qt 6.4
            // refuse components bound to this file, the form that would let qmllint see the
            // ids they read.
            // qmllint disable unqualified
            MenuEntrance {
                width: parent.width
                delay: 20
                visible: root.switcher.showsUpgrade
                AppDropdownItem {
                    objectName: "upgradePlan"
                    width: parent.width
                    label: qsTrId("workspace.upgrade_plan")
                    variant: AppDropdownItemLook.Secondary
                    leading: Component {
                        AppIcon {
                            asset: "assets/icons/common/star_5_outline.svg"
                            size: 14
                            color: AppColors.primary
                        }
                    }
                    trailing: Component {
                        AppBadge {
                            label: qsTrId("sidebar.coming_soon")
                            variant: ColorRole.Warning
                            size: AppBadgeLook.Xxs
                        }
                    }
                    tapAction: () => root.call(root.upgradePlanAction)
                }
            }
            MenuEntrance {
                width: parent.width
                delay: 45
                visible: root.switcher.isManagerMenu
                AppDropdownItem {
                    objectName: "subscriptionPlan"
                    width: parent.width
                    label: qsTrId("workspace.subscription_plan")
                    leading: Component {
                        AppIcon {
                            asset: "assets/icons/common/ticket_star_outline.svg"
                            size: 14
                            color: AppColors.text
                        }
                    }
                    trailing: Component {
                        AppBadge {
                            label: qsTrId("sidebar.coming_soon")
                            variant: ColorRole.Warning
                            size: AppBadgeLook.Xxs
                        }
                    }
                    tapAction: () => root.call(root.subscriptionPlanAction)
                }
            }
            MenuEntrance {
                width: parent.width
                delay: 60
                visible: root.switcher.isManagerMenu
                AppDropdownItem {
                    objectName: "walletAndBilling"
                    width: parent.width
                    label: qsTrId("workspace.wallet_and_billing")
                    leading: Component {
                        AppIcon {
                            asset: "assets/icons/common/wallet_outline.svg"
                            size: 14
                            color: AppColors.text
                        }
                    }
                    trailing: Component {
                        AppBadge {
                            label: qsTrId("sidebar.coming_soon")
                            variant: ColorRole.Warning
                            size: AppBadgeLook.Xxs
                        }
                    }
                    tapAction: () => root.call(root.walletAction)
                }
            }
            MenuEntrance {
                width: parent.width
                delay: root.switcher.isManagerMenu ? 70 : 20
                AppDropdownItem {
                    objectName: "members"
                    width: parent.width
                    label: root.switcher.isManagerMenu ? qsTrId("workspace.members_permissions") : qsTrId("workspace.colleagues")
                    leading: Component {
                        AppIcon {
                            asset: "assets/icons/common/users_outline.svg"
                            size: 14
                            color: AppColors.text
                        }
                    }
                    trailing: Component {
                        AppBadge {
                            count: root.switcher.memberCount
                            variant: ColorRole.Primary
                            size: AppBadgeLook.Xxs
                        }
                    }
                    tapAction: () => root.call(root.membersAction)
                }
            }
            MenuEntrance {
                width: parent.width
                delay: 95
                visible: root.switcher.isManagerMenu
                AppDropdownItem {
                    objectName: "settings"
                    width: parent.width
                    label: qsTrId("workspace.settings")
                    leading: Component {
                        AppIcon {
                            asset: "assets/icons/common/setting_outline.svg"
                            size: 14
                            color: AppColors.text
                        }
                    }
                    tapAction: () => root.call(root.settingsAction)
                }
            }
            // Anyone may start a workspace of their own, whatever their role in this one.
            MenuEntrance {
                width: parent.width
                delay: 100
                AppDropdownItem {
                    objectName: "createWorkspace"
                    width: parent.width
                    label: qsTrId("workspace.create_new")
                    leading: Component {
                        AppIcon {
                            asset: "assets/icons/common/plus_outline.svg"
                            size: 14
                            color: AppColors.text
                        }
                    }
                    tapAction: () => root.call(root.createWorkspaceAction)
                }
            }

            Column {
                objectName: "others"
                visible: root.switcher.showsOthers
                width: parent.width
                spacing: 4

                MenuEntrance {
                    width: parent.width
                    delay: 110
                    MenuLabelledDivider {
                        width: parent.width
                        label: qsTrId("workspace.other_workspaces")
                    }
                }
                AppSearchField {
                    objectName: "workspaceSearch"
                    width: parent.width
                    height: 32
                    // Follows the stored text, so that the field is empty again when a new
                    // opening clears the search.
                    initialValue: root.switcher.searchText
                    placeholder: qsTrId("workspace.search_placeholder")
                    changeAction: text => root.switcher.searchText = text
                }

                Flickable {
                    objectName: "workspaceRows"
                    visible: rowsColumn.implicitHeight > 0
                    width: parent.width
                    height: Math.min(280, rowsColumn.implicitHeight)
                    contentHeight: rowsColumn.implicitHeight
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true

                    Column {
                        id: rowsColumn
                        width: parent.width

                        Repeater {
                            model: root.switcher.workspaces

                            MenuEntrance {
                                id: workspaceEntry
                                required property workspaceMenuItem modelData
                                required property int index
                                width: rowsColumn.width
                                delay: 125 + 20 * index
                                AppDropdownItem {
                                    id: workspaceRow
                                    objectName: "workspace_" + workspaceEntry.modelData.id
                                    width: parent.width
                                    label: workspaceEntry.modelData.name
                                    leading: Component {
                                        AppAvatar {
                                            size: 16
                                            cornerRadius: 999
                                            name: workspaceEntry.modelData.name
                                            source: workspaceEntry.modelData.avatarUrl
                                        }
                                    }
                                    trailing: Component {
                                        Row {
                                            spacing: 4
                                            AppBadge {
                                                anchors.verticalCenter: parent.verticalCenter
                                                visible: workspaceEntry.modelData.showsPlanBadge
                                                label: qsTrId(workspaceEntry.modelData.planLabelKey)
                                                variant: workspaceEntry.modelData.planTone
                                                size: AppBadgeLook.Xxs
                                            }
                                            AppHoverIconButton {
                                                objectName: "pin"
                                                anchors.verticalCenter: parent.verticalCenter
                                                visible: workspaceEntry.modelData.isPinned || workspaceRow.hovered
                                                implicitWidth: 20
                                                implicitHeight: 20
                                                icon: workspaceEntry.modelData.isPinned ? "assets/icons/common/pin-bold.svg" : "assets/icons/common/pin-outline.svg"
                                                iconColor: workspaceEntry.modelData.isPinned ? AppColors.warning : AppColors.text40
                                                tooltip: workspaceEntry.modelData.isPinned ? qsTrId("sidebar.unpin") : qsTrId("sidebar.pin")
                                                tapAction: () => root.call(root.pinAction, workspaceEntry.modelData.id)
                                            }
                                        }
                                    }
                                    tapAction: () => root.call(root.switchAction, workspaceEntry.modelData.id)
                                }
                            }
                        }
                    }
                }

                MenuEntrance {
                    width: parent.width
                    delay: 130
                    visible: root.switcher.invitations.length > 0
                    MenuLabelledDivider {
                        width: parent.width
                        label: qsTrId("workspace.pending_invitations")
                    }
                }
                Repeater {
                    model: root.switcher.invitations

                    MenuEntrance {
                        id: invitationEntry
                        required property invitationCardItem modelData
                        required property int index
                        width: parent.width
                        delay: 140 + 20 * index
                        PendingInvitationRow {
                            objectName: "invitation_" + invitationEntry.modelData.id
                            width: parent.width
                            invitation: invitationEntry.modelData
                            acceptAction: () => root.call(root.acceptAction, invitationEntry.modelData.id)
                            declineAction: () => root.call(root.declineAction, invitationEntry.modelData.id)
                        }
                    }
                }

                AppEmptyState {
                    objectName: "noWorkspaces"
                    visible: root.switcher.workspaces.length === 0 && root.switcher.invitations.length === 0
                    width: parent.width
                    maxContentWidth: parent.width
                    compact: true
                    title: qsTrId("workspace.no_workspaces_found")
                    description: qsTrId("workspace.no_workspaces_desc")
                    icon: "assets/icons/common/widget_4_bold.svg"
                }
            }
            // qmllint enable unqualified
        }
    }
}
