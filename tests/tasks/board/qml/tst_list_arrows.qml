import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit
import Vesk.Tasks

// The harness's context properties (harness) are unknown to qmllint.
// qmllint disable unqualified

// The lists of the website project in a plain row, 300 high, so that the to-do list's cards
// overflow it: its arrows glide it by a step and stop at its ends.
Rectangle {
    id: window
    width: 1100
    height: 300
    color: AppColors.surface

    ListView {
        id: lists
        anchors.fill: parent
        orientation: ListView.Horizontal
        spacing: 12
        model: harness.board.columns
        delegate: TaskColumnView {
            board: harness.board
            maxHeight: 232
        }
    }

    TestCase {
        name: "ListArrows"
        when: windowShown

        function initTestCase() {
            harness.addCards(4);
            harness.board.syncProject(harness.websiteProjectId);
            tryVerify(() => harness.board.hasColumns && !harness.board.isLoading, 10000);
        }

        // The list's step animation, by its name among the task area's objects.
        function stepOf(column) {
            const area = findChild(column, "columnDropArea");
            for (let i = 0; i < area.data.length; ++i)
                if (area.data[i].objectName === "listStep")
                    return area.data[i];
            return null;
        }

        // Taps the arrow and checks that the list glides towards `target` rather than jumping
        // there. The glide is then finished at once: the software renderer these tests use
        // fails on icons drawn into the blurred ends at some fractional offsets.
        function glide(arrow, list, step, target) {
            mouseClick(arrow);
            verify(step.step.running, "glides");
            verify(list.contentY !== target, "not there at once");
            compare(step.step.to, target);
            step.step.complete();
            compare(list.contentY, target);
        }

        function test_arrows_glide_and_stop_at_the_ends() {
            tryVerify(() => lists.itemAtIndex(0) !== null);
            const column = lists.itemAtIndex(0);
            const list = findChild(column, "cardList");
            const step = stepOf(column);
            verify(step !== null);
            tryVerify(() => list.contentHeight > list.height + 120, 3000);
            const down = findChild(column, "listArrowDown");
            const up = findChild(column, "listArrowUp");
            tryVerify(() => down.visible && !up.visible);
            const start = list.contentY;
            glide(down, list, step, start + 70);
            tryVerify(() => up.visible);
            list.contentY = start + 100;
            glide(up, list, step, start + 30);
            // A step past either end stops at it, and that end's arrow goes.
            const end = list.originY + list.contentHeight - list.height;
            list.contentY = end - 20;
            glide(down, list, step, end);
            tryVerify(() => !down.visible);
            list.contentY = start + 30;
            glide(up, list, step, start);
            tryVerify(() => !up.visible);
        }
    }
}
