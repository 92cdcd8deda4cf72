import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit
import Vesk.Workspaces

// qmllint disable unqualified

// The workspace card: its subtitle without a plan or a member count, the pin button pinning
// without opening, the chevron following the direction.
Item {
    id: window
    width: 500
    height: 300

    property int opened: 0
    property int pinned: 0

    Component {
        id: cardComponent
        WorkspaceCard {
            x: 20
            y: 20
            width: 420
            workspace: WorkspaceCards.fromJson({
                    "id": "w1",
                    "name": "Orbit",
                    "plan": "",
                    "role": "owner"
                })
            openAction: () => window.opened++
            pinAction: () => window.pinned++
        }
    }

    TestCase {
        name: "WorkspaceCard"
        when: windowShown

        function test_the_card_opens_pins_and_follows_the_direction() {
            window.opened = 0;
            window.pinned = 0;
            const card = createTemporaryObject(cardComponent, window);
            waitForRendering(card);
            compare(findChild(card, "subtitle").text, qsTrId("profile.free_plan") + " • " + I18n.fill(qsTrId("profile.members_count"), [LocaleDigits.localDigits("1", I18n.language)]));
            mouseClick(findChild(card, "pinButton"));
            compare(window.pinned, 1);
            compare(window.opened, 0);
            mouseClick(card, 60, card.height / 2);
            compare(window.opened, 1);
            compare(findChild(card, "chevron").asset, "assets/icons/common/arrow_right_2_outline.svg");
            card.LayoutMirroring.enabled = true;
            compare(findChild(card, "chevron").asset, "assets/icons/common/arrow_left_2_outline.svg");
        }
    }
}
