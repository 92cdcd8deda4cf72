import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Media
import Vesk.Workspaces
import Vesk.Projects
import Vesk.Profile

// The "/profile" page: the user's picture (or a large letter avatar) with the profile, sessions
// and sign-out buttons, the current workspace's card, the user's phone, user name and bio, and
// either the user's other workspaces with the pending invitations or the current workspace's
// projects. Everything comes from the shell and the projects' view model; every change goes
// through their operations.
Rectangle {
    id: root

    required property ProfileScreens screens
    // The window's workspace switcher model (current workspace, other workspaces, invitations,
    // switching and pinning).
    property var switcher: null
    // The profile dialog and the logout confirmation.
    property var dialogs: null
    property var comingSoonAction: null
    property var createWorkspaceAction: null
    property var membersAction: null
    property var settingsAction: null
    // The projects section's cards, filter and actions; the host opens the project dialogs
    // (called with the action and the project id).
    property ProjectScreens projectScreens: null
    property var projectDialogAction: null
    // Room above the page that the window's own header takes.
    property real topInset: 0

    readonly property var user: screens.user
    readonly property string displayName: user && user.displayName !== "" ? user.displayName : user ? qsTrId("user_profile.default_title") : qsTrId("common.vesk_user")
    readonly property string avatarUrl: user ? user.avatarUrl.trim() : ""
    readonly property bool hasAvatar: avatarUrl !== ""
    readonly property bool narrow: width < 600
    readonly property string phone: user ? user.phone.trim() : ""
    readonly property string userName: user ? user.username.trim().replace(/^@/, "") : ""
    readonly property string bio: user ? user.bio.trim() : ""
    readonly property bool hasWorkspace: switcher !== null && switcher.hasWorkspace
    // The page's own list: the shell's order, whatever the workspace menu's search holds.
    readonly property var otherWorkspaces: switcher ? switcher.otherWorkspaceCards : []
    readonly property var pinnedWorkspaces: {
        const pinned = [];
        for (const workspace of otherWorkspaces)
            if (workspace.isPinned)
                pinned.push(workspace);
        return pinned;
    }
    readonly property var invitations: switcher ? switcher.allInvitations : []
    // The header's collapse for the scroll position (ProfileHeaderGeometry).
    readonly property var geometry: screens.headerGeometry(topInset, hasAvatar, narrow, Math.max(0, flick.contentY))
    // The expanded header's height does not move with the scroll; read apart from the rest, it
    // keeps the content's height from depending on the scroll position it bounds.
    readonly property var expandedGeometry: screens.headerGeometry(topInset, hasAvatar, narrow, 0)
    readonly property real headerMaxExtent: expandedGeometry.maxExtent
    property int section: 0
    property int workspaceFilter: 0

    function run(action) {
        if (typeof action === "function")
            action();
    }
    // The phone, user name and bio rows that have a value.
    function infoRows() {
        const phoneRow = phone !== "" ? [{
                "label": qsTrId("profile.phone_label"),
                "value": LocaleDigits.localDigits(phone, I18n.language)
            }] : [];
        const userNameRow = userName !== "" ? [{
                "label": qsTrId("profile.username_label"),
                "value": "@" + userName
            }] : [];
        const bioRow = bio !== "" ? [{
                "label": qsTrId("profile.bio_label"),
                "value": bio
            }] : [];
        return phoneRow.concat(userNameRow, bioRow);
    }
    function previewAvatar() {
        if (!root.hasAvatar)
            return;
        AppDialogs.showUniqueDialog(preview, root, "image_preview", true, {
                "imageUrl": root.avatarUrl,
                "title": root.displayName,
                "subtitle": qsTrId("user_profile.view_avatar_subtitle")
            });
    }

    objectName: "profilePage"
    color: AppColors.surface

    Component {
        id: preview
        AppImagePreviewDialog {
        }
    }

    // The delegates below reach the page by its id.
    // qmllint disable unqualified
    Flickable {
        id: flick
        objectName: "profileScroll"
        anchors.fill: parent
        contentHeight: root.headerMaxExtent + content.implicitHeight + 16 + (root.narrow ? 70 : 24)
        // Scrollable even when short, so that the header can always collapse.
        boundsBehavior: Flickable.DragAndOvershootBounds
        NumberAnimation on contentY  {
            id: scrollToTop
            running: false
            to: 0
            duration: 350
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1]
        }
        clip: true

        // The identity area: the picture as a backdrop, or a letter avatar with the name.
        Rectangle {
            id: header
            objectName: "profileHeader"
            // Pinned: it stays at the top while the page scrolls under it.
            y: Math.max(0, flick.contentY)
            z: 1
            width: flick.width
            height: Math.max(root.geometry.minExtent, root.geometry.maxExtent - Math.max(0, flick.contentY))
            color: root.hasAvatar ? Qt.alpha(AppColors.surface, root.geometry.bar) : AppColors.surface
            clip: true

            Item {
                id: backdrop
                anchors.fill: parent
                visible: root.hasAvatar
                opacity: root.geometry.backdropOpacity
                transform: Scale {
                    origin.x: I18n.rightToLeft ? header.width : 0
                    origin.y: 0
                    xScale: root.geometry.backdropScale
                    yScale: root.geometry.backdropScale
                }
                AvatarPictureImage {
                    objectName: "avatarBackdrop"
                    anchors.centerIn: parent
                    width: Math.max(parent.width, parent.height)
                    height: width
                    picture: AvatarImages.avatarImage(root.avatarUrl, Math.max(parent.width, parent.height), false, AppColors.text)
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.previewAvatar()
                }
                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    opacity: root.geometry.content
                    height: 180
                    gradient: Gradient {
                        GradientStop {
                            position: 0
                            color: "transparent"
                        }
                        GradientStop {
                            position: 1
                            color: Qt.alpha(AppColors.scrim, 130 / 255)
                        }
                    }
                }
            }
            Column {
                visible: !root.hasAvatar && root.geometry.content > 0
                opacity: root.geometry.content
                anchors.horizontalCenter: parent.horizontalCenter
                y: root.topInset + 44
                spacing: 10
                UserAvatarView {
                    anchors.horizontalCenter: parent.horizontalCenter
                    size: 72
                    name: root.displayName
                    borderWidth: 1.5
                }
                AppText {
                    objectName: "headerName"
                    width: Math.min(header.width - 32, 480)
                    horizontalAlignment: Text.AlignHCenter
                    text: root.displayName
                    fontSize: 20
                    weight: 700
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                }
            }
            Column {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 16
                anchors.bottomMargin: 14 + 24 * root.geometry.progress
                visible: root.geometry.content > 0
                opacity: root.geometry.content
                enabled: root.geometry.content >= 0.1
                spacing: 10
                LayoutMirroring.enabled: I18n.rightToLeft
                LayoutMirroring.childrenInherit: true
                AppText {
                    visible: root.hasAvatar
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: root.displayName
                    fontSize: 20
                    weight: 700
                    color: "white"
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                }
                Row {
                    width: parent.width
                    spacing: 8
                    ProfileHeaderTabButton {
                        objectName: "profileDetailsButton"
                        backdrop: backdrop
                        backdropRevision: root.geometry
                        width: (parent.width - 16) / 3
                        icon: "assets/icons/common/user_circle_outline.svg"
                        label: qsTrId("profile.details")
                        overImage: root.hasAvatar
                        tapAction: () => root.dialogs.showUserProfileDialog(0)
                    }
                    ProfileHeaderTabButton {
                        objectName: "profileSessionsButton"
                        backdrop: backdrop
                        backdropRevision: root.geometry
                        width: (parent.width - 16) / 3
                        icon: "assets/icons/common/pc_outline.svg"
                        label: qsTrId("profile.sessions")
                        overImage: root.hasAvatar
                        tapAction: () => root.dialogs.showUserProfileDialog(1)
                    }
                    ProfileHeaderTabButton {
                        objectName: "profileLogoutButton"
                        backdrop: backdrop
                        backdropRevision: root.geometry
                        width: (parent.width - 16) / 3
                        icon: "assets/icons/common/logout_outline.svg"
                        label: qsTrId("profile.logout")
                        destructive: true
                        overImage: root.hasAvatar
                        tapAction: () => root.dialogs.showLogoutDialog(null)
                    }
                }
            }
            // The slim bar the header collapses into, and its shade.
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                height: root.topInset + 52
                visible: root.geometry.bar > 0.02
                color: Qt.alpha(AppColors.surface, 0.88 * root.geometry.bar)
            }
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 18
                visible: root.geometry.bar > 0.05
                opacity: root.geometry.bar
                gradient: Gradient {
                    GradientStop {
                        position: 0
                        color: Qt.alpha(AppColors.surface, 0.8)
                    }
                    GradientStop {
                        position: 1
                        color: Qt.alpha(AppColors.surface, 0)
                    }
                }
            }
            Item {
                objectName: "profileTopRow"
                x: 16
                y: root.topInset + 8
                width: parent.width - 32
                height: 36
                LayoutMirroring.enabled: I18n.rightToLeft
                LayoutMirroring.childrenInherit: true

                Rectangle {
                    objectName: "identityChip"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    width: chipRow.implicitWidth + 16
                    height: 32
                    radius: 16
                    color: AppColors.card
                    border.width: 1
                    border.color: chipMouse.containsMouse ? AppColors.textTone(24) : AppColors.border
                    opacity: root.geometry.chip
                    scale: (chipMouse.pressed ? 0.95 : 1) * root.geometry.chipScale
                    transformOrigin: I18n.rightToLeft ? Item.Right : Item.Left
                    enabled: root.geometry.chip >= 0.1
                    Row {
                        id: chipRow
                        anchors.centerIn: parent
                        spacing: 6
                        UserAvatarView {
                            size: 20
                            imageUrl: root.avatarUrl
                            name: root.displayName
                        }
                        AppText {
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, 120)
                            text: root.displayName
                            fontSize: 12
                            weight: 600
                            maximumLineCount: 1
                            elide: Text.ElideRight
                        }
                    }
                    MouseArea {
                        id: chipMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: scrollToTop.restart()
                    }
                }
                Row {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    AppButton {
                        objectName: "upgradePlanButton"
                        label: qsTrId("project_header.upgrade_plan")
                        leading: "assets/icons/common/star_5_outline.svg"
                        variant: AppButtonLook.Outline
                        size: AppButtonLook.Sm
                        borderRadius: 999
                        pressAction: () => root.run(root.comingSoonAction)
                    }
                    Rectangle {
                        objectName: "profile_vesk_button"
                        width: 32
                        height: 32
                        radius: 16
                        color: AppColors.card
                        border.width: 1
                        border.color: AppColors.border
                        scale: logoMouse.pressed ? 0.92 : 1
                        AppIcon {
                            anchors.centerIn: parent
                            asset: "assets/logos/vesk_logo.svg"
                            size: 18
                            color: AppColors.text
                        }
                        MouseArea {
                            id: logoMouse
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: root.run(root.settingsAction)
                        }
                    }
                }
            }
        }

        Column {
            id: content
            y: root.geometry.maxExtent + 16
            x: (flick.width - width) / 2
            width: root.narrow ? flick.width - 32 : Math.min(680, flick.width - 32)
            spacing: 12
            LayoutMirroring.enabled: I18n.rightToLeft
            LayoutMirroring.childrenInherit: true

            // The current workspace.
            Row {
                width: parent.width
                spacing: 8
                AppText {
                    text: qsTrId("profile.active_workspace")
                    fontSize: 13
                    weight: 700
                }
                AppBadge {
                    visible: root.hasWorkspace && root.switcher.roleLabelKey !== ""
                    label: root.hasWorkspace && root.switcher.roleLabelKey !== "" ? qsTrId(root.switcher.roleLabelKey) : ""
                    variant: root.hasWorkspace ? root.switcher.roleTone : ColorRole.Neutral
                }
            }
            Rectangle {
                objectName: "activeWorkspaceCard"
                width: parent.width
                height: workspaceColumn.implicitHeight + 24
                radius: 16
                color: AppColors.card
                border.width: 1
                border.color: AppColors.border

                Column {
                    id: workspaceColumn
                    x: 12
                    y: 12
                    width: parent.width - 24
                    spacing: 12
                    Row {
                        width: parent.width
                        spacing: 10
                        UserAvatarView {
                            size: 44
                            imageUrl: root.hasWorkspace ? root.switcher.avatarUrl : ""
                            name: root.hasWorkspace && root.switcher.name !== "" ? root.switcher.name : "W"
                        }
                        Column {
                            width: parent.width - 54
                            spacing: 4
                            // Full width, so that a mirrored layout starts it beside the avatar.
                            Row {
                                width: parent.width
                                spacing: 6
                                AppText {
                                    objectName: "activeWorkspaceName"
                                    text: root.hasWorkspace && root.switcher.name !== "" ? root.switcher.name : qsTrId("workspace.title")
                                    fontSize: 14
                                    weight: 700
                                }
                                AppBadge {
                                    objectName: "activePlanBadge"
                                    // The plan as the server names it, in the tone of its tier.
                                    label: root.hasWorkspace && root.switcher.planText !== "" ? root.switcher.planText : qsTrId("profile.basic_plan")
                                    variant: root.hasWorkspace ? root.switcher.planBadgeTone : ColorRole.Info
                                }
                            }
                            AppText {
                                width: parent.width
                                text: I18n.fill(qsTrId("profile.members_count"), [LocaleDigits.localDigits(String(root.hasWorkspace ? root.switcher.memberCount : 1), I18n.language)])
                                fontSize: 12
                                color: AppColors.text60
                            }
                        }
                    }
                    Row {
                        width: parent.width
                        spacing: 8
                        Repeater {
                            model: [{
                                    "name": qsTrId("workspace.members"),
                                    "icon": "assets/icons/common/users_outline.svg"
                                }, {
                                    "name": qsTrId("workspace.plans"),
                                    "icon": "assets/icons/common/ticket_star_outline.svg"
                                }, {
                                    "name": qsTrId("workspace.wallet"),
                                    "icon": "assets/icons/common/wallet_outline.svg"
                                }]
                            delegate: Rectangle {
                                id: action
                                required property var modelData
                                required property int index
                                width: (workspaceColumn.width - 16) / 3
                                height: 56
                                radius: 12
                                color: actionMouse.containsMouse ? AppColors.textTone(5) : "transparent"
                                border.width: 1
                                border.color: AppColors.border
                                Column {
                                    anchors.centerIn: parent
                                    spacing: 4
                                    AppIcon {
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        asset: action.modelData.icon
                                        size: 16
                                        color: AppColors.text
                                    }
                                    AppText {
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        text: action.modelData.name
                                        fontSize: 10
                                    }
                                }
                                MouseArea {
                                    id: actionMouse
                                    anchors.fill: parent
                                    hoverEnabled: true
                                    cursorShape: Qt.PointingHandCursor
                                    onClicked: root.run(action.index === 0 ? root.membersAction : root.comingSoonAction)
                                }
                            }
                        }
                    }
                }
            }

            // The user's phone, user name and bio, when any is set.
            Rectangle {
                objectName: "userInfoCard"
                visible: root.phone !== "" || root.userName !== "" || root.bio !== ""
                width: parent.width
                height: infoColumn.implicitHeight + 16
                radius: 16
                color: AppColors.card
                border.width: 1
                border.color: AppColors.border
                Column {
                    id: infoColumn
                    x: 12
                    y: 8
                    width: parent.width - 24
                    Repeater {
                        model: root.infoRows()
                        delegate: Column {
                            id: infoRow
                            required property var modelData
                            required property int index
                            width: infoColumn.width
                            AppDivider {
                                visible: infoRow.index > 0
                                width: parent.width
                            }
                            Item {
                                width: parent.width
                                height: Math.max(36, value.implicitHeight + 16)
                                AppText {
                                    objectName: "infoLabel"
                                    anchors.left: parent.left
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: infoRow.modelData.label
                                    fontSize: 12
                                    color: AppColors.text60
                                }
                                // At the end edge and aligned to it; the mirrored layout turns
                                // both to the left in right-to-left languages.
                                AppText {
                                    id: value
                                    objectName: "infoValue"
                                    anchors.right: parent.right
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: parent.width * 0.6
                                    horizontalAlignment: Text.AlignRight
                                    text: infoRow.modelData.value
                                    fontSize: 12
                                    weight: 600
                                    maximumLineCount: 4
                                    wrapMode: Text.Wrap
                                    elide: Text.ElideRight
                                }
                            }
                        }
                    }
                }
            }

            AppSegmentedControl {
                objectName: "profileSectionSwitch"
                anchors.horizontalCenter: parent.horizontalCenter
                value: root.section
                changedAction: value => root.section = value
                options: [workspacesOption, projectsOption]
            }

            // The other workspaces, with the pending invitations above them.
            Column {
                objectName: "workspacesSection"
                visible: root.section === 0
                width: parent.width
                spacing: 12
                Row {
                    width: parent.width
                    spacing: 8
                    AppSegmentedControl {
                        objectName: "workspaceFilter"
                        width: parent.width - 40
                        value: root.workspaceFilter
                        changedAction: value => root.workspaceFilter = value
                        options: [allOption, pinnedOption]
                    }
                    AppIconButton {
                        objectName: "createWorkspaceButton"
                        icon: "assets/icons/common/plus_outline.svg"
                        tooltip: qsTrId("workspace.create_new")
                        pressAction: () => root.run(root.createWorkspaceAction)
                    }
                }
                Repeater {
                    model: root.invitations
                    delegate: Rectangle {
                        id: invitation
                        required property var modelData
                        width: parent ? parent.width : 0
                        height: 60
                        radius: 14
                        color: AppColors.card
                        border.width: 1
                        border.color: AppColors.border
                        Column {
                            anchors.left: parent.left
                            anchors.leftMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            AppText {
                                text: invitation.modelData.name
                                fontSize: 13
                                weight: 600
                            }
                            AppText {
                                text: qsTrId("workspace.pending_invitations")
                                fontSize: 11
                                color: AppColors.text60
                            }
                        }
                        Row {
                            anchors.right: parent.right
                            anchors.rightMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 6
                            AppButton {
                                label: qsTrId("common.accept")
                                size: AppButtonLook.Xs
                                pressAction: () => root.switcher.acceptInvitation(invitation.modelData.id)
                            }
                            AppButton {
                                label: qsTrId("common.decline")
                                variant: AppButtonLook.Ghost
                                size: AppButtonLook.Xs
                                pressAction: () => root.switcher.declineInvitation(invitation.modelData.id)
                            }
                        }
                    }
                }
                Repeater {
                    model: root.workspaceFilter === 1 ? root.pinnedWorkspaces : root.otherWorkspaces
                    delegate: WorkspaceCard {
                        id: tile
                        required property var modelData
                        width: parent ? parent.width : 0
                        workspace: modelData
                        openAction: () => root.switcher.switchTo(tile.modelData.id)
                        pinAction: () => root.switcher.togglePin(tile.modelData.id)
                    }
                }
                AppEmptyState {
                    objectName: "workspacesEmpty"
                    visible: (root.workspaceFilter === 1 ? root.pinnedWorkspaces : root.otherWorkspaces).length === 0
                    width: parent.width
                    compact: true
                    maxContentWidth: 340
                    title: root.workspaceFilter === 1 ? qsTrId("profile.empty_pinned_workspaces") : qsTrId("profile.empty_other_workspaces")
                    description: root.workspaceFilter === 1 ? qsTrId("profile.empty_pinned_workspaces_desc") : qsTrId("profile.empty_other_workspaces_desc")
                    icon: root.workspaceFilter === 1 ? "assets/icons/common/pin-bold.svg" : "assets/icons/common/widget_4_bold.svg"
                }
            }

            // The current workspace's projects, built while the section is shown.
            Loader {
                objectName: "projectsSectionLoader"
                width: parent.width
                active: root.section === 1 && root.projectScreens !== null
                visible: active
                sourceComponent: ProfileProjectsSection {
                    screens: root.projectScreens
                    dialogAction: root.projectDialogAction
                }
            }
        }
    }

    // qmllint enable unqualified
    AppSegmentOption {
        id: workspacesOption
        value: 0
        label: qsTrId("workspace.title")
        count: root.otherWorkspaces.length
        icon: Component {
            AppIcon {
                property color contentColor: AppColors.text
                property bool selected: false
                asset: selected ? "assets/icons/common/widget_4_bold.svg" : "assets/icons/common/widget_4_outline.svg"
                size: 14
                color: contentColor
            }
        }
    }
    AppSegmentOption {
        id: projectsOption
        value: 1
        label: qsTrId("sidebar.projects")
        count: root.projectScreens ? root.projectScreens.projectCount : 0
        icon: Component {
            AppIcon {
                property color contentColor: AppColors.text
                property bool selected: false
                asset: selected ? "assets/icons/common/folder_file_bold.svg" : "assets/icons/common/folder_file_outline.svg"
                size: 14
                color: contentColor
            }
        }
    }
    AppSegmentOption {
        id: allOption
        value: 0
        label: qsTrId("projects.filter_all")
        count: root.otherWorkspaces.length
    }
    AppSegmentOption {
        id: pinnedOption
        value: 1
        label: qsTrId("projects.filter_pinned")
        count: root.pinnedWorkspaces.length
    }
}
