import QtQuick
import Vesk.Core
import Vesk.UiKit

// The user menu: the user's avatar (its picture opens the preview), name and phone or e-mail,
// then profile details, sessions and, apart, the sign-out. 240 wide; the entries scroll when
// the height given is too small for them. playEntrance() brings the entries in one after the
// other.
AppMenuPanel {
    id: root

    property string title: ""
    property string subtitle: ""
    property string avatarUrl: ""
    property var profileAction: null
    property var sessionsAction: null
    property var signOutAction: null
    // The most the panel may take.
    property real maxHeight: 720

    function run(action) {
        if (typeof action === "function")
            action();
    }
    function playEntrance() {
        entrance.restart();
    }

    // The entries come in one after the other: profile details and sessions fade and slide
    // in from the start side, the sign-out only fades in.
    ParallelAnimation {
        id: entrance
        SequentialAnimation {
            PropertyAction {
                targets: [profileItem, sessionsItem, logoutItem]
                property: "opacity"
                value: 0
            }
            PropertyAction {
                targets: [profileShift, sessionsShift]
                property: "x"
                value: root.LayoutMirroring.enabled ? 12 : -12
            }
        }
        SequentialAnimation {
            PauseAnimation {
                duration: 20
            }
            ParallelAnimation {
                NumberAnimation {
                    target: profileItem
                    property: "opacity"
                    to: 1
                    duration: 120
                }
                NumberAnimation {
                    target: profileShift
                    property: "x"
                    to: 0
                    duration: 120
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: AppMotion.easeOutCubic
                }
            }
        }
        SequentialAnimation {
            PauseAnimation {
                duration: 70
            }
            ParallelAnimation {
                NumberAnimation {
                    target: sessionsItem
                    property: "opacity"
                    to: 1
                    duration: 120
                }
                NumberAnimation {
                    target: sessionsShift
                    property: "x"
                    to: 0
                    duration: 120
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: AppMotion.easeOutCubic
                }
            }
        }
        SequentialAnimation {
            PauseAnimation {
                duration: 95
            }
            NumberAnimation {
                target: logoutItem
                property: "opacity"
                to: 1
                duration: 120
            }
        }
    }

    // Scrolls only when the window is too low for the whole menu.
    Flickable {
        objectName: "userMenuBody"
        implicitWidth: 228
        implicitHeight: Math.min(entries.implicitHeight, root.maxHeight - 12)
        width: implicitWidth
        height: implicitHeight
        contentHeight: entries.implicitHeight
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: entries
            width: 228
            spacing: 4

            Row {
                objectName: "userMenuHeader"
                width: 228
                spacing: 10
                topPadding: 4
                bottomPadding: 4
                leftPadding: 4
                UserAvatarView {
                    size: 40
                    imageUrl: root.avatarUrl
                    name: root.title
                    previewEnabled: root.avatarUrl.trim() !== ""
                    previewTitle: root.title
                }
                Column {
                    width: 228 - 58
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    AppText {
                        width: parent.width
                        text: root.title
                        fontSize: 13
                        weight: 700
                        maximumLineCount: 2
                        wrapMode: Text.Wrap
                        elide: Text.ElideRight
                    }
                    AppText {
                        width: parent.width
                        visible: root.subtitle !== ""
                        text: LocaleDigits.localDigits(root.subtitle, I18n.language)
                        fontSize: 11
                        color: AppColors.text60
                        maximumLineCount: 2
                        wrapMode: Text.Wrap
                        elide: Text.ElideRight
                    }
                }
            }
            AppDivider {
                width: 228
            }
            AppDropdownItem {
                id: profileItem
                objectName: "profileDetailsItem"
                width: 228
                label: qsTrId("user_profile.profile_details")
                transform: Translate {
                    id: profileShift
                }
                leading: Component {
                    AppIcon {
                        asset: "assets/icons/common/user_circle_outline.svg"
                        size: 14
                        color: AppColors.text
                    }
                }
                tapAction: () => root.run(root.profileAction)
            }
            AppDropdownItem {
                id: sessionsItem
                objectName: "activeSessionsItem"
                width: 228
                label: qsTrId("user_profile.active_sessions")
                transform: Translate {
                    id: sessionsShift
                }
                leading: Component {
                    AppIcon {
                        asset: "assets/icons/common/pc_outline.svg"
                        size: 14
                        color: AppColors.text
                    }
                }
                tapAction: () => root.run(root.sessionsAction)
            }
            AppDivider {
                width: 228
            }
            AppDropdownItem {
                id: logoutItem
                objectName: "logoutItem"
                width: 228
                label: qsTrId("user_profile.logout")
                variant: AppDropdownItemLook.Error
                tapAction: () => root.run(root.signOutAction)
            }
        }
    }
}
