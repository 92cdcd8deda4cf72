import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit
import Vesk.Workspaces
import Vesk.Shell

// The harness's context properties (menuRecorder, switcherModel, screenshotDir) are unknown
// to qmllint.
// qmllint disable unqualified

// Renders the app menu, the settings sheet, the workspace switcher with its menu showing the
// stand-in's pending invitation (its details beside it) and the About view, in light and dark,
// Persian and English, to <build>/screenshots/shell/<view>_<theme>_<language>.png.
Item {
    id: window
    width: 900
    height: 900

    Component {
        id: appMenuTile
        Rectangle {
            property bool rightToLeft: false
            width: 300
            height: panel.implicitHeight + 40
            color: AppColors.surface
            LayoutMirroring.enabled: rightToLeft
            LayoutMirroring.childrenInherit: true
            ApplicationMenuPanel {
                id: panel
                x: 32
                y: 20
                width: 236
                height: implicitHeight
            }
        }
    }

    Component {
        id: sheetTile
        Rectangle {
            property bool rightToLeft: false
            width: 460
            height: sheet.implicitHeight + 20
            color: AppColors.surface
            LayoutMirroring.enabled: rightToLeft
            LayoutMirroring.childrenInherit: true
            SettingsSheet {
                id: sheet
                x: 20
                y: 20
                width: 420
                height: implicitHeight
            }
        }
    }

    Component {
        id: switcherTile
        Rectangle {
            id: tile
            property bool rightToLeft: false
            readonly property Item invitationRow: menu.children.length > 0 ? findInvitation(menu) : null
            function findInvitation(item) {
                for (let i = 0; i < item.children.length; ++i) {
                    const child = item.children[i];
                    if (child.objectName.startsWith("invitation_"))
                        return child;
                    const found = findInvitation(child);
                    if (found)
                        return found;
                }
                return null;
            }
            width: 600
            height: 80 + menu.implicitHeight + 40
            color: AppColors.surface
            LayoutMirroring.enabled: rightToLeft
            LayoutMirroring.childrenInherit: true
            // The details open beside the menu's end edge, as the side panel does.
            WorkspaceSwitcher {
                x: tile.rightToLeft ? tile.width - 20 - width : 20
                y: 20
                switcher: switcherModel
            }
            WorkspaceMenu {
                id: menu
                x: tile.rightToLeft ? tile.width - 20 - width : 20
                y: 60
                switcher: switcherModel
            }
            InvitationDetailsCard {
                x: tile.rightToLeft ? menu.x - 20 - width : menu.x + menu.width + 20
                y: tile.invitationRow ? tile.invitationRow.mapToItem(tile, 0, 0).y : 60
                invitation: switcherModel.invitations[0]
                acceptAction: () => {}
                declineAction: () => {}
            }
        }
    }

    Component {
        id: aboutTile
        Rectangle {
            property bool rightToLeft: false
            width: 420
            height: about.implicitHeight + 60
            color: AppColors.surface
            LayoutMirroring.enabled: rightToLeft
            LayoutMirroring.childrenInherit: true
            AboutView {
                id: about
                x: 30
                y: 30
                width: 360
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

        function test_views_data() {
            const rows = [];
            for (const theme of ["light", "dark"])
                for (const language of ["fa", "en"])
                    rows.push({
                            "tag": theme + "_" + language,
                            "dark": theme === "dark",
                            "language": language
                        });
            return rows;
        }

        function test_views(data) {
            AppColors.setDark(data.dark, false);
            I18n.setLocale(data.language);
            compare(switcherModel.invitations.length, 1);
            const tiles = {
                "app_menu": appMenuTile,
                "settings_sheet": sheetTile,
                "workspace_switcher": switcherTile,
                "about": aboutTile
            };
            for (const name in tiles) {
                const tile = createTemporaryObject(tiles[name], window, {
                        "rightToLeft": data.language === "fa"
                    });
                waitForRendering(tile);
                // Past the rows' entrance.
                wait(250);
                const image = grabImage(tile);
                verify(image.width > 0 && image.height > 0, name);
                image.save(screenshotDir + "/" + name + "_" + data.tag + ".png");
                tile.destroy();
            }
        }
    }
}
