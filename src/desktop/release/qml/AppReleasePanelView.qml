import QtQuick
import QtQuick.Controls.Basic
import Vesk.Core
import Vesk.UiKit
import Vesk.Desktop

// The update panel's content, for the dialog and the forced-update page alike: header,
// versions, release date, changelog, the download's progress and the buttons. Everything it
// shows and decides comes from its AppReleasePanel.
Column {
    id: root

    // What the panel shows and does; its owner (the dialog or the forced page) makes it.
    property AppReleasePanel panel: null
    readonly property bool forced: root.panel ? root.panel.forced : false
    // Called after the cancel button did its part; the dialog closes itself.
    property var closeAction: null

    objectName: "releasePanel"
    spacing: 12
    // A dialog lives in the window's overlay, outside the root view's mirroring.
    LayoutMirroring.enabled: I18n.rightToLeft
    LayoutMirroring.childrenInherit: true

    Connections {
        target: root.panel
        function onToastRequested(key) {
            AppToasts.showTranslated(key, ColorRole.Error);
        }
    }

    Row {
        objectName: "panelHeader"
        width: parent.width
        spacing: 12

        Rectangle {
            width: 40
            height: 40
            radius: 12
            color: root.forced ? AppColors.error12 : AppColors.primary12
            AppIcon {
                anchors.centerIn: parent
                size: 20
                asset: root.forced ? "assets/icons/common/error_triangle_outline.svg" : "assets/icons/common/update_left_outline.svg"
                color: root.forced ? AppColors.error : AppColors.text
            }
        }
        Column {
            width: parent.width - 52
            spacing: 2
            AppText {
                width: parent.width
                text: root.forced ? qsTrId("app_update.force_title") : qsTrId("app_update.dialog_title")
                fontSize: 16
                weight: 700
            }
            AppText {
                width: parent.width
                text: root.forced ? qsTrId("app_update.force_subtitle") : qsTrId("app_update.dialog_subtitle")
                fontSize: 13
                color: AppColors.text60
                wrapMode: Text.WordWrap
            }
        }
    }

    Rectangle {
        objectName: "forceNotice"
        visible: root.forced
        width: parent.width
        height: notice.implicitHeight + 20
        radius: 10
        color: AppColors.errorSoft
        AppText {
            id: notice
            x: 12
            y: 10
            width: parent.width - 24
            text: qsTrId("app_update.force_notice")
            fontSize: 13
            color: AppColors.errorSoftContent
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            maximumLineCount: 2
        }
    }

    Column {
        width: parent.width
        spacing: 8

        Row {
            objectName: "versions"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10

            AppText {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTrId("app_update.current_version")
                fontSize: 13
                color: AppColors.text80
            }
            AppBadge {
                anchors.verticalCenter: parent.verticalCenter
                label: root.panel.currentVersion
            }
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                size: 16
                // Mirroring moves the row's items, not the drawing: the arrow is chosen to point
                // from the current version to the latest in the reading direction.
                asset: I18n.rightToLeft ? "assets/icons/common/arrow_left_outline.svg" : "assets/icons/common/arrow_right_outline.svg"
                color: AppColors.text60
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTrId("app_update.latest_version")
                fontSize: 13
                color: AppColors.text80
            }
            AppBadge {
                objectName: "latestVersion"
                anchors.verticalCenter: parent.verticalCenter
                label: root.panel.latestVersion
                variant: root.forced ? ColorRole.Error : ColorRole.Success
            }
        }

        AppBadge {
            objectName: "releaseDate"
            visible: root.panel.releaseDate !== ""
            anchors.horizontalCenter: parent.horizontalCenter
            label: qsTrId("app_update.release_date") + " " + root.panel.releaseDate
        }
    }

    Column {
        objectName: "changelog"
        visible: root.panel.changelog.length > 0
        width: parent.width
        spacing: 8

        AppText {
            width: parent.width
            text: qsTrId("app_update.changelog_title")
            fontSize: 14
            weight: 700
            maximumLineCount: 2
        }

        Rectangle {
            width: parent.width
            height: Math.min(220, groups.implicitHeight + 24)
            radius: 12
            color: AppColors.surface
            border.width: 1
            border.color: AppColors.border

            Flickable {
                id: changelogScroll
                anchors.fill: parent
                anchors.margins: 12
                contentWidth: width
                contentHeight: groups.implicitHeight
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                ScrollBar.vertical: ScrollBar {
                    policy: ScrollBar.AlwaysOn
                }

                Column {
                    id: groups
                    // Clear of the scrollbar, which sits on the trailing side.
                    x: I18n.rightToLeft ? 12 : 0
                    width: changelogScroll.width - 12
                    spacing: 20

                    Repeater {
                        model: root.panel.changelog
                        delegate: Column {
                            id: group
                            required property var modelData
                            width: parent ? parent.width : 0
                            spacing: 8

                            AppBadge {
                                label: qsTrId(group.modelData.labelKey)
                                variant: group.modelData.role
                            }
                            Repeater {
                                model: group.modelData.items
                                delegate: Row {
                                    id: entry
                                    required property var modelData
                                    width: parent ? parent.width : 0
                                    spacing: 8

                                    Rectangle {
                                        y: 7
                                        width: 5
                                        height: 5
                                        radius: 2.5
                                        color: AppColors.text60
                                    }
                                    Column {
                                        width: entry.width - 13
                                        spacing: 2
                                        AppText {
                                            width: parent.width
                                            text: entry.modelData.title
                                            fontSize: 13
                                            weight: 700
                                            wrapMode: Text.WordWrap
                                            maximumLineCount: 8
                                        }
                                        AppText {
                                            visible: text !== ""
                                            width: parent.width
                                            text: entry.modelData.description
                                            fontSize: 12
                                            color: AppColors.text80
                                            wrapMode: Text.WordWrap
                                            horizontalAlignment: Text.AlignJustify
                                            maximumLineCount: 40
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Rectangle {
        objectName: "failure"
        visible: root.panel.progressKind === "failed" || root.panel.failure !== ""
        width: parent.width
        height: failureText.implicitHeight + 20
        radius: 10
        color: AppColors.errorSoft
        AppText {
            id: failureText
            x: 12
            y: 10
            width: parent.width - 24
            text: qsTrId(root.panel.failure !== "" ? root.panel.failure : "app_update.check_failed")
            fontSize: 13
            color: AppColors.errorSoftContent
            wrapMode: Text.WordWrap
            maximumLineCount: 4
        }
    }

    Column {
        objectName: "progress"
        visible: root.panel.progressKind === "downloading" || root.panel.progressKind === "installing"
        width: parent.width
        spacing: 6

        Item {
            width: parent.width
            height: progressLabel.implicitHeight
            AppText {
                id: progressLabel
                text: root.panel.progressKind === "installing" ? qsTrId("app_update.installing") : qsTrId("app_update.downloading")
                fontSize: 13
            }
            AppText {
                objectName: "progressText"
                visible: root.panel.progressKind === "downloading"
                anchors.right: parent.right
                text: root.panel.progressText
                fontSize: 13
                color: AppColors.text60
            }
        }
        Rectangle {
            width: parent.width
            height: 6
            radius: 3
            color: AppColors.text8
            Rectangle {
                width: root.panel.progressKind === "installing" ? parent.width : parent.width * root.panel.progress
                height: parent.height
                radius: 3
                color: root.panel.progressKind === "installing" ? AppColors.primary : AppColors.success
            }
        }
    }

    AppText {
        objectName: "packageManagerNote"
        visible: root.panel.fromPackageManager
        width: parent.width
        text: qsTrId("app_update.from_package_manager")
        fontSize: 13
        color: AppColors.text60
        wrapMode: Text.WordWrap
        maximumLineCount: 3
    }

    AppText {
        objectName: "browserNote"
        visible: root.panel.offersBrowser && root.panel.progressKind !== "failed" && root.panel.canUpdateInApp
        width: parent.width
        text: qsTrId("app_update.install_from_browser")
        fontSize: 12
        color: AppColors.text60
        wrapMode: Text.WordWrap
        maximumLineCount: 3
    }

    Row {
        width: parent.width
        spacing: 8

        AppButton {
            objectName: "cancelButton"
            visible: !root.forced
            width: root.panel.fromPackageManager ? parent.width : (parent.width - 8) / 2
            label: qsTrId("app_update.cancel")
            variant: AppButtonLook.Outline
            pressAction: function () {
                root.panel.cancel();
                if (root.closeAction)
                    root.closeAction();
            }
        }
        AppButton {
            objectName: "mainButton"
            visible: !root.panel.fromPackageManager
            width: root.forced ? parent.width : (parent.width - 8) / 2
            label: qsTrId(root.panel.mainLabelKey)
            variant: AppButtonLook.Success
            enabled: !root.panel.busy && root.panel.canUpdateInApp
            isLoading: root.panel.busy
            tooltip: qsTrId("loading.external_download")
            pressAction: function () {
                root.panel.downloadAndInstall();
            }
        }
    }

    AppButton {
        objectName: "openExternalButton"
        visible: root.panel.offersBrowser
        anchors.horizontalCenter: parent.horizontalCenter
        label: qsTrId("app_update.open_external")
        variant: AppButtonLook.Ghost
        size: AppButtonLook.Sm
        pressAction: function () {
            root.panel.openExternalDownload();
        }
    }
}
