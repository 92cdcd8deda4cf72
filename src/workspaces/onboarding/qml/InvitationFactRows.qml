import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Workspaces

// The plan, member count and date of an invitation, one row each.
Column {
    id: root

    required property invitationCardItem invitation
    // The switcher's details show pro plans as a warning and everything else as info; the
    // onboarding card shows the plan's tier.
    property bool detailsTone: false

    spacing: 6

    // The kit's rows load these components in their own Loaders, which in Qt 6.4 refuse
    // components bound to this file, the form that would let qmllint see the ids they read.
    // qmllint disable unqualified
    InvitationDetailRow {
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
                label: qsTrId(root.invitation.planLabelKey)
                variant: root.detailsTone ? root.invitation.detailsPlanTone : root.invitation.planTone
                size: AppBadgeLook.Xs
            }
        }
    }
    InvitationDetailRow {
        width: parent.width
        label: qsTrId("workspace.invitation_members_title")
        leading: Component {
            AppIcon {
                asset: "assets/icons/common/users_outline.svg"
                size: 14
                color: AppColors.text
            }
        }
        trailing: Component {
            AppBadge {
                count: root.invitation.membersCount
                variant: ColorRole.Primary
                size: AppBadgeLook.Xs
            }
        }
    }
    InvitationDetailRow {
        width: parent.width
        label: qsTrId("workspace.invitation_date_title")
        leading: Component {
            AppIcon {
                asset: "assets/icons/common/calendar_outline.svg"
                size: 14
                color: AppColors.text
            }
        }
        trailing: Component {
            AppText {
                objectName: "invitationDate"
                text: root.invitation.dateText
                fontSize: 12
                weight: 500
                color: AppColors.text80
                maximumLineCount: 2
            }
        }
    }
    // qmllint enable unqualified
}
