import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Profile

// How a window opens the profile area's dialogs: the profile dialog on a tab and the logout
// confirmation. The dialogs get the shell's current user and follow it while open.
QtObject {
    id: root

    required property ProfileScreens screens
    // Where the dialogs open: an item of the window.
    required property Item context
    // The shell's current user, or null.
    readonly property var user: screens ? screens.user : null
    property var pickAvatarAction: null

    // The dialogs' files are compiled when each first opens: the window makes this at start,
    // and most of its dialogs never open.
    readonly property AppDeferredComponents files: AppDeferredComponents {
    }

    // 0: details, 1: sessions.
    function showUserProfileDialog(tab, onClosed) {
        const dialog = AppDialogs.showUniqueDialog(root.files.component("UserProfileDialog.qml"), root.context, "user_profile", true, {
                "screens": root.screens,
                "user": root.user,
                "initialTab": tab,
                "pickAvatarAction": root.pickAvatarAction
            }, result => {
                if (typeof onClosed === "function")
                    onClosed(result);
            });
        if (dialog)
            dialog.user = Qt.binding(() => root.user);
        return dialog;
    }
    // onResult gets true after a completed sign-out, false when cancelled, null when dismissed.
    function showLogoutDialog(onResult) {
        const dialog = AppDialogs.showUniqueDialog(root.files.component("LogoutConfirmDialog.qml"), root.context, "logout_confirm", true, {
                "screens": root.screens,
                "user": root.user
            }, result => {
                if (typeof onResult === "function")
                    onResult(result);
            });
        if (dialog)
            dialog.user = Qt.binding(() => root.user);
        return dialog;
    }
}
