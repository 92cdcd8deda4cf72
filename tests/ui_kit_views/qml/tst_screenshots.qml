import QtQuick
import QtTest
import Vesk.Core
import Vesk.UiKit

// Renders every view of the kit in light and dark, left to right and right to left, to PNG
// files under <build>/screenshots/ui_kit, for a person to look at.
Item {
    id: window
    width: 960
    height: 2400

    Component {
        id: galleryComponent
        Gallery {}
    }

    TestCase {
        name: "Screenshots"
        when: windowShown

        function cleanupTestCase() {
            AppColors.setDark(false, false)
            I18n.setLocale("fa")
        }

        function test_gallery_data() {
            return [
                { tag: "light_ltr", dark: false, rtl: false },
                { tag: "light_rtl", dark: false, rtl: true },
                { tag: "dark_ltr", dark: true, rtl: false },
                { tag: "dark_rtl", dark: true, rtl: true }
            ]
        }

        function test_gallery(data) {
            AppColors.setDark(data.dark, false)
            I18n.setLocale(data.rtl ? "fa" : "en")
            const gallery = createTemporaryObject(galleryComponent, window, { rightToLeft: data.rtl })
            waitForRendering(gallery)
            wait(50)
            for (const section of gallery.sections) {
                const image = grabImage(section)
                verify(image.width > 0 && image.height > 0)
                image.save(screenshotDir + "/" + section.objectName + "_" + data.tag + ".png")
            }
            grabImage(gallery).save(screenshotDir + "/gallery_" + data.tag + ".png")
        }

        function test_overlays_data() {
            return test_gallery_data()
        }

        // The tooltip and the confirmation dialog live in the window's overlay.
        function test_overlays(data) {
            AppColors.setDark(data.dark, false)
            I18n.setLocale(data.rtl ? "fa" : "en")
            const host = createTemporaryQmlObject(`
                import QtQuick
                import Vesk.UiKit
                Rectangle {
                    width: 960; height: 480
                    color: AppColors.background
                    LayoutMirroring.enabled: ${data.rtl}
                    LayoutMirroring.childrenInherit: true
                    AppButton {
                        id: anchor
                        x: 80; y: 200
                        label: qsTrId("common.share")
                        variant: AppButtonLook.Outline
                        pressAction: function () {}
                        AppShortcutTooltip {
                            shown: true
                            message: qsTrId("common.share")
                            badgeLabel: qsTrId("sidebar.coming_soon")
                            shortcut: "Ctrl K"
                        }
                    }
                }`, window)
            let result = "unset"
            AppDeleteConfirmation.show(host, { subjectName: "Budget" }, null, r => result = r)
            const dialog = AppDialogs.dialogFor("delete_conversation")
            tryVerify(() => dialog.opened)
            wait(400)
            const image = grabImage(window.parent)
            image.save(screenshotDir + "/overlays_" + data.tag + ".png")
            dialog.finish(false)
            tryVerify(() => result === false)
        }
    }
}
