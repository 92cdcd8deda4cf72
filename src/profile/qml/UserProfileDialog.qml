import QtQuick
import QtQuick.Templates as T
import Vesk.Core
import Vesk.UiKit
import Vesk.Media
import Vesk.Profile

// The signed-in user's own dialog: the avatar with its change and preview, the profile form
// and the sessions list, on two tabs. Unsaved edits or a running save keep it open against
// Escape and taps outside; switching tabs keeps the edits.
AppDialog {
    id: root

    required property ProfileScreens screens
    // The shell's current user, or null.
    property var user: null
    // 0: details, 1: sessions.
    property int initialTab: 0
    property int currentTab: initialTab
    property var visitedTabs: [initialTab]
    // Replaces the file choice and the cropper in tests: called with a callback that takes the
    // data address or null.
    property var pickAvatarAction: null

    readonly property ProfileDialogController controller: screens.newDialogController(root)
    readonly property ProfileFormState form: screens.newForm(root)
    readonly property var shownUser: user ? user : ({
            "id": "current",
            "displayName": qsTrId("common.vesk_user"),
            "email": "",
            "phone": "",
            "username": "",
            "avatarUrl": ""
        })
    readonly property string title: shownUser.displayName !== "" ? shownUser.displayName : qsTrId("user_profile.default_title")
    readonly property string subtitle: shownUser.phone !== "" ? LocaleDigits.localDigits(shownUser.phone, I18n.language) : shownUser.email !== "" ? shownUser.email : shownUser.username !== "" ? "@" + shownUser.username : ""
    readonly property bool hasAvatar: shownUser.avatarUrl.trim() !== ""
    readonly property bool locked: form.hasChanges || controller.saving

    function selectTab(tab) {
        currentTab = tab;
        if (visitedTabs.indexOf(tab) < 0)
            visitedTabs = visitedTabs.concat([tab]);
    }
    function changeAvatar() {
        const done = dataAddress => {
            if (dataAddress)
                root.controller.startAvatarChange(dataAddress);
        };
        const pick = root.pickAvatarAction;
        if (typeof pick === "function")
            pick(done);
        else
            picker.pickAvatarImage(done);
    }
    function previewAvatar() {
        const address = root.shownUser.avatarUrl.trim();
        if (address === "")
            return;
        AppDialogs.showUniqueDialog(preview, body, "image_preview", true, {
                "imageUrl": address,
                "title": root.title,
                "subtitle": qsTrId("user_profile.view_avatar_subtitle")
            });
    }

    objectName: "userProfileDialog"
    width: Math.min(540, (parent ? parent.width : 540) - 32)
    height: Math.max(420, Math.min(760, (parent ? parent.height : 800) - 48))
    padding: 16
    // The opener's dismissible flag is fixed; unsaved edits and a running save decide here.
    closePolicy: locked ? T.Popup.NoAutoClose : T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    background: Rectangle {
        radius: 20
        color: AppColors.card
        border.width: 1
        border.color: AppColors.border
    }

    onUserChanged: if (user)
        form.loadUser(user)
    Component.onCompleted: if (user)
        form.loadUser(user)
    onClosed: controller.dismiss()

    AvatarImagePicker {
        id: picker
    }
    Component {
        id: preview
        AppImagePreviewDialog {
        }
    }

    Column {
        id: body
        width: parent.width
        height: parent.height
        spacing: 12
        LayoutMirroring.enabled: I18n.rightToLeft
        LayoutMirroring.childrenInherit: true

        Item {
            objectName: "profileHeader"
            width: parent.width
            height: 48

            // Pressing and dragging the header moves the window.
            DragHandler {
                target: null
                onActiveChanged: {
                    if (active && root.Window.window)
                        root.Window.window.startSystemMove();
                }
            }

            UserAvatarView {
                id: avatar
                objectName: "headerAvatar"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                size: 40
                imageUrl: root.shownUser.avatarUrl
                name: root.title
                tooltip: root.hasAvatar ? qsTrId("user_profile.preview_avatar_tooltip") : qsTrId("user_profile.avatar_picker_tooltip")
                tapAction: () => root.hasAvatar ? root.previewAvatar() : root.changeAvatar()
            }
            Rectangle {
                objectName: "avatarBadge"
                x: avatar.x + avatar.width - 14
                y: avatar.y + avatar.height - 14
                width: 18
                height: 18
                radius: 9
                color: AppColors.card
                border.width: 1
                border.color: AppColors.border
                AppIcon {
                    anchors.centerIn: parent
                    asset: "assets/icons/common/image_2_outline.svg"
                    size: 11
                    color: AppColors.text
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.changeAvatar()
                }
            }
            Column {
                anchors.left: avatar.right
                anchors.leftMargin: 12
                anchors.right: actions.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                AppText {
                    objectName: "profileTitle"
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: root.title
                    fontSize: 15
                    weight: 700
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                AppText {
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    visible: text !== ""
                    text: root.subtitle
                    fontSize: 12
                    color: AppColors.text60
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
            }
            Row {
                id: actions
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                visible: root.form.hasChanges && root.currentTab === 0
                AppButton {
                    objectName: "cancelEditsButton"
                    label: qsTrId("workspace.create_dialog.cancel_button")
                    variant: AppButtonLook.Outline
                    size: AppButtonLook.Sm
                    pressAction: root.controller.saving ? null : () => root.form.reset()
                }
                AppButton {
                    objectName: "saveButton"
                    label: qsTrId("user_profile.profile_tab.save_button")
                    variant: AppButtonLook.Success
                    size: AppButtonLook.Sm
                    isLoading: root.controller.saving
                    tooltip: root.form.isValid ? "" : qsTrId("user_profile.profile_tab.form_invalid_tooltip")
                    pressAction: root.form.isValid ? () => root.form.startSave(root.controller) : null
                }
            }
        }

        AppSegmentedControl {
            objectName: "profileTabs"
            anchors.horizontalCenter: parent.horizontalCenter
            value: root.currentTab
            changedAction: tab => root.selectTab(tab)
            options: [detailsOption, sessionsOption]
        }

        // A fixed height: switching between the form and the sessions list moves nothing
        // around it.
        Item {
            objectName: "profileTabArea"
            width: parent.width
            height: 420

            UserProfileForm {
                anchors.fill: parent
                visible: root.currentTab === 0
                form: root.form
                calendarSystem: root.screens.calendarSystem
            }
            Loader {
                anchors.fill: parent
                visible: root.currentTab === 1
                active: root.visitedTabs.indexOf(1) >= 0
                // qmllint disable unqualified
                sourceComponent: SessionsTab {
                    screens: root.screens
                }
                // qmllint enable unqualified
            }
        }
    }

    AppSegmentOption {
        id: detailsOption
        value: 0
        label: qsTrId("user_profile.profile_details")
        icon: Component {
            AppIcon {
                property color contentColor: AppColors.text
                property bool selected: false
                asset: selected ? "assets/icons/common/user_circle_bold.svg" : "assets/icons/common/user_circle_outline.svg"
                size: 14
                color: contentColor
            }
        }
    }
    AppSegmentOption {
        id: sessionsOption
        value: 1
        label: qsTrId("user_profile.active_sessions")
        icon: Component {
            AppIcon {
                property color contentColor: AppColors.text
                property bool selected: false
                asset: selected ? "assets/icons/common/pc_bold.svg" : "assets/icons/common/pc_outline.svg"
                size: 14
                color: contentColor
            }
        }
    }
}
