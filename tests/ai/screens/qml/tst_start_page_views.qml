import QtQuick
import QtTest
import Vesk.Ai

// The start page's project chips start at the layout's start edge: against the right edge in
// right-to-left text, where a row wider than the page also starts scrolled to that edge.
Item {
    id: window
    width: 800
    height: 200

    Component {
        id: picks
        ProjectQuickPickRow {
            projects: [{
                    "id": "p1",
                    "title": "Website",
                    "icon": "folder",
                    "color": "#2590B8"
                }, {
                    "id": "p2",
                    "title": "Mobile app",
                    "icon": "folder",
                    "color": ""
                }]
        }
    }

    TestCase {
        name: "StartPageViews"
        when: windowShown

        function findChild(item, name) {
            if (item.objectName === name)
                return item;
            for (let i = 0; i < item.children.length; ++i) {
                const found = findChild(item.children[i], name);
                if (found)
                    return found;
            }
            return null;
        }

        // The chips' span in the row's own coordinates.
        function chipSpan(row) {
            const all = findChild(row.contentItem, "viewAllProjectsChip");
            const first = findChild(row.contentItem, "projectChip");
            const a = all.mapToItem(row, 0, 0).x;
            const b = first.mapToItem(row, 0, 0).x;
            return {
                "left": Math.min(a, b),
                "right": Math.max(a + all.width, b + first.width)
            };
        }

        function test_chips_start_at_the_start_edge_data() {
            return [{
                    "tag": "left to right",
                    "mirrored": false
                }, {
                    "tag": "right to left",
                    "mirrored": true
                }];
        }

        function test_chips_start_at_the_start_edge(data) {
            const row = createTemporaryObject(picks, window, {
                    "width": 600
                });
            row.LayoutMirroring.enabled = data.mirrored;
            row.LayoutMirroring.childrenInherit = true;
            waitForRendering(row);
            const span = chipSpan(row);
            if (data.mirrored)
                fuzzyCompare(span.right, row.width, 0.5);
            else
                fuzzyCompare(span.left, 0, 0.5);
        }

        function test_a_wide_row_in_right_to_left_starts_scrolled_to_the_right() {
            const row = createTemporaryObject(picks, window, {
                    "width": 120
                });
            row.LayoutMirroring.enabled = true;
            row.LayoutMirroring.childrenInherit = true;
            waitForRendering(row);
            verify(row.contentWidth > row.width);
            fuzzyCompare(row.contentX, row.contentWidth - row.width, 0.5);
        }
    }
}
