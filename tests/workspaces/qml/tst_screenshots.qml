import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit
import Vesk.Workspaces

// The harness's context properties (harness, screenshotDir) are unknown to qmllint.
// qmllint disable unqualified

// Renders the management dialog's settings, members, plans and wallet tabs (the billing switch
// turned on for them) with the top-up dialog, the create dialog with an invitee, the onboarding
// screen with the pending invitation and a workspace card, in light and dark, Persian and
// English, to <build>/screenshots/workspaces.
Rectangle {
    id: window
    width: 900
    height: 800
    color: AppColors.surface
    LayoutMirroring.enabled: I18n.rightToLeft
    LayoutMirroring.childrenInherit: true

    WorkspaceDialogs {
        id: dialogs
        screens: harness.screens
        context: window
    }

    Component {
        id: onboardingComponent
        WorkspaceOnboardingScreen {
            anchors.fill: parent
            screens: harness.screens
        }
    }

    Component {
        id: cardComponent
        Column {
            x: 40
            y: 40
            width: 420
            spacing: 10
            WorkspaceCard {
                width: parent.width
                workspace: WorkspaceCards.fromJson({
                        "id": "w1",
                        "name": "تیم طراحی وسک",
                        "plan": "pro",
                        "members_count": 4,
                        "role": "owner",
                        "is_pinned": true
                    })
            }
            WorkspaceCard {
                width: parent.width
                workspace: WorkspaceCards.fromJson({
                        "id": "w2",
                        "name": "Northwind Studio",
                        "plan": "",
                        "role": "member"
                    })
            }
        }
    }

    TestCase {
        name: "Screenshots"
        when: windowShown

        function cleanupTestCase() {
            AppColors.setDark(false, false);
            I18n.setLocale("fa");
        }

        function rows() {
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

        function closeAll(dialog, id) {
            dialog.close();
            tryVerify(() => !AppDialogs.isOpen(id));
        }

        function test_a_billing_tabs_data() {
            return rows();
        }

        // The plans and wallet tabs with the billing switch on, and the top-up dialog.
        function test_a_billing_tabs(data) {
            AppColors.setDark(data.dark, false);
            I18n.setLocale(data.language);
            tryCompare(harness, "currentWorkspaceId", harness.ownId, 10000);
            harness.screens.setBillingTabsAvailable(true);
            const dialog = dialogs.openManagement(WorkspaceManagementController.Plans);
            tryCompare(dialog, "opened", true);
            tryVerify(() => !dialog.controller.plansLoading, 10000);
            shoot("management_plans", data.tag);
            dialog.controller.changeTab(WorkspaceManagementController.Wallet);
            tryVerify(() => !dialog.controller.wallet.loading, 10000);
            shoot("management_wallet", data.tag);
            const topUp = dialog.topUp(harness.ownId, false);
            tryCompare(topUp, "opened", true);
            shoot("wallet_top_up", data.tag);
            closeAll(topUp, "workspace_wallet_topup");
            closeAll(dialog, "workspace_management");
            harness.screens.setBillingTabsAvailable(false);
        }

        function test_a_dialogs_data() {
            return rows();
        }

        function test_a_dialogs(data) {
            AppColors.setDark(data.dark, false);
            I18n.setLocale(data.language);
            tryCompare(harness, "currentWorkspaceId", harness.ownId, 10000);
            let dialog = dialogs.openManagement(WorkspaceManagementController.Settings);
            tryCompare(dialog, "opened", true);
            tryVerify(() => !dialog.controller.settingsLoading, 10000);
            shoot("management_settings", data.tag);
            dialog.controller.changeTab(WorkspaceManagementController.Members);
            tryVerify(() => !dialog.controller.membersLoading && dialog.controller.memberCount > 0, 10000);
            shoot("management_members", data.tag);
            closeAll(dialog, "workspace_management");
            dialog = dialogs.openCreate(null);
            tryCompare(dialog, "opened", true);
            dialog.form.name.text = data.language === "fa" ? "تیم محصول" : "Product Team";
            dialog.form.description.text = data.language === "fa" ? "برنامه‌ریزی و انتشار نسخه‌ها" : "Planning and shipping releases";
            dialog.form.inviteInput.text = "reza@example.com";
            dialog.form.addTyped();
            shoot("create_dialog", data.tag);
            dialog.form.name.text = "";
            dialog.form.description.text = "";
            dialog.form.removeInvitee("reza@example.com");
            dialog.form.slug.text = "";
            closeAll(dialog, "create_workspace");
            const cards = createTemporaryObject(cardComponent, window);
            shoot("workspace_card", data.tag);
            cards.destroy();
        }

        function test_b_onboarding_data() {
            return rows();
        }

        function test_b_onboarding(data) {
            if (harness.workspaceCount > 0) {
                harness.startAsNewUser();
                tryCompare(harness, "workspaceCount", 0, 10000);
            }
            AppColors.setDark(data.dark, false);
            I18n.setLocale(data.language);
            const screen = createTemporaryObject(onboardingComponent, window);
            waitForRendering(screen);
            shoot("onboarding", data.tag);
            screen.destroy();
        }
    }
}
