import QtQuick
import Vesk.Chat
import Vesk.Core
import Vesk.UiKit

// The dialog is made in the window's root context, where bound components (the entries'
// icons, the rows) could not be made; they reach the dialog by id, and the linter is told.
// qmllint disable unqualified

// The room details: the header with the room's picture, title, subtitle and its leave or
// delete button, then the members, invite links and join requests of the room, as far as the
// user's role lets them see and act.
Item {
    id: root

    required property ChatRoomInfoPanelState panelState
    property var closeAction: null

    implicitWidth: 480
    implicitHeight: 580

    Component.onCompleted: panelState.start()
    Component.onDestruction: panelState.closePanel()

    Connections {
        target: root.panelState
        function onToastRequested(text, kind) {
            if (kind === ChatRoomInfoPanelState.Error)
                AppToasts.showError(text);
            else if (kind === ChatRoomInfoPanelState.Success)
                AppToasts.showSuccess(text);
            else
                AppToasts.showInfo(text);
        }
    }

    function confirmLeave() {
        const owner = panelState.headerActionName === "delete";
        const key = panelState.headerActionLabelKey;
        const channel = key === "chat.leave_channel";
        AppDeleteConfirmation.show(root, {
                "subjectName": panelState.title,
                "title": qsTrId(key),
                "confirmLabel": qsTrId(key),
                "message": owner ? qsTrId("ai.delete_conversation_confirm") : qsTrId(channel ? "chat.leave_channel_confirm" : "chat.leave_group_confirm"),
                "notifySuccess": false
            }, () => {
                if (typeof root.closeAction === "function")
                    root.closeAction();
                root.panelState.leaveOrDeleteRoom();
            });
    }

    function confirmRemove(member) {
        AppDeleteConfirmation.show(root, {
                "dialogId": "chat-remove-member",
                "title": qsTrId("chat.remove_member"),
                "message": I18n.fill(qsTrId("chat.remove_member_confirm"), [member.name]),
                "confirmLabel": qsTrId("chat.remove_member"),
                "notifySuccess": false
            }, () => root.panelState.removeMemberById(member.id));
    }

    Column {
        anchors.fill: parent
        spacing: 12
        LayoutMirroring.enabled: I18n.rightToLeft
        LayoutMirroring.childrenInherit: true

        Row {
            width: parent.width
            spacing: 10
            UserAvatarView {
                anchors.verticalCenter: parent.verticalCenter
                size: 36
                imageUrl: root.panelState.avatarUrl
                name: root.panelState.title
                colorSeed: root.panelState.roomId
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 36 - 10 - (actionButton.visible ? actionButton.width + 10 : 0) - 42
                AppText {
                    width: parent.width
                    text: root.panelState.title
                    fontSize: 15
                    weight: 700
                    elide: Text.ElideRight
                }
                AppText {
                    width: parent.width
                    text: LocaleDigits.localDigits(root.panelState.subtitle, I18n.language)
                    fontSize: 11
                    color: AppColors.text60
                }
            }
            AppButton {
                id: actionButton
                objectName: "roomInfoLeave"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.panelState.headerActionName !== "none"
                label: root.panelState.headerActionLabelKey !== "" ? qsTrId(root.panelState.headerActionLabelKey) : ""
                variant: AppButtonLook.Outline
                size: AppButtonLook.Xs
                foregroundColor: AppColors.error
                borderColor: AppColors.error40
                pressAction: () => root.confirmLeave()
            }
            AppIconButton {
                anchors.verticalCenter: parent.verticalCenter
                pressAction: () => {
                    if (typeof root.closeAction === "function")
                        root.closeAction();
                }
            }
        }

        AppSegmentedControl {
            id: tabs
            objectName: "roomInfoTabs"
            width: parent.width
            value: root.panelState.tab
            changedAction: key => root.panelState.tab = key
            options: {
                const shown = [];
                const names = root.panelState.tabs;
                for (let i = 0; i < names.length; ++i)
                    shown.push(names[i] === "members" ? membersOption : names[i] === "links" ? linksOption : requestsOption);
                return shown;
            }
        }
        AppSegmentOption {
            id: membersOption
            value: "members"
            label: qsTrId("chat.members_title")
            count: root.panelState.memberCount > 0 ? root.panelState.memberCount : undefined
        }
        AppSegmentOption {
            id: linksOption
            value: "links"
            label: qsTrId("chat.invite_links_tab")
        }
        AppSegmentOption {
            id: requestsOption
            value: "requests"
            label: qsTrId("chat.join_requests_tab")
            count: root.panelState.requestCount > 0 ? root.panelState.requestCount : undefined
        }

        AppDivider {
            width: parent.width
        }

        // Members.
        Column {
            width: parent.width
            height: root.height - y
            spacing: 8
            visible: root.panelState.tab === "members"
            AppSearchField {
                width: parent.width
                placeholder: qsTrId("chat.search_members_hint")
                changeAction: text => root.panelState.query = text
            }
            AppButton {
                objectName: "addMemberButton"
                x: I18n.rightToLeft ? parent.width - width : 0
                visible: root.panelState.admin && root.panelState.groupLike && !root.panelState.addOpen
                label: qsTrId("chat.add_member")
                leading: "assets/icons/common/plus_4_outline.svg"
                variant: AppButtonLook.Success
                size: AppButtonLook.Xs
                pressAction: () => root.panelState.addOpen = true
            }
            // The picker: the workspace's members who are not in the room yet, narrowed by
            // the text; a click adds one.
            Item {
                width: parent.width
                height: addField.height
                visible: root.panelState.addOpen
                AppTextField {
                    id: addField
                    objectName: "addMemberField"
                    anchors.left: parent.left
                    anchors.right: addCancel.left
                    anchors.rightMargin: 8
                    pill: true
                    size: AppTextField.Sm
                    hint: qsTrId("chat.add_member_placeholder")
                    initialValue: root.panelState.addQuery
                    readOnly: root.panelState.adding
                    onEdited: text => root.panelState.addQuery = text
                    prefix: Component {
                        AppIcon {
                            asset: "assets/icons/common/search_outline.svg"
                            size: 16
                            color: AppColors.text60
                        }
                    }
                }
                AppButton {
                    id: addCancel
                    objectName: "addMemberCancel"
                    anchors.right: parent.right
                    anchors.verticalCenter: addField.verticalCenter
                    label: qsTrId("common.cancel")
                    variant: AppButtonLook.Outline
                    size: AppButtonLook.Xs
                    pressAction: () => root.panelState.addOpen = false
                }
            }
            Rectangle {
                width: parent.width
                height: Math.max(48, Math.min(4 * 44, candidateList.contentHeight)) + 8
                visible: root.panelState.addOpen
                radius: 12
                color: "transparent"
                border.width: 1
                border.color: AppColors.border
                clip: true
                ListView {
                    id: candidateList
                    objectName: "addMemberCandidates"
                    anchors.fill: parent
                    anchors.margins: 4
                    model: root.panelState.candidateRows
                    interactive: contentHeight > height
                    delegate: Rectangle {
                        id: candidate
                        required property var modelData
                        objectName: "addCandidate_" + modelData.userId
                        width: candidateList.width
                        height: 44
                        radius: 8
                        color: candidateHover.hovered ? AppColors.text8 : "transparent"
                        Row {
                            anchors.fill: parent
                            anchors.leftMargin: 8
                            anchors.rightMargin: 8
                            spacing: 10
                            UserAvatarView {
                                anchors.verticalCenter: parent.verticalCenter
                                size: 28
                                imageUrl: candidate.modelData.avatarUrl
                                name: candidate.modelData.name
                                colorSeed: candidate.modelData.userId
                            }
                            Column {
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width - 38
                                AppText {
                                    width: parent.width
                                    text: candidate.modelData.name
                                    fontSize: 13
                                    weight: 600
                                    elide: Text.ElideRight
                                }
                                AppText {
                                    visible: text !== ""
                                    width: parent.width
                                    text: candidate.modelData.subtitle
                                    fontSize: 11
                                    color: AppColors.text60
                                    elide: Text.ElideRight
                                }
                            }
                        }
                        HoverHandler {
                            id: candidateHover
                            cursorShape: Qt.PointingHandCursor
                        }
                        TapHandler {
                            enabled: !root.panelState.adding
                            onTapped: root.panelState.addUser(candidate.modelData.userId)
                        }
                    }
                }
                AppText {
                    objectName: "addMemberNobody"
                    anchors.centerIn: parent
                    width: parent.width - 24
                    horizontalAlignment: Text.AlignHCenter
                    visible: !root.panelState.loadingColleagues && candidateList.count === 0
                    text: qsTrId("chat.no_colleagues_found")
                    fontSize: 12
                    color: AppColors.text60
                    elide: Text.ElideRight
                }
                AppSpinner {
                    anchors.centerIn: parent
                    visible: root.panelState.loadingColleagues
                    size: 16
                    color: AppColors.text60
                }
            }
            ListView {
                id: memberList
                width: parent.width
                height: parent.height - y
                clip: true
                model: root.panelState.memberRows
                delegate: Item {
                    id: memberRow
                    required property var modelData
                    readonly property string memberName: modelData.name
                    objectName: "roomMember_" + modelData.userId
                    width: memberList.width
                    height: 52
                    Row {
                        anchors.fill: parent
                        spacing: 10
                        UserAvatarView {
                            anchors.verticalCenter: parent.verticalCenter
                            size: 34
                            imageUrl: memberRow.modelData.avatarUrl
                            name: memberRow.modelData.name
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 34 - 10 - 38
                            Row {
                                width: parent.width
                                spacing: 6
                                AppText {
                                    text: memberRow.modelData.name
                                    fontSize: 13
                                    weight: 600
                                }
                                AppBadge {
                                    visible: memberRow.modelData.role === "owner" || memberRow.modelData.role === "admin"
                                    label: memberRow.modelData.role === "owner" ? qsTrId("chat.owner") : qsTrId("chat.admin")
                                    variant: memberRow.modelData.role === "owner" ? ColorRole.Warning : ColorRole.Info
                                    size: AppBadgeLook.Xxs
                                }
                            }
                            AppText {
                                visible: memberRow.modelData.handle !== ""
                                width: parent.width
                                text: "@" + memberRow.modelData.handle
                                fontSize: 11
                                color: AppColors.text60
                            }
                        }
                        ChatMemberActionMenu {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: memberRow.modelData.showsMenu
                            isAdmin: memberRow.modelData.role === "admin"
                            canPost: memberRow.modelData.canPost
                            toggleRoleAction: () => root.panelState.toggleMemberRole(memberRow.modelData.id)
                            togglePostingAction: () => root.panelState.toggleMemberPosting(memberRow.modelData.id)
                            removeAction: () => root.confirmRemove(memberRow.modelData)
                        }
                    }
                    AppDivider {
                        anchors.bottom: parent.bottom
                        width: parent.width
                    }
                }
                AppEmptyState {
                    anchors.centerIn: parent
                    visible: memberList.count === 0
                    maxContentWidth: 300
                    compact: true
                    title: qsTrId("chat.no_results")
                    description: qsTrId("chat.no_members_found_desc")
                    icon: "assets/icons/common/users_bold.svg"
                }
            }
        }

        // Invite links.
        Column {
            width: parent.width
            height: root.height - y
            spacing: 8
            visible: root.panelState.tab === "links"
            AppButton {
                x: I18n.rightToLeft ? parent.width - width : 0
                visible: root.panelState.admin
                objectName: "createInviteLink"
                label: qsTrId("chat.create_invite_link")
                leading: "assets/icons/common/link_outline.svg"
                variant: AppButtonLook.Success
                size: AppButtonLook.Xs
                pressAction: () => root.panelState.addLink()
            }
            ListView {
                id: linkList
                width: parent.width
                height: parent.height - y
                clip: true
                spacing: 8
                model: root.panelState.linkRows
                delegate: Rectangle {
                    id: linkCard
                    required property var modelData
                    width: linkList.width
                    height: 64
                    radius: 12
                    color: "transparent"
                    border.width: 1
                    border.color: AppColors.border
                    Row {
                        anchors.fill: parent
                        anchors.margins: 10
                        spacing: 8
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            asset: "assets/icons/common/link_outline.svg"
                            size: 16
                            color: AppColors.text
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 24 - copyButton.width - (revokeButton.visible ? 40 : 0) - 8
                            AppText {
                                width: parent.width
                                text: linkCard.modelData.address
                                fontSize: 12
                                elide: Text.ElideMiddle
                                LayoutMirroring.enabled: false
                            }
                            AppText {
                                text: I18n.fill(qsTrId("chat.invite_link_usage_count"), [LocaleDigits.localDigits(String(linkCard.modelData.usageCount), I18n.language)])
                                fontSize: 11
                                color: AppColors.text60
                            }
                        }
                        AppButton {
                            id: copyButton
                            anchors.verticalCenter: parent.verticalCenter
                            label: qsTrId("chat.copy_link")
                            leading: "assets/icons/common/copy_1_outline.svg"
                            variant: AppButtonLook.Outline
                            size: AppButtonLook.Xs
                            pressAction: () => root.panelState.copyLink(linkCard.modelData.id)
                        }
                        AppIconButton {
                            id: revokeButton
                            anchors.verticalCenter: parent.verticalCenter
                            visible: root.panelState.admin
                            icon: "assets/icons/common/delete_outline.svg"
                            tooltip: qsTrId("chat.revoke_invite_link")
                            pressAction: () => root.panelState.revoke(linkCard.modelData.id)
                        }
                    }
                }
                AppEmptyState {
                    anchors.centerIn: parent
                    visible: !root.panelState.loadingLinks && linkList.count === 0
                    maxContentWidth: 300
                    compact: true
                    title: qsTrId("chat.no_invite_links")
                    description: qsTrId("chat.no_invite_links_desc")
                    icon: "assets/icons/common/copy_1_bold.svg"
                }
            }
        }

        // Join requests.
        ListView {
            id: requestList
            width: parent.width
            height: root.height - y
            visible: root.panelState.tab === "requests"
            clip: true
            model: root.panelState.requestRows
            delegate: Item {
                id: requestRow
                required property var modelData
                width: requestList.width
                height: 52
                Row {
                    anchors.fill: parent
                    spacing: 10
                    UserAvatarView {
                        anchors.verticalCenter: parent.verticalCenter
                        size: 34
                        imageUrl: requestRow.modelData.avatarUrl
                        name: requestRow.modelData.name
                    }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 34 - 20 - approveButton.width - rejectButton.width - 10
                        text: requestRow.modelData.name
                        fontSize: 13
                        weight: 600
                        elide: Text.ElideRight
                    }
                    AppButton {
                        id: approveButton
                        anchors.verticalCenter: parent.verticalCenter
                        label: qsTrId("chat.approve")
                        variant: AppButtonLook.Success
                        size: AppButtonLook.Xs
                        pressAction: () => root.panelState.approve(requestRow.modelData.id)
                    }
                    AppButton {
                        id: rejectButton
                        anchors.verticalCenter: parent.verticalCenter
                        label: qsTrId("chat.reject")
                        variant: AppButtonLook.Outline
                        size: AppButtonLook.Xs
                        pressAction: () => root.panelState.reject(requestRow.modelData.id)
                    }
                }
            }
            AppEmptyState {
                anchors.centerIn: parent
                visible: !root.panelState.loadingRequests && requestList.count === 0
                maxContentWidth: 300
                compact: true
                title: qsTrId("chat.no_join_requests")
                description: qsTrId("chat.no_join_requests_desc")
                icon: "assets/icons/common/users_bold.svg"
            }
        }
    }
}
