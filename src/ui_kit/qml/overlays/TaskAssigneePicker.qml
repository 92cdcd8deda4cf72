pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Core
import Vesk.UiKit

// The people a task can be given to, with a check mark on each one chosen. The parent passes
// the people offered and the chosen ones (each an object with "id", "displayName",
// "username" and "avatar"); a tap on a row flips its check mark and calls toggleAction with
// the person. See AssigneeSelection for when a rebuild keeps the user's toggles. It hangs
// 6 px under the control that is its parent, like the kit's popovers.
AppAnchoredMenu {
    id: root

    property var people: []
    property var selectedAssignees: []
    property var toggleAction: null
    readonly property AssigneeSelection selection: assignees

    readonly property int peopleCount: (root.people || []).length

    rightToLeft: I18n.rightToLeft
    width: 240
    padding: 6

    AssigneeSelection {
        id: assignees
        people: root.people
        selectedAssignees: root.selectedAssignees
    }

    background: Rectangle {
        radius: 12
        color: AppColors.card
        border.width: 1
        border.color: AppColors.border
    }

    // A child rather than contentItem, which is deferred and would refuse the ids inside.
    Column {
        width: parent.width
        // A pop-up lives in the window's overlay, outside its opener's mirroring.
        LayoutMirroring.enabled: I18n.rightToLeft
        LayoutMirroring.childrenInherit: true
        spacing: 6

        AppSearchField {
            objectName: "assigneeSearch"
            width: parent.width
            placeholder: qsTrId("tasks.assignee_search_hint")
            changeAction: function (text) {
                assignees.searchText = text;
            }
        }

        ListView {
            objectName: "assigneeRows"
            width: parent.width
            visible: root.peopleCount > 0 && assignees.shownRows.length > 0
            height: Math.min(contentHeight, 220)
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: assignees.shownRows
            delegate: Rectangle {
                id: row
                required property int modelData
                readonly property var person: root.people[modelData]
                readonly property bool checked: assignees.selectedIds.indexOf(String(person.id)) >= 0
                objectName: "assigneeRow_" + person.id
                width: ListView.view.width
                height: 36
                radius: 8
                color: rowMouse.containsMouse ? AppColors.text8 : AppColors.withTone(AppColors.text8, 0)
                Behavior on color  {
                    ColorAnimation {
                        duration: AppMotion.hover
                    }
                }

                UserAvatarView {
                    id: avatar
                    anchors.left: parent.left
                    anchors.leftMargin: 6
                    anchors.verticalCenter: parent.verticalCenter
                    size: 18
                    name: row.person.displayName || ""
                    imageUrl: row.person.avatar || ""
                }
                AppText {
                    anchors.left: avatar.right
                    anchors.leftMargin: 8
                    anchors.right: check.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.person.displayName || qsTrId("common.user")
                    fontSize: 12
                    weight: 500
                }
                AppIcon {
                    id: check
                    objectName: "checkMark"
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    visible: row.checked
                    asset: "assets/icons/common/checkmark_outline.svg"
                    size: 14
                    color: AppColors.primary
                }
                MouseArea {
                    id: rowMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        const person = assignees.toggle(row.modelData);
                        if (typeof root.toggleAction === "function") {
                            const action = root.toggleAction;
                            action(person);
                        }
                    }
                }
            }
        }
        // Nobody to offer, or nobody matching the search.
        Column {
            objectName: "assigneeEmpty"
            visible: root.peopleCount === 0 || assignees.shownRows.length === 0
            width: parent.width
            topPadding: 8
            bottomPadding: 8
            spacing: 2
            AppText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.peopleCount === 0 ? qsTrId("tasks.unassigned") : qsTrId("common.no_users_found")
                fontSize: 12
                weight: 600
            }
            AppText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: root.peopleCount === 0 ? qsTrId("tasks.unassigned_desc") : qsTrId("common.no_users_found_desc")
                fontSize: 11
                color: AppColors.text60
            }
        }
    }
}
