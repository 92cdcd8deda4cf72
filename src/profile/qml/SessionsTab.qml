import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Profile

// The devices signed in to the account: this device first, then every other one with its last
// activity; one other session or all of them can be ended after a confirmation. The list is
// the window's and loads once; the retry actions load it again.
Item {
    id: root

    required property ProfileScreens screens
    readonly property SessionsViewModel sessions: screens.sessions
    readonly property bool offline: screens.offline

    readonly property bool showSkeleton: sessions.isLoading && !sessions.hasLoaded
    readonly property bool showError: sessions.showsError
    readonly property var current: sessions.current
    readonly property var otherRows: sessions.others
    readonly property int otherCount: otherRows.length

    function askToEnd(row) {
        AppDialogs.showUniqueDialog(confirm, root, "terminate_session", true, {
                "allOthers": false,
                "sessionTitle": row.title,
                "sessionSubtitle": row.subtitle,
                "ipAddress": row.ipAddress
            }, answer => {
                if (answer === true)
                    root.sessions.terminate(row.id);
            });
    }
    function askToEndOthers() {
        AppDialogs.showUniqueDialog(confirm, root, "terminate_session", true, {
                "allOthers": true,
                "count": root.otherCount
            }, answer => {
                if (answer === true)
                    root.sessions.terminateOthers();
            });
    }

    objectName: "sessionsTab"
    // The kept list shows at once; only a first opening asks the server.
    Component.onCompleted: root.sessions.load(false)

    Connections {
        target: root.sessions
        function onSessionTerminated() {
            root.screens.toast(qsTrId("user_profile.sessions_tab.session_terminated"), true);
        }
        function onOtherSessionsTerminated() {
            root.screens.toast(qsTrId("user_profile.sessions_tab.terminate_all_success"), true);
        }
        function onTerminateFailed(message) {
            root.screens.toast(message, false);
        }
    }

    Component {
        id: confirm
        TerminateSessionDialog {
        }
    }

    // Placeholder blocks in the shape of the two cards while the first load runs: this
    // device's card (a round icon and two lines), then a card of two rows with a divider, all
    // under one shimmer. The shimmer exists only while the skeleton does, so nothing runs at
    // rest.
    Loader {
        objectName: "sessionsSkeleton"
        active: root.showSkeleton
        visible: active
        width: parent.width
        sourceComponent: Column {
            spacing: 12
            LayoutMirroring.enabled: I18n.rightToLeft
            LayoutMirroring.childrenInherit: true

            SkeletonShimmer {
                id: shimmer
            }
            Rectangle {
                width: parent.width
                height: 64
                radius: 14
                color: "transparent"
                border.width: 1
                border.color: AppColors.border
                SkeletonInfoRow {
                    anchors.fill: parent
                    anchors.leftMargin: 14
                    anchors.rightMargin: 14
                    shimmer: shimmer
                    showTrailing: false
                }
            }
            Rectangle {
                width: parent.width
                height: 2 * 56 + 1
                radius: 14
                color: "transparent"
                border.width: 1
                border.color: AppColors.border
                Column {
                    anchors.fill: parent
                    anchors.leftMargin: 14
                    anchors.rightMargin: 14
                    SkeletonInfoRow {
                        width: parent.width
                        height: 56
                        shimmer: shimmer
                    }
                    AppDivider {
                        width: parent.width
                    }
                    SkeletonInfoRow {
                        width: parent.width
                        height: 56
                        shimmer: shimmer
                    }
                }
            }
        }
    }

    AppEmptyState {
        objectName: "sessionsError"
        anchors.centerIn: parent
        visible: root.showError
        compact: true
        offline: true
        maxContentWidth: 460
        title: root.sessions.errorMessage
        description: qsTrId("common.offline_desc")
        actionHandler: () => root.sessions.load(true)
    }

    Flickable {
        objectName: "sessionsList"
        anchors.fill: parent
        visible: !root.showSkeleton && !root.showError
        contentHeight: list.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: list
            width: parent.width
            spacing: 10
            LayoutMirroring.enabled: I18n.rightToLeft
            LayoutMirroring.childrenInherit: true

            // A column does not mirror its children's x: the title takes the full width so that
            // its alignment puts it on the start side.
            AppText {
                objectName: "currentSessionTitle"
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                text: qsTrId("user_profile.sessions_tab.current_session_title")
                fontSize: 13
                weight: 700
            }
            Rectangle {
                objectName: "currentSession"
                width: parent.width
                height: 64
                radius: 14
                color: AppColors.card
                border.width: 1
                border.color: AppColors.border

                Rectangle {
                    id: currentBadge
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    width: 36
                    height: 36
                    radius: 18
                    color: AppColors.textTone(6)
                    AppIcon {
                        anchors.centerIn: parent
                        asset: root.current.icon
                        size: 16
                        color: AppColors.text
                    }
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.left: currentBadge.right
                    anchors.leftMargin: 10
                    anchors.right: thisDevice.left
                    anchors.rightMargin: 10
                    spacing: 2
                    AppText {
                        horizontalAlignment: Text.AlignLeft
                        objectName: "currentTitle"
                        width: parent.width
                        text: LocaleDigits.localDigits(root.current.title, I18n.language)
                        fontSize: 13
                        weight: 600
                        maximumLineCount: 1
                        elide: Text.ElideRight
                    }
                    AppText {
                        horizontalAlignment: Text.AlignLeft
                        width: parent.width
                        visible: text !== ""
                        text: LocaleDigits.localDigits(root.current.detail, I18n.language)
                        fontSize: 11
                        color: AppColors.text60
                        maximumLineCount: 1
                        elide: Text.ElideRight
                    }
                }
                AppBadge {
                    id: thisDevice
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    label: qsTrId("user_profile.sessions_tab.current_session_badge")
                    variant: ColorRole.Success
                }
            }

            Item {
                width: parent.width
                height: 32
                AppText {
                    horizontalAlignment: Text.AlignLeft
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.left: parent.left
                    text: qsTrId("user_profile.sessions_tab.other_sessions_title")
                    fontSize: 13
                    weight: 700
                }
                AppButton {
                    objectName: "endOthersButton"
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.right: parent.right
                    visible: root.otherCount > 0
                    label: qsTrId("user_profile.sessions_tab.terminate_other_sessions")
                    variant: AppButtonLook.Outline
                    size: AppButtonLook.Xs
                    borderRadius: 999
                    isLoading: root.sessions.isEndingOthers
                    pressAction: () => root.askToEndOthers()
                }
            }

            Rectangle {
                objectName: "otherSessions"
                visible: root.otherCount > 0
                width: parent.width
                height: others.implicitHeight
                radius: 14
                color: AppColors.card
                border.width: 1
                border.color: AppColors.border
                clip: true

                Column {
                    id: others
                    width: parent.width

                    // qmllint disable unqualified
                    Repeater {
                        model: root.otherRows
                        delegate: Item {
                            id: row
                            required property var modelData
                            required property int index
                            objectName: "sessionRow_" + modelData.id
                            width: others.width
                            height: 60

                            AppDivider {
                                visible: row.index > 0
                                width: parent.width
                            }
                            Rectangle {
                                id: rowBadge
                                anchors.verticalCenter: parent.verticalCenter
                                anchors.left: parent.left
                                anchors.leftMargin: 12
                                width: 32
                                height: 32
                                radius: 16
                                color: AppColors.textTone(6)
                                AppIcon {
                                    anchors.centerIn: parent
                                    asset: row.modelData.icon
                                    size: 16
                                    color: AppColors.text
                                }
                            }
                            Column {
                                anchors.verticalCenter: parent.verticalCenter
                                anchors.left: rowBadge.right
                                anchors.leftMargin: 10
                                anchors.right: endButton.left
                                anchors.rightMargin: 10
                                spacing: 2
                                AppText {
                                    horizontalAlignment: Text.AlignLeft
                                    width: parent.width
                                    text: LocaleDigits.localDigits(row.modelData.title, I18n.language)
                                    fontSize: 13
                                    weight: 600
                                    maximumLineCount: 1
                                    elide: Text.ElideRight
                                }
                                AppText {
                                    horizontalAlignment: Text.AlignLeft
                                    width: parent.width
                                    text: LocaleDigits.localDigits(row.modelData.lastActive, I18n.language)
                                    fontSize: 11
                                    color: AppColors.text60
                                    maximumLineCount: 1
                                    elide: Text.ElideRight
                                }
                            }
                            AppButton {
                                id: endButton
                                objectName: "endSessionButton"
                                anchors.verticalCenter: parent.verticalCenter
                                anchors.right: parent.right
                                anchors.rightMargin: 12
                                label: qsTrId("user_profile.sessions_tab.terminate_button")
                                variant: AppButtonLook.Outline
                                size: AppButtonLook.Xs
                                borderRadius: 999
                                // Disabled while its removal runs: no second request.
                                isLoading: row.modelData.busy
                                pressAction: () => root.askToEnd(row.modelData)
                            }
                        }
                    }
                }
            }

            AppEmptyState {
                objectName: "noOtherSessions"
                visible: root.otherCount === 0
                width: parent.width
                compact: true
                offline: root.offline
                maxContentWidth: root.offline ? 460 : 340
                title: root.offline ? "" : qsTrId("user_profile.sessions_tab.no_other_sessions")
                description: root.offline ? "" : qsTrId("user_profile.sessions_tab.no_other_sessions_desc")
                icon: root.offline ? "" : "assets/icons/common/imac_bold.svg"
                actionHandler: root.offline ? () => root.sessions.load(true) : null
            }
        }
    }
}
