pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Workspaces

// The members tab: the invitation (for those who may manage members), the count and the
// search, and the member rows as the form decides them. Role changes and removals made here
// wait for the dialog's Save.
Item {
    id: root

    required property WorkspaceMembersForm form
    property PeopleDirectory directory: null

    readonly property alias scroller: scroller
    readonly property bool showTopEdge: scroller.contentY > 2
    readonly property bool showBottomEdge: scroller.contentHeight - scroller.height > 2 && scroller.contentY < scroller.contentHeight - scroller.height - 2

    function scrollListBy(distance) {
        scrollAnimation.to = Math.max(0, Math.min(scroller.contentHeight - scroller.height, scroller.contentY + distance));
        scrollAnimation.restart();
    }

    NumberAnimation {
        id: scrollAnimation
        target: scroller
        property: "contentY"
        duration: 200
        easing.type: Easing.BezierSpline
        easing.bezierCurve: AppMotion.easeOutCubic
    }

    // The edge controls stand over the scroll view, outside its content, so that they stay at
    // the edges while the list scrolls under them.
    Flickable {
        id: scroller
        objectName: "membersScroller"
        anchors.fill: parent
        contentHeight: column.implicitHeight + 12 + 16
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            x: 20
            y: 12
            width: scroller.width - 40
            spacing: 12

            Column {
                width: parent.width
                spacing: 12
                visible: root.form.canManageMembers

                Item {
                    width: parent.width
                    height: picker.implicitHeight

                    UserMentionPicker {
                        id: picker
                        objectName: "invitePicker"
                        anchors.left: parent.left
                        anchors.right: inviteControls.left
                        anchors.rightMargin: 8
                        controller: root.form.inviteText
                        directory: root.directory
                        size: AppTextField.Md
                        hint: qsTrId("workspace.members_tab.invite_placeholder")
                        excludedIdentifiers: root.form.excludedIdentifiers
                        selectedAction: person => root.form.pick(person)
                        submittedAction: () => root.form.invite()
                    }
                    Row {
                        id: inviteControls
                        anchors.right: parent.right
                        anchors.verticalCenter: picker.verticalCenter
                        spacing: 6
                        WorkspaceRoleDropdown {
                            anchors.verticalCenter: parent.verticalCenter
                            height: 24
                            value: root.form.inviteRole
                            changedAction: role => root.form.inviteRole = role
                        }
                        AppButton {
                            objectName: "inviteButton"
                            anchors.verticalCenter: parent.verticalCenter
                            label: qsTrId("workspace.members_tab.invite_button")
                            variant: AppButtonLook.Primary
                            size: AppButtonLook.Xs
                            borderRadius: 999
                            isLoading: root.form.inviting
                            pressAction: root.form.canInvite ? () => root.form.invite() : null
                        }
                    }
                }
                AppText {
                    text: qsTrId("workspace.members_tab.members_section_title")
                    fontSize: 13
                    weight: 700
                }
            }

            Item {
                width: parent.width
                height: Math.max(countLabel.implicitHeight, 32)
                AppText {
                    id: countLabel
                    objectName: "countLabel"
                    anchors.left: parent.left
                    anchors.right: search.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: I18n.fill(qsTrId("workspace.members_tab.members_count_label"), [LocaleDigits.localDigits(String(root.form.count), I18n.language)])
                    fontSize: 13
                    color: AppColors.text80
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                }
                AppSearchField {
                    id: search
                    objectName: "memberSearch"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 200
                    height: 32
                    placeholder: qsTrId("workspace.members_tab.search_placeholder")
                    changeAction: text => root.form.searchText = text
                }
            }

            Rectangle {
                objectName: "memberList"
                visible: root.form.emptyState === WorkspaceMembersForm.NotEmpty
                width: parent.width
                height: rows.implicitHeight
                radius: 16
                color: "transparent"
                border.width: 1
                border.color: AppColors.border

                Column {
                    id: rows
                    width: parent.width

                    Repeater {
                        model: root.form.rows

                        WorkspaceMemberRowView {
                            required property workspaceMemberRow modelData
                            required property int index
                            width: rows.width
                            row: modelData
                            showsDivider: index > 0
                            roleAction: role => root.form.setPendingRole(modelData.id, role)
                            removeAction: () => root.form.markForRemoval(modelData.id)
                        }
                    }
                }
            }

            AppEmptyState {
                objectName: "noMembers"
                visible: root.form.emptyState === WorkspaceMembersForm.NoMembers
                width: parent.width
                maxContentWidth: 320
                compact: true
                title: qsTrId("workspace.members_tab.no_members_found")
                description: qsTrId("workspace.members_tab.no_members_desc")
                icon: "assets/icons/common/users_bold.svg"
            }

            AppEmptyState {
                objectName: "membersOffline"
                visible: root.form.emptyState === WorkspaceMembersForm.Offline
                width: parent.width
                maxContentWidth: 320
                offline: true
                actionHandler: () => root.form.retry()
            }
        }
    }

    // Shades along the edges where more of the list lies beyond.
    Rectangle {
        objectName: "topShade"
        anchors.top: parent.top
        width: parent.width
        height: 24
        opacity: root.showTopEdge ? 1 : 0
        visible: opacity > 0
        gradient: Gradient {
            GradientStop {
                position: 0
                color: AppColors.card
            }
            GradientStop {
                position: 1
                color: AppColors.withTone(AppColors.card, 0)
            }
        }
        Behavior on opacity  {
            NumberAnimation {
                duration: 150
            }
        }
    }
    Rectangle {
        objectName: "bottomShade"
        anchors.bottom: parent.bottom
        width: parent.width
        height: 24
        opacity: root.showBottomEdge ? 1 : 0
        visible: opacity > 0
        gradient: Gradient {
            GradientStop {
                position: 0
                color: AppColors.withTone(AppColors.card, 0)
            }
            GradientStop {
                position: 1
                color: AppColors.card
            }
        }
        Behavior on opacity  {
            NumberAnimation {
                duration: 150
            }
        }
    }

    AppIconButton {
        objectName: "scrollUp"
        anchors.top: parent.top
        anchors.topMargin: 4
        anchors.horizontalCenter: parent.horizontalCenter
        size: 24
        icon: "assets/icons/common/arrow_up_2_outline.svg"
        tooltip: ""
        opacity: root.showTopEdge ? 1 : 0
        visible: opacity > 0
        pressAction: () => root.scrollListBy(-60)
        Behavior on opacity  {
            NumberAnimation {
                duration: 150
            }
        }
    }
    AppIconButton {
        objectName: "scrollDown"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 4
        anchors.horizontalCenter: parent.horizontalCenter
        size: 24
        icon: "assets/icons/common/arrow_down_2_outline.svg"
        tooltip: ""
        opacity: root.showBottomEdge ? 1 : 0
        visible: opacity > 0
        pressAction: () => root.scrollListBy(60)
        Behavior on opacity  {
            NumberAnimation {
                duration: 150
            }
        }
    }
}
