import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit
import Vesk.Profile

// The screenshot folder is a context property, unknown to qmllint.
// qmllint disable unqualified

// The profile header's tiles: their colours plain and over the cover, the splash of a press
// (it spreads, fades once released and leaves nothing drawn at rest), and the frosted backdrop
// only where the renderer runs shaders. Pictures of the three tiles over a cover in Persian and
// English, light and dark, go to <build>/screenshots/profile/header_tiles_<tag>.png.
Item {
    id: window
    width: 420
    height: 200

    Component {
        id: tilesComponent
        Rectangle {
            id: cover
            property alias details: details
            property alias logout: logout
            property bool overCover: true
            width: 400
            height: 160
            color: AppColors.surface
            // A stand-in for the picture behind the tiles.
            Rectangle {
                id: picture
                anchors.fill: parent
                visible: cover.overCover
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop {
                        position: 0
                        color: "#7a3cc2"
                    }
                    GradientStop {
                        position: 1
                        color: "#e0883a"
                    }
                }
            }
            Row {
                x: 16
                y: 48
                width: parent.width - 32
                spacing: 8
                LayoutMirroring.enabled: I18n.rightToLeft
                LayoutMirroring.childrenInherit: true
                ProfileHeaderTabButton {
                    id: details
                    width: (parent.width - 16) / 3
                    icon: "assets/icons/common/user_circle_outline.svg"
                    label: qsTrId("profile.details")
                    overImage: cover.overCover
                    backdrop: picture
                }
                ProfileHeaderTabButton {
                    width: (parent.width - 16) / 3
                    icon: "assets/icons/common/pc_outline.svg"
                    label: qsTrId("profile.sessions")
                    overImage: cover.overCover
                    backdrop: picture
                }
                ProfileHeaderTabButton {
                    id: logout
                    width: (parent.width - 16) / 3
                    icon: "assets/icons/common/logout_outline.svg"
                    label: qsTrId("profile.logout")
                    destructive: true
                    overImage: cover.overCover
                    backdrop: picture
                }
            }
        }
    }

    TestCase {
        name: "ProfileHeaderTiles"
        when: windowShown

        function cleanupTestCase() {
            AppColors.setDark(false, false);
            I18n.setLocale("fa");
        }

        function findNamed(item, name) {
            if (!item)
                return null;
            if (item.objectName === name)
                return item;
            for (let i = 0; i < item.children.length; ++i) {
                const found = findNamed(item.children[i], name);
                if (found)
                    return found;
            }
            return null;
        }

        function sameColour(a, b) {
            return Qt.colorEqual(a, b);
        }

        function test_colours_data() {
            return [{
                    "tag": "plain",
                    "over": false,
                    "destructive": false,
                    "fill": AppColors.surface,
                    "content": AppColors.text
                }, {
                    "tag": "plain over the cover",
                    "over": true,
                    "destructive": false,
                    "fill": AppColors.withTone("white", 12),
                    "content": "white"
                }, {
                    "tag": "logout",
                    "over": false,
                    "destructive": true,
                    "fill": AppColors.error12,
                    "content": AppColors.error
                }, {
                    "tag": "logout over the cover",
                    "over": true,
                    "destructive": true,
                    "fill": AppColors.withTone(AppColors.error, 22),
                    "content": AppColors.error
                }];
        }

        function test_colours(data) {
            const tiles = createTemporaryObject(tilesComponent, window, {
                    "overCover": data.over
                });
            const tile = data.destructive ? tiles.logout : tiles.details;
            verify(sameColour(tile.fillColor, data.fill), tile.fillColor + " " + data.fill);
            verify(sameColour(tile.contentColor, data.content), tile.contentColor + " " + data.content);
            // The software renderer draws no frosted copy: the fill alone, on the tile.
            verify(!tile.frosted);
            verify(findNamed(tile, "frostedBackdrop") === null);
            verify(sameColour(tile.color, data.fill));
        }

        // A press spreads a splash from where it landed; once released and grown it fades,
        // and at rest nothing of it is drawn.
        function test_splash() {
            const tiles = createTemporaryObject(tilesComponent, window);
            waitForRendering(tiles);
            const tile = tiles.logout;
            const splash = findNamed(tile, "pressSplash");
            verify(splash !== null);
            verify(!splash.visible);
            mousePress(tile, 20, 20);
            wait(80);
            verify(splash.visible);
            verify(splash.width > 0 && splash.width < tile.width, "growing: " + splash.width);
            verify(sameColour(splash.color, AppColors.withTone(AppColors.error, 18)));
            // Held: it fills the tile and stays.
            tryCompare(splash, "width", tile.width, 1000);
            wait(250);
            compare(splash.opacity, 1);
            verify(splash.x >= 0 && splash.y >= 0 && splash.x + splash.width <= tile.width && splash.y + splash.height <= tile.height);
            mouseRelease(tile, 20, 20);
            tryCompare(splash, "visible", false, 1000);
            // A quick tap: it grows to the whole tile first, then fades.
            mouseClick(tile, tile.width - 10, tile.height - 10);
            verify(splash.visible);
            tryCompare(splash, "visible", false, 1500);
            compare(splash.width, tile.width);
        }

        function test_screenshots_data() {
            return [{
                    "tag": "fa",
                    "language": "fa",
                    "dark": false
                }, {
                    "tag": "en",
                    "language": "en",
                    "dark": false
                }, {
                    "tag": "fa_dark",
                    "language": "fa",
                    "dark": true
                }, {
                    "tag": "en_dark",
                    "language": "en",
                    "dark": true
                }];
        }

        function test_screenshots(data) {
            I18n.setLocale(data.language);
            AppColors.setDark(data.dark, false);
            const tiles = createTemporaryObject(tilesComponent, window);
            waitForRendering(tiles);
            grabImage(tiles).save(screenshotDir + "/header_tiles_" + data.tag + ".png");
            tiles.overCover = false;
            waitForRendering(tiles);
            grabImage(tiles).save(screenshotDir + "/header_tiles_plain_" + data.tag + ".png");
            AppColors.setDark(false, false);
        }
    }
}
