import QtQuick
import QtTest
import Vesk.Core
import Vesk.Media
import Vesk.UiKit

// The media module's views against the stand-in backend's attachments, in light and dark, left
// to right and right to left: picture and video tiles before and after their download, file
// rows, the image preview with its full picture, the audio preview, the video preview on a fake
// player (and in full screen), reply thumbnails and cached SVGs; each compared with its
// reference under references/.
Item {
    id: window
    width: 960
    height: 900

    Component {
        id: imagePreview
        AppImagePreviewDialog {
        }
    }

    Component {
        id: mediaPreview
        AppMediaPreviewDialog {
        }
    }

    TestCase {
        name: "MediaViews"
        when: windowShown

        // A failed video case leaves neither its dialog nor the fake player to the next.
        function cleanup() {
            videoPlayback.fake = false; // qmllint disable unqualified
            if (AppDialogs.isOpen("media-preview"))
                AppDialogs.dialogFor("media-preview").close();
        }

        function cleanupTestCase() {
            AppColors.setDark(false, false);
            I18n.setLocale("fa");
        }

        function variants() {
            return [{
                    "tag": "light_ltr",
                    "dark": false,
                    "rtl": false
                }, {
                    "tag": "light_rtl",
                    "dark": false,
                    "rtl": true
                }, {
                    "tag": "dark_ltr",
                    "dark": true,
                    "rtl": false
                }, {
                    "tag": "dark_rtl",
                    "dark": true,
                    "rtl": true
                }];
        }

        function shoot(name, item, tag, failures) {
            const path = screenshotDir + "/component_" + name + "_" + tag + ".png"; // qmllint disable unqualified
            grabImage(item).save(path);
            const result = screenshotReferences.compare(path);
            if (!result.ok)
                failures.push(result.message);
        }

        // grabImage crops the window at the item's own x and y, so a dialog's card is framed
        // by an item of the window at the same place.
        function frameAt(item) {
            const corner = item.mapToItem(window, 0, 0);
            const frame = createTemporaryQmlObject("import QtQuick; Item {}", window);
            frame.x = corner.x;
            frame.y = corner.y;
            frame.width = item.width;
            frame.height = item.height;
            return frame;
        }

        function frameOf(dialog) {
            return frameAt(dialog.background);
        }

        function test_tiles_and_rows_data() {
            return variants();
        }

        function test_tiles_and_rows(data) {
            AppColors.setDark(data.dark, false);
            I18n.setLocale(data.rtl ? "fa" : "en");
            const t = data.tag;
            const host = createTemporaryQmlObject(`
                import QtQuick
                import Vesk.Media
                import Vesk.UiKit
                Rectangle {
                    property alias picture: picture
                    property alias videoDone: videoDone
                    property alias rowDone: rowDone
                    property alias rowFailed: rowFailed
                    width: 720; height: 520
                    color: AppColors.background
                    LayoutMirroring.enabled: ${data.rtl}
                    LayoutMirroring.childrenInherit: true
                    Flow {
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 12
                        AppChatAttachmentView {
                            id: picture
                            attachment: {"id": "photo_${t}", "file_name": "202401011230_3_sunset.png", "kind": "image",
                                         "file_size": 184320, "width": 1600, "height": 1000,
                                         "thumbnail_url": "/media/attachments/photo_${t}.png?thumb=1",
                                         "download_url": "${mediaServerAddress}/media/attachments/photo_${t}.png"}
                        }
                        AppChatAttachmentView {
                            attachment: {"id": "clip_${t}", "file_name": "clip.mp4", "kind": "video", "file_size": 5242880,
                                         "width": 720, "height": 1280,
                                         "download_url": "${mediaServerAddress}/media/attachments/clip_${t}.mp4?size=1000"}
                        }
                        AppChatAttachmentView {
                            id: videoDone
                            attachment: {"id": "done_${t}", "file_name": "trip.mov", "kind": "video", "file_size": 3000,
                                         "width": 1280, "height": 720,
                                         "thumbnail_url": "/media/attachments/done_${t}.png?thumb=1",
                                         "download_url": "${mediaServerAddress}/media/attachments/done_${t}.mov?size=3000"}
                        }
                        Column {
                            spacing: 8
                            AppChatAttachmentView {
                                attachment: {"id": "doc_${t}", "file_name": "quarterly report.pdf", "file_size": 48213,
                                             "download_url": "${mediaServerAddress}/media/attachments/doc_${t}.pdf?size=48213"}
                            }
                            AppChatAttachmentView {
                                id: rowDone
                                attachment: {"id": "song_${t}", "file_name": "voice note.m4a", "kind": "audio", "file_size": 2048,
                                             "download_url": "${mediaServerAddress}/media/attachments/song_${t}.m4a?size=2048"}
                            }
                            AppChatAttachmentView {
                                id: rowFailed
                                attachment: {"id": "gone_${t}", "file_name": "archive.zip", "file_size": 9000,
                                             "download_url": "${mediaServerAddress}/media/attachments/gone_${t}.zip?fail=1"}
                            }
                            AppChatAttachmentView {
                                asFileRow: true
                                attachment: {"id": "asrow_${t}", "file_name": "diagram.png", "kind": "image", "file_size": 900,
                                             "download_url": "${mediaServerAddress}/media/attachments/asrow_${t}.png"}
                            }
                        }
                    }
                }`, window);
            host.videoDone.viewState.tapControl();
            host.rowDone.viewState.tapRow();
            host.rowFailed.viewState.tapRow();
            tryVerify(() => host.videoDone.viewState.downloaded && host.rowDone.viewState.downloaded, 5000);
            tryVerify(() => host.rowFailed.viewState.control === AttachmentViewState.Retry, 5000);
            tryVerify(() => host.picture.viewState.pictureSource !== "" && host.videoDone.viewState.pictureSource !== "", 5000);
            // A downloaded file's circle shows the icon of its kind.
            const typeIcon = findChild(host.rowDone, "fileRowTypeIcon");
            tryVerify(() => typeIcon.visible);
            compare(typeIcon.asset, "assets/icons/common/song_bold.svg");
            verify(!findChild(host.rowFailed, "fileRowTypeIcon").visible);
            wait(300);
            const failures = [];
            shoot("media_tiles_and_rows", host, t, failures);

            // The picture's tap downloads it and opens the preview with the file's bytes; once
            // closed, the tile shows the sharp picture and, under the pointer, the zoom badge.
            host.picture.viewState.openMedia();
            tryVerify(() => AppDialogs.isOpen("image_preview"), 5000);
            const dialog = AppDialogs.dialogFor("image_preview");
            tryVerify(() => dialog.opened && host.picture.viewState.downloaded);
            compare(dialog.title, "sunset.png");
            dialog.close();
            tryVerify(() => !AppDialogs.isOpen("image_preview"));
            mouseMove(host.picture, host.picture.width / 2, host.picture.height / 2);
            tryVerify(() => findChild(host.picture, "attachment_zoom_hover").visible);
            wait(300);
            shoot("media_tile_downloaded", frameAt(host.picture), t, failures);
            verify(failures.length === 0, failures.join("\n"));
        }

        function test_long_file_name_row_data() {
            return [{
                    "tag": "ltr",
                    "rtl": false
                }, {
                    "tag": "rtl",
                    "rtl": true
                }];
        }

        // A name of 300 characters in a bubble narrower than the row would be: the name elides
        // and the download control stays inside the width the row is given.
        function test_long_file_name_row(data) {
            I18n.setLocale(data.rtl ? "fa" : "en");
            const host = createTemporaryQmlObject(`
                import QtQuick
                import Vesk.Media
                Item {
                    property alias view: view
                    width: 240; height: 80
                    LayoutMirroring.enabled: ${data.rtl}
                    LayoutMirroring.childrenInherit: true
                    AppChatAttachmentView {
                        id: view
                        width: 240
                        attachment: {"id": "long_${data.tag}", "file_name": "${"n".repeat(296)}.pdf", "file_size": 48213,
                                     "download_url": "${mediaServerAddress}/media/attachments/long_${data.tag}.pdf?size=48213"}
                    }
                }`, window);
            const title = findChild(host.view, "fileRowTitle");
            const control = findChild(host.view, "fileRowControl");
            verify(title !== null && control !== null);
            tryVerify(() => title.width > 0);
            verify(title.truncated);
            for (const item of [title, control]) {
                const corner = item.mapToItem(host.view, 0, 0);
                verify(corner.x >= 0, item.objectName + " starts at " + corner.x);
                verify(corner.x + item.width <= host.view.width, item.objectName + " ends at " + (corner.x + item.width));
            }
        }

        function test_image_preview_data() {
            return variants();
        }

        // Opened with a thumbnail's address: the full picture arrives behind it.
        function test_image_preview(data) {
            AppColors.setDark(data.dark, false);
            I18n.setLocale(data.rtl ? "fa" : "en");
            const host = createTemporaryQmlObject("import QtQuick; Item { width: 10; height: 10 }", window);
            const dialog = AppDialogs.showUniqueDialog(imagePreview, host, "image_preview", true, {
                    "imageUrl": mediaServerAddress + "/media/attachments/preview_" + data.tag + ".png?thumb=1",
                    "title": data.rtl ? "غروب.png" : "sunset.png",
                    "subtitle": "180.0 KB"
                });
            tryVerify(() => dialog.opened && dialog.previewState.hasFullImage, 5000);
            verify(!dialog.previewState.isLoadingFullImage);
            wait(300);
            const failures = [];
            shoot("image_preview", frameOf(dialog), data.tag, failures);
            // Escape closes only the dialog.
            keyClick(Qt.Key_Escape);
            tryVerify(() => !AppDialogs.isOpen("image_preview"));
            verify(failures.length === 0, failures.join("\n"));
        }

        function test_media_preview_data() {
            return variants();
        }

        // The audio preview of a one-second tone, paused at its start; and a file that is no
        // media shows the error and no controls.
        function test_media_preview(data) {
            AppColors.setDark(data.dark, false);
            I18n.setLocale(data.rtl ? "fa" : "en");
            const host = createTemporaryQmlObject("import QtQuick; Item { width: 10; height: 10 }", window);
            const dialog = AppDialogs.showUniqueDialog(mediaPreview, host, "media-preview", true, {
                    "filePath": sampleAudioPath,
                    "title": "tone.wav",
                    "isVideo": false
                });
            tryVerify(() => dialog.opened && (dialog.player.sliderEnabled || dialog.player.hasError), 10000);
            const failures = [];
            if (dialog.player.hasError) {
                // No media back end plays here: the controls cannot be shown.
                warn("the audio preview shows its error: no media back end plays here");
            } else {
                if (dialog.player.playing)
                    dialog.player.togglePlay();
                dialog.player.seekTo(0);
                tryVerify(() => !dialog.player.playing && dialog.player.sliderValue === 0);
                wait(300);
                shoot("media_preview_audio", frameOf(dialog), data.tag, failures);
            }
            dialog.close();
            tryVerify(() => !AppDialogs.isOpen("media-preview"));
            const broken = AppDialogs.showUniqueDialog(mediaPreview, host, "media-preview", true, {
                    "filePath": sampleAudioPath + ".missing",
                    "title": "broken.mp4",
                    "isVideo": true
                });
            tryVerify(() => broken.opened && broken.player.hasError, 10000);
            wait(300);
            shoot("media_preview_error", frameOf(broken), data.tag, failures);
            broken.close();
            tryVerify(() => !AppDialogs.isOpen("media-preview"));
            verify(failures.length === 0, failures.join("\n"));
        }

        function test_reply_thumbnails_data() {
            return variants();
        }

        // A fetched picture covering its square, and the icons of the kinds without one.
        function test_reply_thumbnails(data) {
            AppColors.setDark(data.dark, false);
            I18n.setLocale(data.rtl ? "fa" : "en");
            const t = data.tag;
            const host = createTemporaryQmlObject(`
                import QtQuick
                import Vesk.Media
                import Vesk.UiKit
                Rectangle {
                    property alias picture: picture
                    width: 260; height: 58
                    color: AppColors.card
                    LayoutMirroring.enabled: ${data.rtl}
                    LayoutMirroring.childrenInherit: true
                    Row {
                        anchors.centerIn: parent
                        spacing: 12
                        AppChatReplyThumbnail {
                            id: picture
                            attachment: {"id": "reply_${t}", "kind": "image",
                                         "thumbnail_url": "/media/attachments/reply_${t}.png?thumb=1"}
                        }
                        AppChatReplyThumbnail { attachment: {"id": "reply_image_${t}", "kind": "image"} }
                        AppChatReplyThumbnail { attachment: {"id": "reply_video_${t}", "kind": "video"} }
                        AppChatReplyThumbnail { attachment: {"id": "reply_voice_${t}", "is_voice": true} }
                        AppChatReplyThumbnail { attachment: {"id": "reply_file_${t}", "file_name": "plan.pdf"} }
                    }
                }`, window);
            tryVerify(() => findChild(host.picture, "replyThumbnailPicture").status === Image.Ready, 5000);
            verify(!findChild(host.picture, "replyThumbnailIcon").visible);
            wait(300);
            const failures = [];
            shoot("reply_thumbnails", host, t, failures);
            verify(failures.length === 0, failures.join("\n"));
        }

        function test_cached_svg_data() {
            return variants();
        }

        // One remote SVG drawn sharp at three sizes from one download, and a missing one's
        // fallback.
        function test_cached_svg(data) {
            AppColors.setDark(data.dark, false);
            I18n.setLocale(data.rtl ? "fa" : "en");
            const host = createTemporaryQmlObject(`
                import QtQuick
                import Vesk.Media
                import Vesk.UiKit
                Rectangle {
                    property alias small: small
                    property alias large: large
                    property alias missing: missing
                    width: 320; height: 140
                    color: AppColors.card
                    LayoutMirroring.enabled: ${data.rtl}
                    LayoutMirroring.childrenInherit: true
                    Row {
                        anchors.centerIn: parent
                        spacing: 16
                        AppCachedSvgImage { id: small; width: 24; height: 24; address: "/media/logos/demo.svg"; anchors.verticalCenter: parent.verticalCenter }
                        AppCachedSvgImage { width: 64; height: 64; address: "/media/logos/demo.svg"; anchors.verticalCenter: parent.verticalCenter }
                        AppCachedSvgImage { id: large; width: 120; height: 120; address: " /media/logos/demo.svg "; anchors.verticalCenter: parent.verticalCenter }
                        AppCachedSvgImage { id: missing; width: 64; height: 64; address: "/media/logos/missing.svg"; anchors.verticalCenter: parent.verticalCenter }
                    }
                }`, window);
            tryVerify(() => host.small.svgState.status === CachedSvgState.Ready && host.large.svgState.status === CachedSvgState.Ready && host.missing.failed, 5000);
            verify(findChild(host.missing, "svgFallback").item !== null);
            wait(300);
            const failures = [];
            shoot("cached_svg", host, data.tag, failures);
            verify(failures.length === 0, failures.join("\n"));
        }

        function test_video_preview_data() {
            return variants();
        }

        // The video preview's controls on the fake player: the picture's 16:9 area with the seek
        // bar, play, volume, the time, the speed menu and full screen; a drag seeks, the speed
        // menu sets the rate, the volume button mutes, and full screen fills the window until Esc.
        function test_video_preview(data) {
            AppColors.setDark(data.dark, false);
            I18n.setLocale(data.rtl ? "fa" : "en");
            videoPlayback.fake = true; // qmllint disable unqualified
            const host = createTemporaryQmlObject("import QtQuick; Item { width: 10; height: 10 }", window);
            const dialog = AppDialogs.showUniqueDialog(mediaPreview, host, "media-preview", true, {
                    "filePath": "/downloads/trip.mov",
                    "title": "trip.mov",
                    "isVideo": true
                });
            tryVerify(() => dialog.opened && dialog.player.hasPlayer);
            const player = dialog.player;
            compare(player.timeText, "0:42 / 1:35");
            const area = findChild(dialog.contentItem, "videoArea");
            fuzzyCompare(area.width / (area.height - findChild(dialog.contentItem, "videoControls").height), 16 / 9, 0.01);
            wait(300);
            const failures = [];
            shoot("media_preview_video", frameOf(dialog), data.tag, failures);
            // Full screen fills the window with the picture and the same controls.
            player.setFullScreen(true);
            tryVerify(() => dialog.width === window.width && dialog.height === window.height);
            wait(300);
            shoot("media_preview_video_full_screen", frameOf(dialog), data.tag, failures);
            // Esc leaves full screen and keeps the dialog; the button goes back into it.
            keyClick(Qt.Key_Escape);
            tryVerify(() => !player.fullScreen && dialog.width < window.width);
            verify(AppDialogs.isOpen("media-preview"));
            mouseClick(findChild(dialog.contentItem, "videoFullScreenButton"));
            tryVerify(() => player.fullScreen);

            // A drag along the seek bar seeks as it goes; the time follows the pointer.
            const seekBar = findChild(dialog.contentItem, "videoSeekBar");
            const y = seekBar.height / 2;
            const startX = seekBar.leftPadding + seekBar.availableWidth * 0.5;
            const endX = seekBar.leftPadding + seekBar.availableWidth * (data.rtl ? 0.2 : 0.8);
            mousePress(seekBar, startX, y);
            mouseMove(seekBar, endX, y);
            verify(player.seeking);
            fuzzyCompare(player.sliderValue, 0.8 * 95000, 2000);
            mouseRelease(seekBar, endX, y);
            verify(!player.seeking);
            fuzzyCompare(player.sliderValue, 0.8 * 95000, 2000);

            // The speed menu and the volume button.
            mouseClick(findChild(dialog.contentItem, "speedButton"));
            const menu = findChild(dialog.contentItem, "videoControls").speedMenu;
            tryVerify(() => menu.opened);
            menu.itemAt(0).triggered();
            tryVerify(() => player.rateText === "0.25\u00D7" && !menu.visible);
            mouseClick(findChild(dialog.contentItem, "videoMuteButton"));
            verify(player.muted);
            mouseClick(findChild(dialog.contentItem, "videoMuteButton"));
            compare(player.volume, 80);

            // Only an Esc outside full screen closes the dialog.
            keyClick(Qt.Key_Escape);
            tryVerify(() => !player.fullScreen);
            keyClick(Qt.Key_Escape);
            tryVerify(() => !AppDialogs.isOpen("media-preview"));
            videoPlayback.fake = false; // qmllint disable unqualified
            verify(failures.length === 0, failures.join("\n"));
        }
    }
}
