import QtQuick
import QtQuick.Templates as T
import Vesk.Core
import Vesk.UiKit
import Vesk.Media
import Vesk.Mail

// Qt 6.4 refuses bound components that the kit's loaders, menus and dialogs make outside this
// file, so its components are unbound and reach the file's ids unqualified.
// qmllint disable unqualified

// One letter in a dialog: its details (sender, date, the toolbar of actions, subject, body,
// files and label) beside its thread of replies, or, in a window narrower than 900, one of the
// two under a toggle. It keeps the letter's live socket while open and closes itself after a
// successful mark-unread and when the window switches to another workspace.
AppDialog {
    id: root

    property MailScreens screens: null
    property string workspaceId: ""
    property string letterId: ""
    property LetterViewModel letter: null
    // Narrow layout: 0 the thread, 1 the details.
    property int selectedTab: 0

    readonly property real spaceWidth: (T.Overlay.overlay ? T.Overlay.overlay.width : 1366) - 48
    readonly property real spaceHeight: (T.Overlay.overlay ? T.Overlay.overlay.height : 768) - 48
    readonly property bool wide: spaceWidth >= 900

    function act(action, button) {
        if (action === "paraf") {
            AppDialogs.showUniqueDialog(overlays.parafNote, content, "paraf_note_" + root.letterId, true, {}, function (note) {
                    if (typeof note === "string" && root.letter)
                        root.letter.recordParaf(note);
                });
        } else if (action === "forward") {
            root.letter.forward();
        } else if (action === "label") {
            if (!button || button.width <= 0)
                return;
            overlays.selectedLabelKeys = root.letter.selectedLabelKeys();
            const corner = button.mapToGlobal(button.width, button.height);
            const topLeft = button.mapToItem(null, 0, 0);
            AppContextMenus.showAppContextMenu(button, overlays.labelMenu, corner, function (key) {
                    if (typeof key !== "string" || !root.letter)
                        return;
                    const value = root.letter.pickedLabel(key);
                    if (typeof value === "string")
                        root.letter.changeLabel(value);
                }, Qt.rect(topLeft.x, topLeft.y, button.width, button.height), true, 180, 260);
        } else if (action === "print") {
            root.letter.print();
        } else if (action === "viewers") {
            root.letter.showViewers();
        } else if (action === "unread") {
            root.letter.markUnread();
        } else if (action === "archive" || action === "unarchive") {
            root.letter.toggleArchive();
        }
    }

    objectName: "letterView"
    width: root.wide ? Math.min(1060, root.spaceWidth) : root.spaceWidth - 24
    height: Math.min(0.9 * root.spaceHeight, 934)
    padding: 0
    background: Item {
    }

    Component.onCompleted: {
        if (root.screens)
            root.letter = root.screens.newLetterView(root.workspaceId, root.letterId, root);
    }
    onOpened: if (root.letter)
        root.letter.start()

    Connections {
        target: root.letter
        function onCloseRequested() {
            closeLater.start();
        }
        function onForwardRequested(subject, senderName) {
            AppDialogs.showUniqueDialog(composerOverlay.composer, content, root.screens.composerDialogId(root.workspaceId, "forward", root.letterId), true, {
                    "screens": root.screens,
                    "workspaceId": root.workspaceId,
                    "mode": "forward",
                    "letterId": root.letterId,
                    "letterSubject": subject,
                    "letterSender": senderName
                }, function (sent) {
                    if (root.letter)
                        root.letter.forwardClosed(typeof sent === "string" ? sent : "");
                });
        }
        function onViewersRequested(viewers, title) {
            AppDialogs.showUniqueDialog(overlays.viewers, content, "letter_viewers_dialog", true, {
                    "viewers": viewers,
                    "title": title
                });
        }
    }

    // Closes after the current frame.
    Timer {
        id: closeLater
        interval: 0
        onTriggered: root.finish(null)
    }

    Item {
        id: content
        width: root.width
        height: root.height
        LayoutMirroring.enabled: I18n.rightToLeft
        LayoutMirroring.childrenInherit: true

        // Loading, or nothing to show.
        MailPanel {
            anchors.fill: parent
            visible: root.letter !== null && (root.letter.isLoading || !root.letter.hasLetter)
            AppLoadingSkeleton {
                width: parent.width
                visible: root.letter !== null && root.letter.isLoading
                layout: AppLoadingSkeleton.Details
                itemCount: 5
            }
            MailErrorView {
                width: parent.width
                visible: root.letter !== null && !root.letter.isLoading && !root.letter.hasLetter
                message: root.letter && root.letter.errorText !== "" ? root.letter.errorText : qsTrId("mail.not_found")
                retryAction: function () {
                    root.letter.reload();
                }
            }
        }

        AppSegmentedControl {
            id: toggle
            objectName: "letterViewToggle"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !root.wide && root.letter !== null && root.letter.hasLetter
            value: root.selectedTab
            options: [
                AppSegmentOption {
                    value: 0
                    label: qsTrId("mail.correspondence")
                },
                AppSegmentOption {
                    value: 1
                    label: qsTrId("mail.details")
                }
            ]
            changedAction: function (value) {
                root.selectedTab = value;
            }
        }

        Item {
            id: panels
            anchors.fill: parent
            anchors.topMargin: root.wide ? 0 : toggle.height + 8
            visible: root.letter !== null && root.letter.hasLetter && !root.letter.isLoading

            Rectangle {
                id: details
                // A narrow panel puts the toolbar under the sender.
                readonly property bool stacked: width < 520
                objectName: "letterDetailsPanel"
                x: root.wide ? (I18n.rightToLeft ? parent.width / 2 + 3 : 0) : 0
                width: root.wide ? parent.width / 2 - 3 : parent.width
                height: parent.height
                visible: root.wide || root.selectedTab === 1
                radius: 24
                color: AppColors.card
                border.width: 1
                border.color: AppColors.border
                clip: true

                Flickable {
                    anchors.fill: parent
                    anchors.topMargin: details.stacked ? 96 : 56
                    contentHeight: detailsColumn.implicitHeight + 24
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true
                    Column {
                        id: detailsColumn
                        x: 12
                        width: parent.width - 24
                        spacing: 12
                        MailErrorView {
                            width: parent.width
                            visible: root.letter !== null && root.letter.errorText !== ""
                            message: root.letter ? root.letter.errorText : ""
                            retryAction: root.letter && !root.letter.isUpdating ? function () {
                                root.letter.reload();
                            } : null
                        }
                        MailPanel {
                            width: parent.width
                            Column {
                                width: parent.width
                                spacing: 12
                                AppText {
                                    objectName: "letterSubject"
                                    width: parent.width
                                    text: root.letter ? root.letter.subject : ""
                                    fontSize: 16
                                    weight: 600
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 4
                                    elide: Text.ElideRight
                                }
                                TextEdit {
                                    objectName: "letterBody"
                                    width: parent.width
                                    readOnly: true
                                    selectByMouse: true
                                    textFormat: TextEdit.RichText
                                    wrapMode: TextEdit.Wrap
                                    color: AppColors.text
                                    selectionColor: AppColors.primary40
                                    font.pixelSize: 12
                                    text: root.letter ? root.letter.bodyHtml : ""
                                    onTextChanged: if (root.letter)
                                        root.letter.spaceBodyLines(textDocument)
                                    Component.onCompleted: if (root.letter)
                                        root.letter.spaceBodyLines(textDocument)
                                    onLinkActivated: link => root.letter.openLink(link)
                                    HoverHandler {
                                        cursorShape: parent.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.IBeamCursor
                                    }
                                }
                                AppText {
                                    objectName: "showWholeLetter"
                                    visible: root.letter ? root.letter.bodyCut : false
                                    text: qsTrId("common.show_whole_text")
                                    fontSize: 13
                                    weight: 600
                                    color: AppColors.primary
                                    MouseArea {
                                        anchors.fill: parent
                                        cursorShape: Qt.PointingHandCursor
                                        onClicked: {
                                            wholeLetterDialog.text = root.letter.wholeBodyText();
                                            wholeLetterDialog.open();
                                        }
                                    }
                                }
                                // Each opens or downloads as in a chat, its address resolved against the
                                // backend.
                                Repeater {
                                    model: root.letter ? root.letter.attachments : []
                                    delegate: AppChatAttachmentView {
                                        required property var modelData
                                        objectName: "letterAttachment"
                                        // At the reading start, as wide as the file's row.
                                        anchors.left: parent ? parent.left : undefined
                                        width: parent ? Math.min(parent.width, implicitWidth) : implicitWidth
                                        attachment: modelData
                                        asFileRow: true
                                    }
                                }
                                Rectangle {
                                    id: viewLabelChip
                                    readonly property var colors: ColorSets.tagColors(root.letter ? root.letter.labelColor : "")
                                    objectName: "letterLabelChip"
                                    // At the reading start.
                                    anchors.left: parent.left
                                    visible: root.letter !== null && root.letter.labelText !== ""
                                    width: chipRow.implicitWidth + 14
                                    height: 20
                                    radius: 10
                                    color: AppColors.withTone(colors.foreground, 20)
                                    Row {
                                        id: chipRow
                                        anchors.centerIn: parent
                                        spacing: 3
                                        AppText {
                                            text: "#"
                                            fontSize: 12
                                            weight: 700
                                            color: viewLabelChip.colors.foreground
                                        }
                                        AppText {
                                            text: root.letter ? root.letter.labelText : ""
                                            fontSize: 12
                                            weight: 600
                                            color: viewLabelChip.colors.foreground
                                            maximumLineCount: 1
                                        }
                                    }
                                }
                            }
                        }
                    }
                }

                // The header over the scrolling content: sender and date, the toolbar, close.
                Item {
                    x: 12
                    y: 12
                    width: parent.width - 24
                    height: details.stacked ? 72 : 32
                    Rectangle {
                        anchors.left: parent.left
                        width: Math.min(senderRow.implicitWidth + 16, details.stacked ? parent.width : parent.width - tools.width - 8)
                        height: 32
                        radius: 16
                        color: AppColors.card
                        border.width: 1
                        border.color: AppColors.border
                        clip: true
                        Row {
                            id: senderRow
                            anchors.verticalCenter: parent.verticalCenter
                            x: 4
                            spacing: 8
                            UserAvatarView {
                                anchors.verticalCenter: parent.verticalCenter
                                size: 24
                                name: root.letter ? root.letter.senderName : ""
                                imageUrl: root.letter ? root.letter.senderAvatar : ""
                            }
                            AppText {
                                anchors.verticalCenter: parent.verticalCenter
                                text: root.letter ? root.letter.senderName : ""
                                fontSize: 14
                                weight: 600
                                maximumLineCount: 1
                                elide: Text.ElideRight
                            }
                            AppBadge {
                                objectName: "letterDate"
                                anchors.verticalCenter: parent.verticalCenter
                                label: root.letter ? root.letter.dateText : ""
                                variant: ColorRole.Neutral
                                badgeStyle: AppBadgeLook.Soft
                                size: AppBadgeLook.Xs
                            }
                        }
                    }
                    Row {
                        id: tools
                        anchors.right: parent.right
                        y: details.stacked ? 40 : 0
                        spacing: 6
                        Rectangle {
                            objectName: "letterToolbar"
                            width: toolbarRow.implicitWidth + 8
                            height: 32
                            radius: 16
                            color: AppColors.card
                            border.width: 1
                            border.color: AppColors.border
                            Row {
                                id: toolbarRow
                                anchors.centerIn: parent
                                Repeater {
                                    model: root.letter ? root.letter.toolbar : []
                                    delegate: AppIconButton {
                                        id: tool
                                        required property var modelData
                                        objectName: "tool_" + modelData.action
                                        size: 28
                                        icon: modelData.icon
                                        iconSize: 14
                                        enabled: modelData.enabled
                                        opacity: enabled ? 1 : 0.4
                                        tooltip: qsTrId(modelData.labelKey)
                                        pressAction: modelData.enabled ? function () {
                                            root.act(tool.modelData.action, tool);
                                        } : null
                                    }
                                }
                            }
                        }
                        AppIconButton {
                            objectName: "letterClose"
                            size: 32
                            iconSize: 14
                            tooltip: qsTrId("mail.close")
                            pressAction: function () {
                                root.finish(null);
                            }
                        }
                    }
                }
            }

            Loader {
                x: root.wide ? (I18n.rightToLeft ? 0 : parent.width / 2 + 3) : 0
                width: root.wide ? parent.width / 2 - 3 : parent.width
                height: parent.height
                visible: root.wide || root.selectedTab === 0
                active: root.letter !== null
                sourceComponent: LetterThreadPanel {
                    letter: root.letter
                }
            }
        }
    }

    LetterComposerOverlay {
        id: composerOverlay
    }
    MailOverlays {
        id: overlays
        labelPresets: root.screens ? root.screens.labelPresets() : []
    }

    AppLongTextDialog {
        id: wholeLetterDialog
        objectName: "wholeLetterDialog"
        title: root.letter ? root.letter.subject : ""
        onClosed: text = ""
    }
}
