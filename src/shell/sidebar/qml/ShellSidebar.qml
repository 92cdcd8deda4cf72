import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// The navigation column of the wide layout: the workspace switcher, then Home and Projects, the
// module tools and the pinned projects in a scrolling area, and the create-new control at the
// foot. 224 wide, or a 32-wide column of icons while collapsed.
Item {
    id: root

    required property ShellSidebarModel sidebar
    required property WorkspaceSwitcherViewModel switcher
    // The settings' calendar for the workspace menu's invitation dates.
    property int calendar: CalendarDates.Shamsi
    required property CreateNewActions createNew
    property var comingSoonAction: null
    property var membersAction: null
    property var settingsAction: null
    property var createWorkspaceAction: null

    readonly property bool expanded: sidebar.expanded
    readonly property var emphasized: [0.05, 0, 0.133333, 0.06, 0.166666, 0.4, 0.208333, 0.82, 0.25, 1, 1, 1]

    objectName: "appSidebar"
    width: expanded ? 224 : 32
    clip: true
    Accessible.name: "Main navigation sidebar"
    Behavior on width  {
        NumberAnimation {
            duration: 200
            easing.type: Easing.BezierSpline
            easing.bezierCurve: root.emphasized
        }
    }

    // As wide as the sidebar: every entry narrows with it to its icon cell at the start edge.
    Column {
        anchors.left: parent.left
        width: root.width
        height: parent.height
        spacing: 12

        WorkspaceSwitcher {
            id: switcherButton
            objectName: "sidebarWorkspaceSwitcher"
            switcher: root.switcher
            calendar: root.calendar
            isSidebarExpanded: root.expanded
            upgradePlanAction: root.comingSoonAction
            subscriptionPlanAction: root.comingSoonAction
            membersAction: root.membersAction
            settingsAction: root.settingsAction
            walletAction: root.comingSoonAction
            createWorkspaceAction: root.createWorkspaceAction
        }

        // The entries reach the sidebar by id: the mail entry's pill goes to the item's loader,
        // which refuses components bound to this file.
        // qmllint disable unqualified
        Flickable {
            id: scroller
            width: root.width
            height: parent.height - switcherButton.height - createControl.height - 24
            contentHeight: sections.height + 8
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            // The repeaters count the entries and each item reads its entry by index: a new
            // list of the same length (a badge that changed) updates the items in place
            // instead of making every item again.
            Column {
                id: sections
                width: root.width
                spacing: 16

                SidebarSection {
                    sidebarExpanded: root.expanded
                    Repeater {
                        model: root.sidebar.mainEntries.length
                        delegate: SidebarNavItem {
                            required property int index
                            entry: root.sidebar.mainEntries[index]
                            sidebarExpanded: root.expanded
                            tapAction: function () {
                                root.sidebar.tap(entry.id);
                            }
                        }
                    }
                }

                SidebarSection {
                    title: qsTrId("sidebar.tools")
                    sidebarExpanded: root.expanded
                    Repeater {
                        model: root.sidebar.toolEntries.length
                        delegate: SidebarNavItem {
                            required property int index
                            entry: root.sidebar.toolEntries[index]
                            sidebarExpanded: root.expanded
                            trailing: entry.locked ? upgradePill : null
                            tapAction: function () {
                                root.sidebar.tap(entry.id);
                            }
                        }
                    }
                }

                SidebarSection {
                    objectName: "pinnedProjectsSection"
                    title: qsTrId("sidebar.pinned_projects")
                    sidebarExpanded: root.expanded
                    collapsible: true
                    open: root.sidebar.pinnedOpen
                    hasItems: root.sidebar.pinnedEntries.length > 0
                    toggleAction: function () {
                        root.sidebar.togglePinnedSection();
                    }

                    AppText {
                        visible: root.sidebar.pinnedEntries.length === 0 && root.expanded
                        width: 224
                        leftPadding: 8
                        rightPadding: 8
                        topPadding: 4
                        bottomPadding: 4
                        text: qsTrId("sidebar.no_pinned_projects")
                        fontSize: 12
                        color: AppColors.text60
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Repeater {
                        model: root.sidebar.pinnedEntries.length
                        delegate: SidebarNavItem {
                            required property int index
                            entry: root.sidebar.pinnedEntries[index]
                            sidebarExpanded: root.expanded
                            tapAction: function () {
                                root.sidebar.tap(entry.id);
                            }
                        }
                    }
                }
            }
        }

        // qmllint enable unqualified
        CreateNewControl {
            id: createControl
            actions: root.createNew
            isSidebarExpanded: root.expanded
            currentModuleId: root.sidebar.currentModuleId
        }
    }

    Component {
        id: upgradePill
        AppBadge {
            objectName: "mailUpgradePill"
            label: qsTrId("project_header.upgrade_plan")
            variant: ColorRole.Secondary
            badgeStyle: AppBadgeLook.Soft
            size: AppBadgeLook.Xs
            leading: Component {
                AppIcon {
                    asset: "assets/icons/common/star_5_bold.svg"
                    size: 10
                    color: AppColors.primary
                }
            }
        }
    }
}
