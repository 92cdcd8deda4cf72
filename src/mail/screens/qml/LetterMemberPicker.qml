pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vesk.UiKit
import Vesk.Mail

// The panel in which the composer chooses people: a search over the members' names and roles,
// one row per member with a check mark on those already chosen, three skeleton rows while the
// members load and an empty state when nobody matches. A tap flips the mark at once and hands
// the person to `selectAction`; the panel stays open.
Rectangle {
    id: root

    property var members: []
    property var selected: []
    property var selectAction: null
    property bool loading: false

    readonly property LetterMemberPickerModel picker: pickerModel

    objectName: "letterMemberPicker"
    implicitWidth: 240
    implicitHeight: column.implicitHeight + 16
    radius: 12
    color: AppColors.card
    border.width: 1
    border.color: AppColors.border

    LetterMemberPickerModel {
        id: pickerModel
        members: root.members
        selected: root.selected
        loading: root.loading
        onPicked: person => {
            if (typeof root.selectAction === "function")
                root.selectAction(person);
        }
    }

    Column {
        id: column
        x: 8
        y: 8
        width: parent.width - 16
        spacing: 6

        AppSearchField {
            objectName: "memberSearch"
            width: parent.width
            placeholder: qsTrId("mail.search_members")
            changeAction: function (text) {
                pickerModel.query = text;
            }
        }

        ListView {
            id: list
            objectName: "memberList"
            width: parent.width
            height: Math.min(220, contentHeight)
            visible: !pickerModel.showsSkeleton
            clip: true
            model: pickerModel.rows
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                policy: ScrollBar.AlwaysOn
            }
            delegate: Rectangle {
                id: row
                required property var modelData
                objectName: "memberRow_" + modelData.id
                width: list.width
                height: 36
                radius: 8
                color: hover.hovered ? AppColors.text8 : "transparent"
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    x: 8
                    width: parent.width - 16
                    spacing: 8
                    UserAvatarView {
                        anchors.verticalCenter: parent.verticalCenter
                        size: 18
                        imageUrl: row.modelData.avatar
                        name: row.modelData.displayName
                    }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 18 - 16 - 16
                        text: row.modelData.displayName
                        fontSize: 12
                    }
                    AppIcon {
                        objectName: "memberCheck"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: row.modelData.checked
                        asset: "assets/icons/common/checkmark_outline.svg"
                        size: 16
                        color: AppColors.primary
                    }
                }
                HoverHandler {
                    id: hover
                    cursorShape: Qt.PointingHandCursor
                }
                TapHandler {
                    onTapped: pickerModel.toggle(row.modelData.id)
                }
            }
        }
        // Below the list rather than as its footer: the list makes its footer outside this
        // file's context, which Qt 6.4 refuses for a bound component.
        AppEmptyState {
            objectName: "membersEmpty"
            width: parent.width
            visible: pickerModel.showsEmptyState
            compact: true
            maxContentWidth: parent.width
            icon: "assets/icons/common/users_outline.svg"
            title: qsTrId("mail.no_members")
            description: qsTrId("mail.no_members_desc")
        }

        AppLoadingSkeleton {
            objectName: "membersSkeleton"
            width: parent.width
            visible: pickerModel.showsSkeleton
            layout: AppLoadingSkeleton.Rows
            itemCount: 3
        }
    }
}
