import QtQuick
import QtQuick.Controls.Basic
import Vesk.UiKit
import Vesk.Workspaces

// The search box in which the user finds a person and picks one. Two or more typed characters
// search the people directory (or, with a workspace, the members it may add to a project)
// 300 ms after the last keystroke; the people drop down in a floating list under the field,
// the arrow keys move through them and Enter or a click picks one, whose name (or handle, when
// the text starts with "@") is written into the field. People the caller already has are left
// out. MemberSearchState decides all of it; this file only draws it.
// The file is not bound to its components (the field's prefix and suffix go to its loaders,
// which cannot make bound ones), so the delegates' lines that reach outside turn the
// unqualified-access check off.
Item {
    id: root

    // The field's text, owned by the caller.
    required property AppTextController controller
    property AppFocusNode focusNode: null
    // Where people are searched: the window's directory.
    property PeopleDirectory directory: null
    // Called with the picked userLookupResult.
    property var selectedAction: null
    // Called with the text after every edit, and with the text a pick wrote.
    property var changedAction: null
    // Called with the text on Enter, unless the Enter picks a person.
    property var submittedAction: null
    property string hint: ""
    property int size: AppTextField.Sm
    // Shown at the end inside the field (a role choice, an add button).
    property Component trailing: null
    property string workspaceId: ""
    // Identifiers, handles, names or phone numbers of the people to leave out.
    property var excludedIdentifiers: []
    // The kit's motion switch (reduced motion, screenshots).
    property bool motionEnabled: true

    readonly property MemberSearchState search: searchState
    readonly property bool listOpen: list.visible

    function call(action, value) {
        if (typeof action === "function")
            action(value);
    }

    implicitWidth: field.implicitWidth
    implicitHeight: field.implicitHeight

    MemberSearchState {
        id: searchState
        directory: root.directory
        controller: root.controller
        workspaceId: root.workspaceId
        excludedIdentifiers: root.excludedIdentifiers
        focused: field.focused
        onPicked: (person, text) => {
            field.forceEditorFocus();
            root.call(root.selectedAction, person);
            root.call(root.changedAction, text);
        }
    }

    Keys.onPressed: event => {
        event.accepted = searchState.handleKey(event.key);
    }

    AppTextField {
        id: field
        objectName: "field"
        width: parent.width
        pill: true
        size: root.size
        hint: root.hint
        controller: root.controller
        focusNode: root.focusNode
        onEdited: text => root.call(root.changedAction, text)
        onSubmitted: text => {
            // That Enter picks the highlighted person instead.
            if (searchState.listShown && searchState.highlightedIndex >= 0 && searchState.resultCount > 0)
                return;
            root.call(root.submittedAction, text);
        }
        prefix: Component {
            AppIcon {
                asset: "assets/icons/common/search_outline.svg"
                size: 16
                color: AppColors.text60
            }
        }
        suffix: Component {
            Row {
                spacing: 6
                visible: searchState.loading || root.trailing !== null // qmllint disable unqualified
                AppSpinner {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: searchState.loading // qmllint disable unqualified
                    size: 14
                    color: AppColors.text60
                    motionEnabled: root.motionEnabled // qmllint disable unqualified
                }
                Loader {
                    anchors.verticalCenter: parent.verticalCenter
                    active: root.trailing !== null // qmllint disable unqualified
                    sourceComponent: root.trailing // qmllint disable unqualified
                }
            }
        }
    }

    Popup {
        id: list
        objectName: "list"

        readonly property bool rightToLeft: root.LayoutMirroring.enabled

        parent: field
        visible: searchState.listShown
        width: Math.max(280, field.width > 0 ? field.width : 320)
        height: Math.min(260, panel.implicitHeight)
        x: rightToLeft ? field.width - width : 0
        y: field.height + 6
        padding: 0
        focus: false
        modal: false
        dim: false
        closePolicy: Popup.CloseOnPressOutsideParent
        transformOrigin: rightToLeft ? Popup.TopRight : Popup.TopLeft
        background: null
        onClosed: searchState.closeList()

        enter: Transition {
            NumberAnimation {
                property: "opacity"
                from: 0
                to: 1
                duration: 120
                easing.type: Easing.BezierSpline
                easing.bezierCurve: AppMotion.easeOutCubic
            }
            NumberAnimation {
                property: "scale"
                from: 0.95
                to: 1
                duration: 120
                easing.type: Easing.BezierSpline
                easing.bezierCurve: AppMotion.easeOutCubic
            }
        }

        // The panel is the popup's content rather than its contentItem, which Qt makes late:
        // the views inside are named here.
        Item {
            id: panel
            objectName: "panel"
            anchors.fill: parent
            implicitHeight: 12 + (searchState.content === MemberSearchState.Rows ? rows.contentHeight : searchState.content === MemberSearchState.Placeholders ? placeholders.implicitHeight : empty.implicitHeight + 24)
            LayoutMirroring.enabled: list.rightToLeft
            LayoutMirroring.childrenInherit: true

            AppShadow {
                readonly property var shadow: AppColors.cardShadow()
                anchors.fill: parent
                radius: 16
                blur: shadow.blurRadius
                offsetX: shadow.offsetX
                offsetY: shadow.offsetY
                color: shadow.color
            }
            Rectangle {
                anchors.fill: parent
                radius: 16
                color: AppColors.card
                border.width: 1
                border.color: AppColors.border
            }

            Item {
                anchors.fill: parent
                anchors.margins: 6
                clip: true

                Column {
                    id: placeholders
                    objectName: "placeholders"
                    visible: searchState.content === MemberSearchState.Placeholders
                    width: parent.width
                    Repeater {
                        model: [[130, 80], [95, 65]]
                        Item {
                            id: placeholder
                            required property var modelData
                            width: placeholders.width // qmllint disable unqualified
                            height: 44
                            SkeletonBone {
                                id: circle
                                x: 8
                                anchors.verticalCenter: parent.verticalCenter
                                width: 32
                                height: 32
                                circle: true
                                motionEnabled: root.motionEnabled // qmllint disable unqualified
                            }
                            Column {
                                anchors.left: circle.right
                                anchors.leftMargin: 10
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 6
                                SkeletonBone {
                                    width: placeholder.modelData[0]
                                    height: 10
                                    borderRadius: 4
                                    motionEnabled: root.motionEnabled // qmllint disable unqualified
                                }
                                SkeletonBone {
                                    width: placeholder.modelData[1]
                                    height: 8
                                    borderRadius: 4
                                    motionEnabled: root.motionEnabled // qmllint disable unqualified
                                }
                            }
                        }
                    }
                }

                ListView {
                    id: rows
                    objectName: "rows"
                    visible: searchState.content === MemberSearchState.Rows
                    anchors.fill: parent
                    boundsBehavior: Flickable.StopAtBounds
                    model: searchState.people
                    currentIndex: searchState.highlightedIndex
                    highlightFollowsCurrentItem: false
                    delegate: AppUserListRow {
                        required property userLookupResult modelData
                        required property int index
                        objectName: "row" + index
                        width: rows.width // qmllint disable unqualified
                        user: modelData
                        highlighted: index === searchState.highlightedIndex // qmllint disable unqualified
                        tapAction: function () {
                            searchState.pick(index); // qmllint disable unqualified
                        }
                    }
                    onCurrentIndexChanged: {
                        if (currentIndex >= 0)
                            positionViewAtIndex(currentIndex, ListView.Contain);
                    }
                }

                AppText {
                    id: empty
                    objectName: "noPeople"
                    visible: searchState.content === MemberSearchState.NoPeople
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, parent.width)
                    text: qsTrId("common.no_users_found")
                    fontSize: 12
                    color: AppColors.text80
                    horizontalAlignment: Text.AlignHCenter
                }
            }
        }
    }
}
