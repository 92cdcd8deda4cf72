import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit
import Vesk.Workspaces

// The harness's context properties (harness, screenshotDir) are unknown to qmllint.
// qmllint disable unqualified

// End to end on the stand-in: the demo user as a newcomer without workspaces sees the
// onboarding screen with the pending invitation, can go to the form and back without losing
// what was typed, accepts the invitation and lands in that workspace.
Item {
    id: window
    width: 900
    height: 760

    Component {
        id: screenComponent
        WorkspaceOnboardingScreen {
            anchors.fill: parent
            screens: harness.screens
        }
    }

    TestCase {
        name: "Onboarding"
        when: windowShown

        function test_a_newcomer_accepts_the_pending_invitation_and_lands_in_it() {
            harness.startAsNewUser();
            tryCompare(harness, "workspaceCount", 0, 10000);
            tryCompare(harness, "invitationCount", 1);
            harness.clearToasts();
            const screen = createTemporaryObject(screenComponent, window);
            waitForRendering(screen);
            // The warning that there is no workspace yet, once the screen is up.
            tryVerify(() => harness.toasts.length === 1);
            verify(harness.toasts[0].endsWith(qsTrId("workspace.onboarding.no_workspace_toast")));
            const invitations = findChild(screen, "invitationsStep");
            tryCompare(invitations, "opacity", 1);
            const card = findChild(screen, "invitation_" + harness.invitingId);
            verify(card, "the invitation's card");
            // Another member's words, shown isolated.
            compare(card.invitation.name, "\u2068Atlas Logistics\u2069");

            // The settings' calendar reaches the card's date, and back.
            const shamsiDate = card.invitation.dateText;
            const dateOfCard = () => findChild(screen, "invitation_" + harness.invitingId).invitation.dateText;
            harness.screens.calendar = CalendarDates.Gregorian;
            tryVerify(() => dateOfCard() !== shamsiDate);
            harness.screens.calendar = CalendarDates.Shamsi;
            tryVerify(() => dateOfCard() === shamsiDate);

            // To the form and back: what was typed stays.
            mouseClick(findChild(invitations, "createStepButton"));
            const create = findChild(screen, "createStep");
            tryCompare(create, "opacity", 1);
            compare(findChild(create, "backToInvitations").visible, true);
            mouseClick(findChild(create, "nameField"));
            keyClick(Qt.Key_A);
            keyClick(Qt.Key_B);
            compare(screen.controller.form.name.text, "ab");
            compare(screen.controller.form.slug.text, "ab");
            mouseClick(findChild(create, "backToInvitations"));
            tryCompare(invitations, "opacity", 1);
            compare(screen.controller.form.name.text, "ab");

            // Accepting: the button is busy until the server agreed; then the workspace is
            // the shell's current one and the screen says so.
            // The cards are drawn afresh from the controller's list.
            const again = findChild(screen, "invitation_" + harness.invitingId);
            mouseClick(findChild(again, "acceptButton"));
            tryCompare(harness, "currentWorkspaceId", harness.invitingId, 10000);
            compare(harness.workspaceCount, 1);
            compare(harness.invitationCount, 0);
            tryVerify(() => harness.toasts[harness.toasts.length - 1].endsWith(qsTrId("workspace.confirm_accept_title")));
            // Without invitations the form shows, with no way back to them.
            tryCompare(create, "opacity", 1);
            compare(findChild(create, "backToInvitations").visible, false);
        }
    }
}
