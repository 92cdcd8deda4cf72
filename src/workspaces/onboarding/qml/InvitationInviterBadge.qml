import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Workspaces

// Who invited: a soft primary badge with the inviter's name, led by a small letter avatar.
AppBadge {
    id: root

    required property invitationCardItem invitation

    label: invitation.inviterName
    variant: ColorRole.Primary
    size: AppBadgeLook.Xs
    leading: Component {
        Rectangle {
            width: 12
            height: 12
            radius: 6
            color: AppColors.primary
            AppText {
                anchors.centerIn: parent
                text: root.invitation.inviterInitial !== "" ? root.invitation.inviterInitial : qsTrId("shell.initial_avatar_letter") // qmllint disable unqualified
                fontSize: 8
                weight: 700
                color: AppColors.onPrimary
            }
        }
    }
}
