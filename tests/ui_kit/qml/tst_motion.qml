import QtQuick
import QtQuick.Controls.Basic
import QtTest
import Vesk.Core
import Vesk.UiKit

Item {
    id: window
    width: 600
    height: 400

    Component {
        id: wheelListComponent
        AppScrollbar {
            id: wheelList
            property alias list: list
            property int rows: 50
            width: 200
            height: 300
            flickable: list
            ListView {
                id: list
                anchors.fill: parent
                model: wheelList.rows
                ScrollBar.vertical: ScrollBar {
                    objectName: "scrollBar"
                }
                delegate: Rectangle {
                    required property int index
                    width: 200
                    height: 40
                    color: index % 2 ? "#DDDDDD" : "#FFFFFF"
                }
            }
        }
    }

    Component {
        id: tabViewComponent
        AppAnimatedTabView {
            id: tabs
            readonly property var colours: ({
                    "a": "#FF0000",
                    "b": "#00FF00",
                    "c": "#0000FF"
                })
            width: 200
            height: 100
            keys: ["a", "b", "c"]
            currentKey: "a"
            Rectangle {
                anchors.fill: parent
                color: tabs.colours[tabs.shownKey] || "#000000"
            }
        }
    }

    Component {
        id: moduleSlideComponent
        SnapshotSlide {
            id: slide
            width: 300
            height: 100
            duration: PageTransitions.moduleSlideDuration
            shownKey: "/ai"
            Rectangle {
                anchors.fill: parent
                color: slide.shownKey === "/ai" ? "#FF0000" : "#0000FF"
            }
        }
    }

    // A field, a control that takes taps, and a scrolling view beside them.
    Component {
        id: focusComponent
        DismissFocusOnTap {
            property alias field: field
            property alias scroller: scroller
            width: 300
            height: 200
            Rectangle {
                x: 10
                y: 10
                width: 120
                height: 30
                border.width: 1
                TextInput {
                    id: field
                    anchors.fill: parent
                    text: "field"
                }
            }
            MouseArea {
                x: 10
                y: 50
                width: 60
                height: 30
            }
            Flickable {
                id: scroller
                x: 150
                width: 150
                height: 200
                contentHeight: 600
                Rectangle {
                    width: 150
                    height: 600
                    color: "#EEEEEE"
                }
            }
        }
    }

    Component {
        id: pulseComponent
        HighlightPulse {
            width: 120
            height: 40
        }
    }

    Component {
        id: boneComponent
        Item {
            property alias bone: bone
            property alias shimmered: shimmered
            property alias shimmer: shimmer
            width: 200
            height: 40
            SkeletonBone {
                id: bone
                width: 100
                height: 12
            }
            SkeletonShimmer {
                id: shimmer
            }
            SkeletonBone {
                id: shimmered
                y: 20
                width: 100
                height: 12
                shimmer: shimmer
            }
        }
    }

    Component {
        id: fadingComponent
        AppFadingScrollView {
            id: fadingView
            property alias list: list
            property int rows: 50
            width: 200
            height: 300
            flickable: list
            blurSize: 20
            ListView {
                id: list
                anchors.fill: parent
                model: fadingView.rows
                delegate: Rectangle {
                    required property int index
                    width: 200
                    height: 40
                    color: index % 2 ? "#DDDDDD" : "#FFFFFF"
                }
            }
        }
    }

    Component {
        id: refreshComponent
        AppRefreshableScroll {
            id: refresher
            property int refreshes: 0
            width: 200
            height: 300
            contentHeight: 600
            refreshAction: () => refresher.refreshes++
            Rectangle {
                width: 200
                height: 600
                color: "#DDDDDD"
            }
        }
    }

    TestCase {
        name: "Motion"
        when: windowShown

        function test_one_wheel_notch_glides_and_lands_on_the_step() {
            const view = createTemporaryObject(wheelListComponent, window);
            waitForRendering(view);
            const seen = [];
            const watch = () => seen.push(view.list.contentY);
            view.list.contentYChanged.connect(watch);
            mouseWheel(view, 100, 150, 0, -120);
            verify(view.gliding);
            tryVerify(() => !view.gliding, 2000);
            view.list.contentYChanged.disconnect(watch);
            // Three lines of 20 px per notch, reached over several frames, never overshot.
            compare(view.list.contentY, 60);
            verify(seen.length > 3, "moved in " + seen.length + " frames");
            verify(seen.every((y, i) => i === 0 || y > seen[i - 1]));
            verify(seen[0] < 30);
        }

        function test_quick_notches_add_up_into_one_glide() {
            const view = createTemporaryObject(wheelListComponent, window);
            waitForRendering(view);
            view.list.contentY = 100;
            mouseWheel(view, 100, 150, 0, -120);
            mouseWheel(view, 100, 150, 0, -120);
            mouseWheel(view, 100, 150, 0, -120);
            tryVerify(() => !view.gliding, 2000);
            compare(view.list.contentY, 280);
        }

        function test_a_notch_at_the_end_or_over_a_short_list_does_not_move_data() {
            return [{
                    "tag": "at the end",
                    "rows": 50,
                    "start": 50 * 40 - 300,
                    "gliding": true
                }, {
                    "tag": "shorter than the view",
                    "rows": 3,
                    "start": 0,
                    "gliding": false
                }];
        }

        function test_a_notch_at_the_end_or_over_a_short_list_does_not_move(data) {
            const view = createTemporaryObject(wheelListComponent, window, {
                    "rows": data.rows
                });
            waitForRendering(view);
            view.list.contentY = data.start;
            mouseWheel(view, 100, 150, 0, -120);
            compare(view.gliding, data.gliding);
            tryVerify(() => !view.gliding, 500);
            compare(view.list.contentY, data.start);
        }

        function test_a_drag_stops_the_glide_where_the_list_is() {
            const view = createTemporaryObject(wheelListComponent, window);
            waitForRendering(view);
            mouseWheel(view, 100, 150, 0, -1200);
            tryVerify(() => view.list.contentY > 20);
            mousePress(view.list, 100, 200);
            for (let i = 1; i <= 10; ++i)
                mouseMove(view.list, 100, 200 - 5 * i);
            tryVerify(() => view.list.dragging);
            verify(!view.gliding);
            mouseRelease(view.list, 100, 150);
        }

        // The list's own scroll bar, grabbed during a glide, wins over it without the caller
        // wiring anything.
        function test_grabbing_the_scroll_bar_stops_the_glide() {
            const view = createTemporaryObject(wheelListComponent, window);
            waitForRendering(view);
            mouseWheel(view, 100, 150, 0, -1200);
            tryVerify(() => view.list.contentY > 20);
            const bar = findChild(view.list, "scrollBar");
            const handle = bar.position * bar.height;
            mousePress(bar, bar.width / 2, handle + 4);
            verify(bar.pressed);
            verify(!view.gliding);
            const stoppedAt = view.list.contentY;
            wait(100);
            compare(view.list.contentY, stoppedAt);
            mouseRelease(bar, bar.width / 2, handle + 4);
        }

        // Whether the pixel is within a few steps of `expected` in every channel (the new tab
        // is nearly, not quite, transparent).
        function showsColour(item, x, y, expected) {
            const actual = grabImage(item).pixel(x, y);
            const wanted = Qt.color(expected);
            const close = Math.abs(actual.r - wanted.r) < 0.04 && Math.abs(actual.g - wanted.g) < 0.04 && Math.abs(actual.b - wanted.b) < 0.04;
            if (!close)
                console.log("pixel", x, y, actual, "instead of", expected);
            return close;
        }

        function test_a_tab_change_slides_the_old_tab_out_as_a_picture_data() {
            return [{
                    "tag": "later tab, left to right",
                    "to": "c",
                    "mirrored": false,
                    "outgoingSign": -1
                }, {
                    "tag": "later tab, right to left",
                    "to": "c",
                    "mirrored": true,
                    "outgoingSign": 1
                }];
        }

        function test_a_tab_change_slides_the_old_tab_out_as_a_picture(data) {
            const tabs = createTemporaryObject(tabViewComponent, window);
            tabs.LayoutMirroring.enabled = data.mirrored;
            waitForRendering(tabs);
            tabs.currentKey = data.to;
            // The content changes only once the old tab's picture exists.
            compare(tabs.shownKey, "a");
            tryVerify(() => tabs.showing, 1000);
            compare(tabs.shownKey, data.to);
            verify(tabs.outgoing.hasPicture);
            verify(tabs.outgoing.visible);
            // The picture leaves towards the side the direction gives, fading; the new tab
            // comes from the other side.
            tryVerify(() => tabs.progress > 0.2 && tabs.progress < 0.8, 1000);
            compare(Math.sign(tabs.outgoing.x), data.outgoingSign);
            compare(Math.sign(tabs.incoming.x), -data.outgoingSign);
            verify(tabs.outgoing.opacity < 1 && tabs.incoming.opacity < 1);
            tryVerify(() => !tabs.showing, 1000);
            // Released as soon as the slide ends; the new tab sits in its place.
            verify(!tabs.outgoing.hasPicture);
            compare(tabs.incoming.x, 0);
            compare(tabs.incoming.opacity, 1);
        }

        // Slides slowed down to a crawl, so that the picture stands where it starts, opaque,
        // over a new tab that is still transparent.
        function test_the_picture_shows_the_tab_that_was_shown_last() {
            const tabs = createTemporaryObject(tabViewComponent, window, {
                    "duration": 60000
                });
            waitForRendering(tabs);
            tabs.currentKey = "b";
            tryVerify(() => tabs.showing, 1000);
            waitForRendering(tabs);
            verify(showsColour(tabs.outgoing, 100, 50, "#FF0000"));

            // A second change during the slide: a new slide from the start whose picture is
            // tab b, whole, as it looks in its place (not where the slide had moved it).
            tabs.currentKey = "c";
            tryVerify(() => tabs.shownKey === "c", 1000);
            verify(tabs.progress < 0.1);
            waitForRendering(tabs);
            verify(showsColour(tabs.outgoing, 100, 50, "#00FF00"));
            verify(showsColour(tabs.outgoing, 4, 50, "#00FF00"));
        }

        function test_no_slide_without_a_size_without_being_seen_or_for_the_same_key() {
            const tabs = createTemporaryObject(tabViewComponent, window, {
                    "width": 0
                });
            tabs.currentKey = "b";
            compare(tabs.shownKey, "b");
            verify(!tabs.capturing && !tabs.showing && !tabs.outgoing.hasPicture);
            tabs.width = 200;
            tabs.visible = false;
            tabs.currentKey = "c";
            compare(tabs.shownKey, "c");
            verify(!tabs.capturing);
            tabs.visible = true;
            tabs.currentKey = "c";
            verify(!tabs.capturing);
        }

        function test_the_module_slide_moves_the_full_width_by_the_module_order() {
            const slide = createTemporaryObject(moduleSlideComponent, window);
            waitForRendering(slide);
            slide.change("/mail", PageTransitions.moduleSlideBetween("/ai", "/mail"));
            tryVerify(() => slide.showing && slide.progress > 0.3 && slide.progress < 0.9, 1000);
            // Forward: the old page leaves to the right, the new one comes from the left.
            verify(slide.outgoing.x > 0);
            verify(slide.incoming.x < 0);
            compare(slide.outgoing.x - slide.incoming.x, slide.width);
            verify(slide.outgoing.opacity === 1);
            tryVerify(() => !slide.showing, 1000);
            verify(!slide.outgoing.hasPicture);

            // Within one module: at once.
            slide.change("/projects/p1/tasks", PageTransitions.moduleSlideBetween("/tasks", "/projects/p1/tasks"));
            compare(slide.shownKey, "/projects/p1/tasks");
            verify(!slide.capturing);
        }

        // A change whose picture is still on its way when the running slide ends: the end of
        // that slide must not cancel the picture, or the old content stays on screen.
        function test_a_change_in_the_last_frame_of_a_slide_still_lands() {
            const tabs = createTemporaryObject(tabViewComponent, window, {
                    "duration": 60000
                });
            waitForRendering(tabs);
            tabs.currentKey = "b";
            tryVerify(() => tabs.showing, 1000);
            tabs.currentKey = "c";
            verify(tabs.capturing);
            findChild(tabs, "slideAnimation").complete();
            tryVerify(() => tabs.shownKey === "c", 1000);
            verify(!tabs.capturing);
            verify(tabs.showing);
            waitForRendering(tabs);
            verify(showsColour(tabs.outgoing, 100, 50, "#00FF00"));
        }

        // Moving within the module that is sliding in shows the new page in the slide's place:
        // the slide runs on with its picture, whether it is under way or its picture is coming.
        function test_a_change_within_the_module_leaves_a_running_slide_alone_data() {
            return [{
                    "tag": "slide under way",
                    "pictureTaken": true
                }, {
                    "tag": "picture on its way",
                    "pictureTaken": false
                }];
        }

        function test_a_change_within_the_module_leaves_a_running_slide_alone(data) {
            const slide = createTemporaryObject(moduleSlideComponent, window, {
                    "duration": 60000
                });
            waitForRendering(slide);
            const motion = PageTransitions.moduleSlideBetween("/ai", "/chat");
            slide.change("/chat", motion);
            if (data.pictureTaken)
                tryVerify(() => slide.showing, 1000);
            slide.change("/chat/room-1", PageTransitions.moduleSlideBetween("/chat", "/chat/room-1"));
            tryVerify(() => slide.shownKey === "/chat/room-1", 1000);
            verify(slide.showing);
            verify(slide.outgoing.hasPicture);
            verify(slide.progress < 0.1);
            compare(slide.outgoingTo, motion.outgoingTo);
            waitForRendering(slide);
            verify(showsColour(slide.outgoing, 150, 50, "#FF0000"));
        }

        function test_a_tap_on_empty_space_takes_the_focus_from_a_field() {
            const view = createTemporaryObject(focusComponent, window);
            waitForRendering(view);
            const taps = [{
                    "on": "the field itself",
                    "x": 40,
                    "y": 20,
                    "keeps": true
                }, {
                    "on": "a control",
                    "x": 30,
                    "y": 60,
                    "keeps": true
                }, {
                    "on": "empty space",
                    "x": 100,
                    "y": 150,
                    "keeps": false
                }, {
                    "on": "the empty space of a scrolling view",
                    "x": 220,
                    "y": 100,
                    "keeps": false
                }];
            for (const tap of taps) {
                view.field.forceActiveFocus();
                verify(view.field.activeFocus);
                mouseClick(view, tap.x, tap.y);
                compare(view.field.activeFocus, tap.keeps, tap.on);
            }
        }

        // Scrolling is no tap: the field keeps its caret.
        function test_a_drag_in_a_scrolling_view_keeps_the_focus() {
            const view = createTemporaryObject(focusComponent, window);
            waitForRendering(view);
            view.field.forceActiveFocus();
            mouseDrag(view.scroller, 70, 150, 0, -80);
            verify(view.scroller.contentY > 0);
            verify(view.field.activeFocus);
        }

        function test_a_highlight_pulses_once_when_active_and_again_for_a_new_key() {
            const idle = createTemporaryObject(pulseComponent, window);
            verify(!idle.pulsing);
            wait(100);
            compare(idle.value, 0);
            const pulse = createTemporaryObject(pulseComponent, window, {
                    "active": true,
                    "key": 1
                });
            verify(pulse.pulsing);
            tryVerify(() => pulse.value > 0.5, 1000);
            pulse.key = 2;
            // Again from 0.
            verify(pulse.value < 0.2);
            verify(pulse.pulsing);
            tryVerify(() => !pulse.pulsing, 3000);
            compare(pulse.value, 0);
            pulse.active = false;
            pulse.active = true;
            tryVerify(() => pulse.value > 0.3, 1000);
            pulse.active = false;
            verify(!pulse.pulsing);
            compare(pulse.value, 0);
        }

        function test_a_bone_without_a_shimmer_sweeps_by_itself() {
            const holder = createTemporaryObject(boneComponent, window);
            verify(holder.bone.animated);
            verify(holder.shimmered.animated);
            const start = holder.bone.phase;
            tryVerify(() => holder.bone.phase !== start);
            // Below a shimmer the shared sweep drives the bone; its own stays still.
            holder.bone.shimmer = holder.shimmer;
            compare(holder.bone.phase, holder.shimmer.phase);
            holder.bone.shimmer = null;
            verify(holder.bone.animated);
            // Motion off: the band stands still in the middle of the bone, brighter than its
            // ends; nothing to see: nothing animates.
            holder.bone.motionEnabled = false;
            verify(!holder.bone.animated);
            const still = grabImage(holder.bone);
            verify(still.pixel(50, 6).r > still.pixel(3, 6).r + 0.02, still.pixel(50, 6) + " " + still.pixel(3, 6));
            compare(still.pixel(3, 6), still.pixel(96, 6));
            holder.bone.motionEnabled = true;
            holder.opacity = 0;
            verify(!holder.bone.animated);
            verify(!holder.shimmered.animated);
        }

        function test_the_fading_view_shows_arrows_and_blur_only_where_there_is_more() {
            const view = createTemporaryObject(fadingComponent, window);
            waitForRendering(view);
            const up = findChild(view, "scrollUpZone");
            const down = findChild(view, "scrollDownZone");
            verify(!view.canScrollUp && view.canScrollDown);
            tryCompare(up, "opacity", 0);
            tryCompare(down, "opacity", 1);
            compare(findChild(view, "fadingBlur").edges.length, 1);
            // The software renderer copies none of the content into bands.
            compare(findChild(view, "edgeBlurBand") !== null, GraphicsInfo.api !== GraphicsInfo.Software);

            // A tap on the down zone steps 60 further in 200 ms.
            mouseClick(down);
            tryCompare(view.list, "contentY", 60, 1000);
            verify(view.canScrollUp);
            tryCompare(up, "opacity", 1);

            // At 30 a step up stops at the top, not at -30.
            view.list.contentY = 30;
            mouseClick(up);
            tryCompare(view.list, "contentY", 0, 1000);
            verify(!view.canScrollUp);

            // Within 2 px of the end the bottom's arrow and blur go.
            view.list.contentY = 50 * 40 - 300 - 2;
            verify(!view.canScrollDown);
            verify(view.canScrollUp);
        }

        // Rounded, the view's corners show what lies behind it, over the list and over the
        // arrow zone's fade alike, while its middle and its straight edges show the list.
        function test_a_rounded_view_shows_the_colour_behind_it_in_its_corners() {
            const view = createTemporaryObject(fadingComponent, window, {
                    "borderRadius": 16,
                    "cornerColor": "#FF00FF",
                    "backgroundColor": "#FFFFFF"
                });
            waitForRendering(view);
            verify(view.canScrollDown);
            const image = grabImage(view);
            const behind = Qt.color("#FF00FF");
            const at = (x, y) => image.pixel(x, y);
            for (const [x, y] of [[1, 1], [198, 1], [1, 298], [198, 298]])
                compare(at(x, y), behind, "corner " + x + "," + y);
            for (const [x, y] of [[100, 1], [1, 150], [100, 150], [100, 298]])
                verify(at(x, y) !== behind && Math.abs(at(x, y).g - behind.g) > 0.5, "inside " + x + "," + y);
        }

        // The edge descriptions carry their fade's stops to QML, starting from the defaults.
        function test_edge_stops_reach_qml() {
            const stops = EdgeBlurLayout.defaultStopsOf();
            compare(stops.length, 2);
            compare(stops[0].offset, 0.5);
            verify(stops[0].visible);
            compare(stops[1].offset, 1);
            verify(!stops[1].visible);
            const edge = EdgeBlurLayout.edge(EdgeBlurSide.Top, 24);
            compare(edge.stops.length, 2);
            compare(edge.stops[1].offset, 1);
            // A fade of the caller's own: blurred all the way across, one band.
            edge.stops = [EdgeBlurLayout.stop(0, true), EdgeBlurLayout.stop(1, true)];
            compare(edge.stops.length, 2);
            verify(edge.stops[1].visible);
            const bands = EdgeBlurLayout.bandsOf(edge, 200, 300);
            compare(bands.length, 1);
            compare(bands[0].rect, Qt.rect(0, 0, 200, 24));
        }

        function test_a_short_list_gets_neither_arrows_nor_blur() {
            const view = createTemporaryObject(fadingComponent, window, {
                    "rows": 3
                });
            waitForRendering(view);
            verify(!view.canScrollUp && !view.canScrollDown);
            compare(findChild(view, "fadingBlur").edges.length, 0);
            compare(findChild(view, "edgeBlurBand"), null);
        }

        function pull(view, distance) {
            mousePress(view, 100, 20);
            for (let i = 1; i <= 10; ++i)
                mouseMove(view, 100, 20 + distance * i / 10);
            mouseRelease(view, 100, 20 + distance);
        }

        // Pulling past the threshold and letting go refreshes once; a short pull or a pull
        // while the last refresh runs does not.
        function test_a_pull_past_the_top_refreshes_once() {
            const view = createTemporaryObject(refreshComponent, window);
            waitForRendering(view);
            const indicator = findChild(view, "refreshIndicator");
            verify(!indicator.visible);
            pull(view, 30);
            tryCompare(view, "contentY", view.originY);
            compare(view.refreshes, 0);
            pull(view, 200);
            tryCompare(view, "refreshes", 1);
            view.refreshing = true;
            tryCompare(view, "contentY", view.originY);
            verify(indicator.visible);
            pull(view, 200);
            compare(view.refreshes, 1);
            view.refreshing = false;
            tryCompare(indicator, "visible", false);
        }
    }
}
