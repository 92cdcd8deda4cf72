import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit
import Vesk.Workspaces
import Vesk.Profile

// The harness's context properties (harness, screenshotDir) are unknown to qmllint.
// qmllint disable unqualified

// End to end on the stand-in: edits that come back to the baseline hide Save and let Escape
// close the dialog; a save reaches the server and the user; the sessions tab ends one session
// and then all the others after confirming; a new avatar reaches the user; the logout dialog
// cancels with false and signs out with true.
Item {
    id: window
    width: 900
    height: 800

    ProfileDialogs {
        id: profileDialogs
        screens: harness.screens
        context: window
        pickAvatarAction: done => done(harness.pictureDataAddress())
    }

    Component {
        id: tileComponent
        ProfileHeaderTabButton {
            width: 100
            icon: "assets/icons/common/logout_outline.svg"
            label: "x"
        }
    }

    Component {
        id: pageComponent
        ProfilePage {
            anchors.fill: parent
            screens: harness.screens
            dialogs: profileDialogs
            switcher: ({
                    "hasWorkspace": false,
                    "otherWorkspaceCards": [WorkspaceCards.fromJson({
                                "id": "w2",
                                "name": "Northwind"
                            })],
                    "allInvitations": []
                })
        }
    }

    // The page as the window hosts it: mirrored in right-to-left languages.
    Component {
        id: mirroredPageComponent
        Item {
            property alias page: hosted
            anchors.fill: parent
            LayoutMirroring.enabled: I18n.rightToLeft
            LayoutMirroring.childrenInherit: true
            ProfilePage {
                id: hosted
                anchors.fill: parent
                screens: harness.screens
                dialogs: profileDialogs
            }
        }
    }

    TestCase {
        name: "ProfileDialog"
        when: windowShown

        function init() {
            harness.clear();
        }

        function typeText(text) {
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i]);
        }

        function openOn(tab) {
            const dialog = profileDialogs.showUserProfileDialog(tab);
            verify(dialog);
            tryCompare(dialog, "opened", true);
            return dialog;
        }

        function close(dialog, id) {
            dialog.close();
            tryVerify(() => !AppDialogs.isOpen(id));
        }

        function test_edits_that_come_back_hide_save_and_free_escape() {
            const dialog = openOn(0);
            const save = findChild(dialog.contentItem, "saveButton");
            compare(save.visible, false);
            const first = findChild(dialog.contentItem, "firstNameField");
            mouseClick(first);
            keyClick(Qt.Key_End);
            typeText("x");
            tryCompare(save, "visible", true);
            keyClick(Qt.Key_Escape);
            wait(50);
            compare(dialog.visible, true);
            keyClick(Qt.Key_Backspace);
            tryCompare(save, "visible", false);
            keyClick(Qt.Key_Escape);
            tryVerify(() => !AppDialogs.isOpen("user_profile"));
        }

        function test_a_save_reaches_the_server_and_the_user() {
            const dialog = openOn(0);
            dialog.form.lastName = "Nia";
            dialog.form.email = "";
            const save = findChild(dialog.contentItem, "saveButton");
            tryCompare(save, "visible", true);
            mouseClick(save);
            tryVerify(() => harness.user.lastName === "Nia", 10000);
            const body = harness.lastBody("PATCH", "auth/profile/");
            compare(body.last_name, "Nia");
            compare(body.email, "");
            tryCompare(save, "visible", false);
            compare(harness.toasts[harness.toasts.length - 1], "ok " + qsTrId("user_profile.profile_tab.saved_success"));
            close(dialog, "user_profile");
        }

        function test_the_birth_date_follows_the_calendar_setting() {
            const dialog = openOn(0);
            const field = findChild(dialog.contentItem, "birthDateField");
            dialog.form.birthDateValue = new Date(1990, 2, 21);
            harness.setCalendar(CalendarDates.Shamsi);
            const shamsi = field.text;
            verify(shamsi !== "");
            harness.setCalendar(CalendarDates.Gregorian);
            tryVerify(() => field.text !== shamsi);
            verify(field.text.indexOf("۱۹۹۰") >= 0 || field.text.indexOf("1990") >= 0, field.text);
            harness.setCalendar(CalendarDates.Shamsi);
            tryCompare(field, "text", shamsi);
            dialog.form.reset();
            close(dialog, "user_profile");
        }

        function test_an_invalid_form_cannot_be_saved() {
            const dialog = openOn(0);
            dialog.form.lastName = "";
            const save = findChild(dialog.contentItem, "saveButton");
            tryCompare(save, "visible", true);
            compare(save.interactive, false);
            compare(save.tooltip, qsTrId("user_profile.profile_tab.form_invalid_tooltip"));
            // The disabled button still tells why on hover.
            verify(!save.showsTooltip);
            mouseMove(save, save.width / 2, save.height / 2);
            tryCompare(save, "showsTooltip", true);
            const cancel = findChild(dialog.contentItem, "cancelEditsButton");
            mouseMove(cancel, cancel.width / 2, cancel.height / 2);
            tryCompare(save, "showsTooltip", false);
            mouseClick(findChild(dialog.contentItem, "cancelEditsButton"));
            tryCompare(save, "visible", false);
            close(dialog, "user_profile");
        }

        function test_sessions_end_one_then_the_others() {
            const dialog = openOn(1);
            const tab = findChild(dialog.contentItem, "sessionsTab");
            verify(tab);
            tryVerify(() => tab.sessions.hasLoaded, 10000);
            const others = tab.sessions.others.length;
            verify(others >= 2);
            const first = tab.sessions.others[0];
            tab.askToEnd(first);
            tryVerify(() => AppDialogs.isOpen("terminate_session"));
            let confirm = AppDialogs.dialogFor("terminate_session");
            tryCompare(confirm, "opened", true);
            mouseClick(findChild(confirm.contentItem, "confirmButton"));
            tryCompare(tab.sessions.others, "length", others - 1, 10000);
            compare(harness.requests().filter(line => line.startsWith("DELETE")), ["DELETE auth/devices/" + first.id + "/"]);
            tryVerify(() => harness.toasts.indexOf("ok " + qsTrId("user_profile.sessions_tab.session_terminated")) >= 0);

            // Cancelled: nothing is sent.
            tab.askToEndOthers();
            tryVerify(() => AppDialogs.isOpen("terminate_session"));
            confirm = AppDialogs.dialogFor("terminate_session");
            tryCompare(confirm, "opened", true);
            mouseClick(findChild(confirm.contentItem, "cancelButton"));
            tryVerify(() => !AppDialogs.isOpen("terminate_session"));
            compare(harness.requests().filter(line => line.startsWith("DELETE")).length, 1);
            tab.askToEndOthers();
            tryVerify(() => AppDialogs.isOpen("terminate_session"));
            confirm = AppDialogs.dialogFor("terminate_session");
            tryCompare(confirm, "opened", true);
            mouseClick(findChild(confirm.contentItem, "confirmButton"));
            tryCompare(tab.sessions.others, "length", 0, 10000);
            compare(harness.requests().filter(line => line.startsWith("DELETE")).length, others);
            tryVerify(() => findChild(dialog.contentItem, "noOtherSessions").visible);
            close(dialog, "user_profile");
        }

        function test_a_new_avatar_reaches_the_user() {
            const old = harness.user.avatarUrl;
            const dialog = openOn(0);
            mouseClick(findChild(dialog.contentItem, "avatarBadge"));
            tryVerify(() => harness.user.avatarUrl !== old, 10000);
            verify(harness.user.avatarUrl.indexOf("/media/avatars/upload-") >= 0);
            compare(harness.events, ["evicted " + old]);
            tryVerify(() => harness.toasts.indexOf("ok " + qsTrId("user_profile.avatar_updated_success")) >= 0);
            close(dialog, "user_profile");
        }

        function test_the_page_opens_the_dialogs_and_filters_workspaces() {
            const page = createTemporaryObject(pageComponent, window);
            verify(page);
            waitForRendering(page);
            const sessions = findChild(page, "profileSessionsButton");
            verify(sessions.width > 0);
            mouseClick(sessions);
            tryVerify(() => AppDialogs.isOpen("user_profile"));
            const dialog = AppDialogs.dialogFor("user_profile");
            tryCompare(dialog, "opened", true);
            const shown = dialog as UserProfileDialog;
            compare(shown.currentTab, 1);
            close(dialog, "user_profile");
            // The pinned filter lists only pinned workspaces; none here.
            compare(findChild(page, "workspacesEmpty").visible, false);
            page.workspaceFilter = 1;
            compare(findChild(page, "workspacesEmpty").visible, true);
            // Scrolled down, the header collapses into the bar with the identity chip, whose tap
            // scrolls back to the top.
            const scroll = findChild(page, "profileScroll");
            const chip = findChild(page, "identityChip");
            compare(chip.opacity, 0);
            scroll.contentY = scroll.contentHeight;
            tryVerify(() => chip.opacity > 0.99);
            verify(findChild(page, "profileHeader").height < 60);
            mouseClick(chip);
            tryCompare(scroll, "contentY", 0, 2000);
            // The logo opens the settings.
            let settingsOpened = false;
            page.settingsAction = () => settingsOpened = true;
            mouseClick(findChild(page, "profile_vesk_button"));
            verify(settingsOpened);
            // The user's own user name reads with one "@".
            compare(page.userName.indexOf("@"), -1);
        }

        function test_user_info_rows_follow_the_layout_direction_data() {
            return [{
                    "tag": "fa",
                    "rightToLeft": true
                }, {
                    "tag": "en",
                    "rightToLeft": false
                }];
        }

        // The label at the start edge, the value at the end edge and aligned to it.
        function test_user_info_rows_follow_the_layout_direction(data) {
            I18n.setLocale(data.tag);
            const host = createTemporaryObject(mirroredPageComponent, window);
            const card = findChild(host.page, "userInfoCard");
            tryVerify(() => card.visible && card.height > 0);
            const label = findChild(card, "infoLabel");
            const value = findChild(card, "infoValue");
            verify(label && value);
            const labelX = label.mapToItem(card, 0, 0).x;
            const valueX = value.mapToItem(card, 0, 0).x;
            if (data.rightToLeft) {
                verify(labelX > valueX, "label " + labelX + " value " + valueX);
                compare(value.effectiveHorizontalAlignment, Text.AlignLeft);
            } else {
                verify(labelX < valueX, "label " + labelX + " value " + valueX);
                compare(value.effectiveHorizontalAlignment, Text.AlignRight);
            }
            I18n.setLocale("fa");
        }

        function test_logout_cancel_gives_false_and_confirm_signs_out() {
            let result = "none";
            let dialog = profileDialogs.showLogoutDialog(value => result = value);
            tryCompare(dialog, "opened", true);
            compare(findChild(dialog.contentItem, "logoutUserName").text, harness.user.displayName);
            mouseClick(findChild(dialog.contentItem, "cancelButton"));
            tryVerify(() => result === false);
            compare(harness.events, []);
            result = "none";
            dialog = profileDialogs.showLogoutDialog(value => result = value);
            tryCompare(dialog, "opened", true);
            mouseClick(findChild(dialog.contentItem, "logoutButton"));
            tryVerify(() => result === true);
            compare(harness.events, ["signed out", "history reset", "/login"]);
            compare(harness.toasts[harness.toasts.length - 1], "ok " + qsTrId("user_profile.logout_dialog.logout_success"));
        }

        function test_header_tiles_colours_by_variant_data() {
            return [{
                    "tag": "plain",
                    "destructive": false,
                    "over": false,
                    "fill": AppColors.surface,
                    "border": AppColors.border,
                    "content": AppColors.text
                }, {
                    "tag": "plain over the cover",
                    "destructive": false,
                    "over": true,
                    "fill": AppColors.withTone("white", 12),
                    "border": AppColors.withTone("white", 25),
                    "content": Qt.color("white")
                }, {
                    "tag": "destructive",
                    "destructive": true,
                    "over": false,
                    "fill": AppColors.error12,
                    "border": AppColors.error60,
                    "content": AppColors.error
                }, {
                    "tag": "destructive over the cover",
                    "destructive": true,
                    "over": true,
                    "fill": AppColors.withTone(AppColors.error, 22),
                    "border": AppColors.error60,
                    "content": AppColors.error
                }];
        }

        function test_header_tiles_colours_by_variant(data) {
            const tile = createTemporaryObject(tileComponent, window, {
                    "destructive": data.destructive,
                    "overImage": data.over
                });
            verify(Qt.colorEqual(tile.color, data.fill), "fill " + tile.color);
            verify(Qt.colorEqual(tile.border.color, data.border), "border " + tile.border.color);
            verify(Qt.colorEqual(tile.contentColor, data.content), "content " + tile.contentColor);
        }
    }
}
