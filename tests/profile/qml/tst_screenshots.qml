import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit
import Vesk.Workspaces
import Vesk.Profile

// The harness's context properties (harness, screenshotDir) are unknown to qmllint.
// qmllint disable unqualified

// Renders the profile dialog's two tabs and the logout dialog, in light and dark, Persian and
// English, to <build>/screenshots/profile.
Rectangle {
    id: window
    width: 900
    height: 800
    color: AppColors.surface
    LayoutMirroring.enabled: I18n.rightToLeft
    LayoutMirroring.childrenInherit: true

    ProfileDialogs {
        id: profileDialogs
        screens: harness.screens
        context: window
    }

    Component {
        id: pageComponent
        ProfilePage {
            anchors.fill: parent
            screens: harness.screens
            dialogs: profileDialogs
            switcher: ({
                    "hasWorkspace": true,
                    "name": I18n.language === "fa" ? "تیم طراحی وسک" : "Vesk Design",
                    "avatarUrl": "",
                    "planText": "pro",
                    "planBadgeTone": ColorRole.Warning,
                    "roleLabelKey": "",
                    "roleTone": ColorRole.Neutral,
                    "memberCount": 4,
                    "otherWorkspaceCards": [WorkspaceCards.fromJson({
                                "id": "w2",
                                "name": "Northwind Studio",
                                "plan": "پایه",
                                "members_count": 6,
                                "is_pinned": true
                            })],
                    "allInvitations": [{
                            "id": "w3",
                            "name": "Atlas"
                        }]
                })
        }
    }

    TestCase {
        name: "Screenshots"
        when: windowShown

        function cleanupTestCase() {
            AppColors.setDark(false, false);
            I18n.setLocale("fa");
        }

        function test_dialogs_data() {
            const list = [];
            for (const theme of ["light", "dark"])
                for (const language of ["fa", "en"])
                    list.push({
                            "tag": theme + "_" + language,
                            "dark": theme === "dark",
                            "language": language
                        });
            return list;
        }

        function shoot(name, tag) {
            // Past the entrance animations.
            wait(400);
            const image = grabImage(window);
            verify(image.width > 0 && image.height > 0, name);
            image.save(screenshotDir + "/" + name + "_" + tag + ".png");
        }

        function test_dialogs(data) {
            AppColors.setDark(data.dark, false);
            I18n.setLocale(data.language);
            const dialog = profileDialogs.showUserProfileDialog(0);
            tryCompare(dialog, "opened", true);
            shoot("profile_details", data.tag);
            dialog.form.firstName = "";
            dialog.form.username = "ab";
            shoot("profile_details_errors", data.tag);
            dialog.form.reset();
            dialog.selectTab(1);
            const tab = findChild(dialog.contentItem, "sessionsTab");
            tryVerify(() => tab && tab.sessions.hasLoaded, 10000);
            shoot("profile_sessions", data.tag);
            dialog.close();
            tryVerify(() => !AppDialogs.isOpen("user_profile"));
            const logout = profileDialogs.showLogoutDialog(null);
            tryCompare(logout, "opened", true);
            shoot("logout_dialog", data.tag);
            logout.close();
            tryVerify(() => !AppDialogs.isOpen("logout_confirm"));
            const page = createTemporaryObject(pageComponent, window);
            shoot("profile_page", data.tag);
            findChild(page, "profileScroll").contentY = 400;
            shoot("profile_page_collapsed", data.tag);
            page.destroy();
        }
    }
}
