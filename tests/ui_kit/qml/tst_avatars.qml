import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit

// Avatars drawing their sources against the stand-in backend on loopback: inline and base64
// SVGs, a server-relative path, a network picture and a tinted asset each show a picture;
// addresses of any other scheme never reach an Image and show the letter. A person's avatar
// opens the picture preview on a tap.
Item {
    id: window
    width: 400
    height: 300

    // The stand-in backend's address, a context property of the test's engine.
    readonly property string serverAddress: mediaServerAddress // qmllint disable unqualified
    readonly property string inlineSvg: "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'><rect width='10' height='10' fill='#2a7fc9'/></svg>"

    Component {
        id: appAvatar
        AppAvatar {
            size: 40
            name: "Mina"
        }
    }

    Component {
        id: userAvatar
        UserAvatarView {
            size: 40
            name: "Reza"
        }
    }

    // An online avatar in a right-to-left layout.
    Component {
        id: mirroredOnlineAvatar
        Item {
            readonly property UserAvatarView avatar: shown
            width: 40
            height: 40
            LayoutMirroring.enabled: true
            LayoutMirroring.childrenInherit: true
            UserAvatarView {
                id: shown
                size: 40
                name: "Reza"
                online: true
            }
        }
    }

    // A row that takes taps, with an avatar on it.
    Component {
        id: avatarOnARow
        MouseArea {
            property alias avatar: avatar
            property int taps: 0
            width: 200
            height: 48
            onClicked: ++taps
            UserAvatarView {
                id: avatar
                size: 40
                name: "Reza"
            }
        }
    }

    Component {
        id: previewDialog
        AppDialog {
            property string imageUrl
            property string title
            property string subtitle
            contentItem: Item {
                implicitWidth: 100
                implicitHeight: 40
            }
        }
    }

    TestCase {
        name: "AvatarSources"
        when: windowShown

        function imagesOf(item, found) {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i];
                if (child instanceof Image)
                    found.push(child);
                imagesOf(child, found);
            }
            return found;
        }

        function verifyOnlyProviderAddresses(avatar) {
            for (const image of imagesOf(avatar, [])) {
                const source = image.source.toString();
                verify(source === "" || source.startsWith("image://kitavatar/"), source);
            }
        }

        function test_sources_show_their_picture_data() {
            return [{
                    "tag": "inline svg",
                    "source": window.inlineSvg,
                    "kind": AvatarImages.SvgDocument,
                    "drawn": 22
                }, {
                    "tag": "base64 svg",
                    "source": "data:image/svg+xml;base64," + Qt.btoa(window.inlineSvg),
                    "kind": AvatarImages.SvgDocument,
                    "drawn": 22
                }, {
                    "tag": "server path",
                    "source": "/media/avatars/demo.png",
                    "kind": AvatarImages.NetworkRaster,
                    "drawn": 40
                }, {
                    "tag": "network svg",
                    "source": window.serverAddress + "/media/logos/demo.svg",
                    "kind": AvatarImages.NetworkSvg,
                    "drawn": 22
                }, {
                    "tag": "tinted asset",
                    "source": "assets/icons/common/user_bold.svg",
                    "kind": AvatarImages.SvgAsset,
                    "drawn": 22
                }];
        }

        function test_sources_show_their_picture(data) {
            for (const component of [appAvatar, userAvatar]) {
                const avatar = createTemporaryObject(component, window);
                if (component === appAvatar)
                    avatar.source = data.source;
                else
                    avatar.imageUrl = data.source;
                compare(avatar.picture.kind, data.kind);
                tryVerify(() => avatar.pictureShown, 5000);
                compare(avatar.picture.drawSize, data.drawn);
                verifyOnlyProviderAddresses(avatar);
            }
        }

        // The server's picture is what is drawn: its light figure on the blue ground.
        function test_server_picture_is_drawn() {
            const avatar = createTemporaryObject(userAvatar, window, {
                    "imageUrl": "/media/avatars/demo.png"
                });
            tryVerify(() => avatar.pictureShown, 5000);
            wait(200); // the 120 ms fade-in
            const image = grabImage(avatar);
            const figure = image.pixel(20, 16);
            verify(Qt.colorEqual(figure, "#fff4e0"), figure);
            const ground = image.pixel(8, 14);
            verify(ground.b > ground.r, ground);
        }

        function test_other_schemes_never_load_data() {
            return [{
                    "tag": "file",
                    "source": "file:///etc/hostname"
                }, {
                    "tag": "qrc",
                    "source": "qrc:/Vesk/UiKit/icons/flags/ir.svg"
                }, {
                    "tag": "mock",
                    "source": "mock://avatar"
                }, {
                    "tag": "custom",
                    "source": "vesk-media://avatars/1.png"
                }, {
                    "tag": "unc",
                    "source": "\\\\fileserver\\share\\a.png"
                }, {
                    "tag": "outside assets",
                    "source": "assets/../../etc/a.png"
                }];
        }

        function test_other_schemes_never_load(data) {
            for (const component of [appAvatar, userAvatar]) {
                const avatar = createTemporaryObject(component, window);
                if (component === appAvatar)
                    avatar.source = data.source;
                else
                    avatar.imageUrl = data.source;
                compare(avatar.picture.kind, AvatarImages.Fallback);
                for (const image of imagesOf(avatar, []))
                    compare(image.source.toString(), "");
                wait(50);
                verify(!avatar.pictureShown);
            }
        }

        // A picture the server does not have (404) is an ordinary case: the avatar turns to
        // its letter without the Image failing (which would warn on every paint), and every
        // avatar of the address after it shows the letter at once, without asking again.
        function test_missing_server_picture_shows_the_letter() {
            standIn.reset(); // qmllint disable unqualified
            const avatar = createTemporaryObject(appAvatar, window, {
                    "source": "/media/avatars/missing.png"
                });
            compare(avatar.picture.kind, AvatarImages.NetworkRaster);
            tryVerify(() => avatar.picture.kind === AvatarImages.Fallback, 5000);
            verify(!avatar.pictureShown);
            verify(!imagesOf(avatar, []).some(image => image.status === Image.Error));
            const again = createTemporaryObject(userAvatar, window, {
                    "imageUrl": "/media/avatars/missing.png"
                });
            compare(again.picture.kind, AvatarImages.Fallback);
            wait(100);
            verify(!again.pictureShown);
            compare(standIn.count("media/avatars/missing.png"), 1); // qmllint disable unqualified
        }
    }

    TestCase {
        name: "AvatarPreview"
        when: windowShown

        function cleanup() {
            AvatarImages.previewDialog = null;
        }

        // A member of the preview dialog; AppDialogs hands the dialog out as a plain object.
        function propertyOf(object, name) {
            return object[name];
        }

        function test_a_tap_opens_one_preview_of_the_picture() {
            AvatarImages.previewDialog = previewDialog;
            const avatar = createTemporaryObject(userAvatar, window, {
                    "imageUrl": "/media/avatars/demo.png",
                    "previewEnabled": true
                });
            compare(avatar.shownTooltip, qsTrId("user_profile.preview_avatar_tooltip"));
            mouseClick(avatar);
            const dialog = AppDialogs.dialogFor("image_preview");
            verify(dialog !== null);
            compare(propertyOf(dialog, "imageUrl"), window.serverAddress + "/media/avatars/demo.png");
            compare(propertyOf(dialog, "title"), "Reza");
            compare(propertyOf(dialog, "subtitle"), qsTrId("user_profile.view_avatar_subtitle"));
            compare(avatar.openPreview(), null); // one at a time
            propertyOf(dialog, "close")();
            tryVerify(() => !AppDialogs.isOpen("image_preview"));
            avatar.name = "";
            mouseClick(avatar);
            const untitled = AppDialogs.dialogFor("image_preview");
            compare(propertyOf(untitled, "title"), qsTrId("user_profile.default_title"));
            propertyOf(untitled, "close")();
            tryVerify(() => !AppDialogs.isOpen("image_preview"));
        }

        function test_a_tap_action_or_no_picture_opens_no_preview() {
            AvatarImages.previewDialog = previewDialog;
            let taps = 0;
            const withAction = createTemporaryObject(userAvatar, window, {
                    "imageUrl": "/media/avatars/demo.png",
                    "previewEnabled": true,
                    "tapAction": function () {
                        taps += 1;
                    }
                });
            compare(withAction.shownTooltip, "");
            mouseClick(withAction);
            compare(taps, 1);
            verify(!AppDialogs.isOpen("image_preview"));
            const withoutPicture = createTemporaryObject(userAvatar, window, {
                    "previewEnabled": true,
                    "tooltip": "Reza"
                });
            verify(!withoutPicture.tapRule.tappable);
            compare(withoutPicture.shownTooltip, "Reza");
            mouseClick(withoutPicture);
            verify(!AppDialogs.isOpen("image_preview"));
        }
    }

    TestCase {
        name: "AvatarInput"
        when: windowShown

        function cleanupTestCase() {
            I18n.setLocale("fa");
        }

        // A hint alone shows on hover but leaves taps to what lies under the avatar.
        function test_only_an_action_takes_taps_from_the_row_under_it() {
            const row = createTemporaryObject(avatarOnARow, window);
            row.avatar.tooltip = "Reza Karimi";
            mouseMove(row.avatar, 20, 20);
            tryVerify(() => row.avatar.hovering);
            mouseClick(row.avatar);
            compare(row.taps, 1);
            let taps = 0;
            row.avatar.tapAction = () => ++taps;
            mouseClick(row.avatar);
            compare(taps, 1);
            compare(row.taps, 1);
        }

        // The online dot keeps to the bottom-right corner also in a right-to-left layout.
        function test_the_online_dot_stays_at_the_bottom_right() {
            const host = createTemporaryObject(mirroredOnlineAvatar, window);
            const dot = findChild(host.avatar, "onlineDot");
            verify(dot.visible);
            compare(dot.x + dot.width, 40);
            compare(dot.y + dot.height, 40);
        }

        function test_the_letter_of_a_nameless_avatar_follows_the_language() {
            I18n.setLocale("fa");
            const avatar = createTemporaryObject(userAvatar, window, {
                    "name": ""
                });
            const person = createTemporaryObject(appAvatar, window, {
                    "name": ""
                });
            compare(findChild(avatar, "letter").text, "\u0648");
            compare(findChild(person, "letter").text, "\u0648");
            I18n.setLocale("en");
            compare(findChild(avatar, "letter").text, "V");
            compare(findChild(person, "letter").text, "V");
        }
    }
}
