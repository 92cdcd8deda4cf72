import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit

Item {
    id: window
    width: 600
    height: 400

    Component {
        id: unsizedEmptyComponent
        AppEmptyState {
            maxContentWidth: 220
            compact: true
            title: "Nothing found"
            description: "There is no conversation here yet. Start a new one from the button above."
        }
    }
    Component {
        id: toggleComponent
        LanguageToggle {
        }
    }
    Component {
        id: emptyComponent
        AppEmptyState {
            maxContentWidth: 320
            width: 400
        }
    }
    Component {
        id: tileView
        Rectangle {
            property var attachment
            property bool gridMode: false
            property bool isOwn: false
            property color contentColor: "black"
            objectName: "tile"
            implicitHeight: 20
            color: "grey"
        }
    }
    // The group loads the tile component itself, which a component bound to this file would
    // refuse; so qmllint cannot see the id.
    Component {
        id: groupComponent
        MessageAttachmentGroup {
            width: 300
            attachmentView: tileView // qmllint disable unqualified
        }
    }
    Component {
        id: patternComponent
        AppPatternBackground {
            width: 300
            height: 200
            Rectangle {
                objectName: "patternChild"
                anchors.fill: parent
                color: "transparent"
            }
        }
    }
    Component {
        id: kbdComponent
        AppKbd {
        }
    }

    Component {
        id: loopingComponent
        Item {
            property alias spinner: spinner
            property alias shimmer: shimmer
            width: 40
            height: 40
            AppSpinner {
                id: spinner
            }
            SkeletonShimmer {
                id: shimmer
            }
        }
    }
    Component {
        id: skeletonComponent
        AppLoadingSkeleton {
            width: 300
            itemCount: 3
            motionEnabled: false
        }
    }
    Component {
        id: fadedComponent
        Item {
            opacity: 0
        }
    }
    Component {
        id: separateWindowComponent
        Window {
            property alias spinner: spinner
            visible: false
            width: 40
            height: 40
            AppSpinner {
                id: spinner
            }
        }
    }

    TestCase {
        name: "Views"
        when: windowShown

        function cleanupTestCase() {
            I18n.setLocale("fa");
            AppColors.setDark(false, false);
        }

        // A spinner or a skeleton that cannot be seen must not keep the process busy: the
        // idle client once burnt a processor on animations nobody saw.
        function test_looping_animations_run_only_while_they_can_be_seen() {
            const holder = createTemporaryObject(loopingComponent, window);
            verify(holder.spinner.animating);
            verify(holder.shimmer.animating);
            holder.opacity = 0;
            verify(!holder.spinner.animating);
            verify(!holder.shimmer.animating);
            holder.opacity = 1;
            holder.visible = false;
            verify(!holder.spinner.animating);
            holder.visible = true;
            verify(holder.spinner.animating);

            // Moved under a faded-out item: the new chain above it counts.
            const faded = createTemporaryObject(fadedComponent, window);
            holder.spinner.parent = faded;
            verify(!holder.spinner.animating);
            faded.opacity = 0.5;
            verify(holder.spinner.animating);

            // A window that is not shown (closed into the tray) animates nothing.
            const other = createTemporaryObject(separateWindowComponent, window);
            verify(!other.spinner.animating);
            other.show();
            tryVerify(() => other.spinner.animating);
            other.hide();
            verify(!other.spinner.animating);
        }

        // A loading placeholder kept in a page for later made every layout's placeholders at
        // once: about 170 bones for the AI start page's hidden history rows.
        function test_a_skeleton_makes_only_the_layout_it_shows_and_only_while_seen() {
            const skeleton = createTemporaryObject(skeletonComponent, window);
            function bones() {
                let count = 0;
                const visit = item => {
                    if (item.ownPhase !== undefined)
                        ++count;
                    for (let i = 0; i < item.children.length; ++i)
                        visit(item.children[i]);
                };
                visit(skeleton);
                return count;
            }
            const rowsBones = bones();
            verify(rowsBones > 0);
            verify(skeleton.implicitHeight > 0);
            skeleton.layout = AppLoadingSkeleton.Board;
            verify(bones() > rowsBones, "the board's columns replace the rows");
            skeleton.layout = AppLoadingSkeleton.Rows;
            compare(bones(), rowsBones);
            skeleton.visible = false;
            compare(bones(), 0);
            skeleton.visible = true;
            compare(bones(), rowsBones);
        }

        function test_tapping_the_current_language_does_nothing() {
            I18n.setLocale("fa");
            const chosen = [];
            const toggle = createTemporaryObject(toggleComponent, window, {
                    "currentLanguageCode": "fa",
                    "changedAction": code => chosen.push(code)
                });
            mouseClick(findChild(toggle, "flag_fa"));
            compare(chosen, []);
            compare(I18n.language, "fa");
        }

        function test_choosing_another_language_switches_the_application() {
            I18n.setLocale("fa");
            const chosen = [];
            const toggle = createTemporaryObject(toggleComponent, window, {
                    "currentLanguageCode": "fa",
                    "changedAction": code => chosen.push(code)
                });
            mouseClick(findChild(toggle, "flag_en"));
            compare(chosen, ["en"]);
            compare(I18n.language, "en");
            verify(!I18n.rightToLeft);
        }

        function test_the_thumb_follows_the_language_and_the_direction_data() {
            return [{
                    "tag": "fa ltr",
                    "code": "fa",
                    "mirrored": false,
                    "atStart": true
                }, {
                    "tag": "en ltr",
                    "code": "en",
                    "mirrored": false,
                    "atStart": false
                }, {
                    "tag": "fa rtl",
                    "code": "fa",
                    "mirrored": true,
                    "atStart": true
                }, {
                    "tag": "unknown code",
                    "code": "de",
                    "mirrored": false,
                    "atStart": true
                }];
        }

        function test_the_thumb_follows_the_language_and_the_direction(data) {
            const toggle = createTemporaryObject(toggleComponent, window, {
                    "currentLanguageCode": data.code
                });
            toggle.LayoutMirroring.enabled = data.mirrored;
            const thumb = findChild(toggle, "thumb");
            // The start side is the right in a right-to-left layout.
            tryVerify(() => {
                    const atLeft = thumb.x < toggle.width / 3;
                    return data.atStart === (data.mirrored ? !atLeft : atLeft);
                });
            if (data.code === "de") {
                verify(findChild(toggle, "flag_fa").opacity < 1);
                verify(findChild(toggle, "flag_en").opacity < 1);
            }
        }

        function test_the_empty_state_fills_in_its_defaults_data() {
            return [{
                    "tag": "offline without a handler",
                    "offline": true,
                    "title": "common.offline_title",
                    "description": "common.offline_desc",
                    "action": ""
                }, {
                    "tag": "offline with a handler",
                    "offline": true,
                    "handler": true,
                    "title": "common.offline_title",
                    "description": "common.offline_desc",
                    "action": "common.retry"
                }, {
                    "tag": "plain",
                    "offline": false,
                    "title": "",
                    "description": "common.empty_desc",
                    "action": ""
                }];
        }

        function test_the_empty_state_fills_in_its_defaults(data) {
            const props = {
                "offline": data.offline
            };
            if (data.handler)
                props.actionHandler = function () {};
            const view = createTemporaryObject(emptyComponent, window, props);
            compare(view.shownTitle, data.title === "" ? "" : qsTrId(data.title));
            compare(view.shownDescription, qsTrId(data.description));
            compare(view.shownActionLabel, data.action === "" ? "" : qsTrId(data.action));
        }

        // Placed without a width, the placeholder takes what its texts need up to its cap, not
        // the width of its icon.
        function test_an_unsized_empty_state_is_as_wide_as_its_texts_up_to_its_cap() {
            const view = createTemporaryObject(unsizedEmptyComponent, window);
            compare(view.width, 220 + 2 * view.horizontalPadding);
            view.description = "None.";
            view.title = "No";
            verify(view.width < 120);
            verify(view.width >= 52 + 2 * view.horizontalPadding);
        }

        function tiles(item, out) {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i];
                if (child.objectName === "tile")
                    out.push(child);
                tiles(child, out);
            }
            return out;
        }

        function test_attachments_put_pictures_in_rows_and_files_after_them() {
            const group = createTemporaryObject(groupComponent, window, {
                    "isOwn": true,
                    "attachments": [{
                            "fileName": "a.png"
                        }, {
                            "fileName": "b.jpg"
                        }, {
                            "fileName": "c.pdf"
                        }]
                });
            waitForRendering(group);
            const shown = tiles(group, []);
            compare(shown.length, 3);
            const pictures = shown.filter(t => t.gridMode);
            compare(pictures.length, 2);
            // Each picture has a row of its own, full width, 1.5 times as wide as high.
            compare(pictures[0].parent.width, 300);
            compare(pictures[0].parent.height, 200);
            const file = shown.filter(t => !t.gridMode)[0];
            compare(file.attachment.fileName, "c.pdf");
            verify(shown.every(t => t.isOwn));
        }

        function test_a_single_picture_is_not_a_grid() {
            const group = createTemporaryObject(groupComponent, window, {
                    "attachments": [{
                            "kind": "image"
                        }]
                });
            waitForRendering(group);
            const shown = tiles(group, []);
            compare(shown.length, 1);
            verify(!shown[0].gridMode);
        }

        function test_the_pattern_background_washes_from_tone_0_to_the_end_tone() {
            const panel = createTemporaryObject(patternComponent, window);
            // Without a builder: the primary colour, clear at the top.
            verify(Qt.colorEqual(panel.topColor, AppColors.withTone(AppColors.primary, 0)));
            verify(Qt.colorEqual(panel.bottomColor, AppColors.withTone(AppColors.primary, 24)));
            compare(panel.topColor.a, 0);
            const asked = [];
            panel.colorBuilder = tone => {
                asked.push(tone);
                return AppColors.withTone(AppColors.success, tone);
            };
            panel.endTone = 12;
            verify(Qt.colorEqual(panel.bottomColor, AppColors.withTone(AppColors.success, 12)));
            verify(asked.indexOf(0) >= 0 && asked.indexOf(12) >= 0);
            // The child fills the panel inside its margin.
            const child = findChild(panel, "patternChild");
            compare(child.width, 300 - 8);
            compare(child.height, 200 - 8);
            panel.margin = 0;
            compare(child.width, 300);
        }

        function test_an_empty_key_cap_takes_no_space() {
            const kbd = createTemporaryObject(kbdComponent, window, {
                    "caption": ""
                });
            compare(kbd.implicitWidth, 0);
            compare(kbd.implicitHeight, 0);
            kbd.caption = "Ctrl K";
            verify(kbd.implicitWidth > 0);
        }

        function test_a_theme_switch_cross_fades_every_role() {
            AppColors.setDark(false, false);
            compare(AppColors.background, Qt.color("#FFFFFF"));
            AppColors.setDark(true);
            // Half way the set lies between the two.
            tryVerify(() => AppColors.themeBlend > 0.2 && AppColors.themeBlend < 0.8, 1000);
            verify(AppColors.background !== Qt.color("#FFFFFF"));
            tryCompare(AppColors, "themeBlend", 1, 2000);
            compare(AppColors.background, Qt.color("#16151A"));
            compare(AppColors.text, Qt.color("#FFFFFF"));
        }
    }
}
