import QtQuick
import Vesk.UiKit
import Vesk.Mail

// The list's header, footer and rows are made by the list outside this file's context, which
// Qt 6.4 refuses for bound components: they are unbound and reach the screen by id.
// qmllint disable unqualified

// The mailbox of one workspace: the letters of the selected folder under a floating band with
// the search field and the "new letter" button (and, in narrow windows, the folder tabs), the
// loading, refreshing, empty and error states, paging, and the live inbox. It serves the
// route's "letter" and "compose" requests and opens the letters, the rows' menus and their
// dialogs.
Item {
    id: root

    required property MailScreens screens
    required property string workspaceId
    property string letterId: ""
    property bool compose: false
    property real windowWidth: width
    // The window's top padding over a narrow page.
    property real topInset: 0
    // The folder tabs head the band when the window header does not hold them.
    property bool folderTabsInPage: compact

    property MailboxScreenModel mailbox: screens.newMailbox(workspaceId, root)
    readonly property bool compact: windowWidth < 600
    readonly property real bandTop: (compact ? topInset : 0) + 52

    function handleRoute() {
        root.mailbox.handleRoute(root.letterId, root.compose);
    }
    function openLetter(id) {
        AppDialogs.showUniqueDialog(letterOverlay.letterView, root, root.screens.letterDialogId(root.workspaceId, id), true, {
                "screens": root.screens,
                "workspaceId": root.workspaceId,
                "letterId": id
            }, function () {
                root.mailbox.letterClosed(root.letterId);
            });
    }
    function openComposer() {
        const routeCompose = root.compose;
        AppDialogs.showUniqueDialog(composerOverlay.composer, root, root.screens.composerDialogId(root.workspaceId, "create", ""), true, {
                "screens": root.screens,
                "workspaceId": root.workspaceId,
                "mode": "create"
            }, function () {
                root.mailbox.composerClosed(routeCompose);
            });
    }
    function forwardLetter(letter) {
        root.mailbox.forwardLetter(letter);
    }
    function openForwardComposer(letter, subject, senderName) {
        AppDialogs.showUniqueDialog(composerOverlay.composer, root, root.screens.composerDialogId(root.workspaceId, "forward", letter), true, {
                "screens": root.screens,
                "workspaceId": root.workspaceId,
                "mode": "forward",
                "letterId": letter,
                "letterSubject": subject,
                "letterSender": senderName
            });
    }

    // The row menu last opened.
    property var openMenu: null

    function showMenu(row, point) {
        const letter = row.letterId;
        // Read afresh for each opening: the row's letter may have changed since.
        overlays.menuEntries = root.mailbox.menuEntries(letter);
        root.openMenu = AppContextMenus.showAppContextMenu(row, overlays.actionsMenu, row.mapToGlobal(point.x, point.y), function (action) {
                if (typeof action === "string")
                    root.act(letter, action, row);
            }, undefined, false, 280, 200);
    }
    function act(letter, action, anchor) {
        if (action === "paraf") {
            AppDialogs.showUniqueDialog(overlays.parafNote, root, "paraf_note_" + letter, true, {}, function (note) {
                    if (typeof note === "string")
                        root.mailbox.recordParaf(letter, note);
                });
        } else if (action === "forward") {
            root.forwardLetter(letter);
        } else if (action === "label") {
            const current = root.mailbox.labelToEdit(letter);
            overlays.selectedLabelKeys = root.screens.selectedLabelKeys(current);
            const corner = anchor.mapToGlobal(anchor.width, anchor.height);
            const topLeft = anchor.mapToItem(null, 0, 0);
            AppContextMenus.showAppContextMenu(anchor, overlays.labelMenu, corner, function (key) {
                    if (typeof key !== "string")
                        return;
                    const value = root.screens.pickedLabel(key, current);
                    if (typeof value === "string")
                        root.mailbox.changeLabel(letter, value);
                }, Qt.rect(topLeft.x, topLeft.y, anchor.width, anchor.height), true, 180, 260);
        } else if (action === "print") {
            root.mailbox.printLetter(letter);
        } else if (action === "viewers") {
            root.mailbox.showViewers(letter);
        } else if (action === "read" || action === "unread") {
            root.mailbox.toggleRead(letter);
        } else if (action === "archive" || action === "unarchive") {
            root.mailbox.toggleArchive(letter);
        }
    }

    objectName: "mailboxScreen"

    Component.onCompleted: {
        root.mailbox.start();
        routeLater.start();
    }
    onLetterIdChanged: routeLater.restart()
    onComposeChanged: routeLater.restart()

    // The route's requests are served after the frame in which they arrived.
    Timer {
        id: routeLater
        interval: 0
        onTriggered: root.handleRoute()
    }

    Connections {
        target: root.mailbox
        function onOpenLetterRequested(id) {
            root.openLetter(id);
        }
        function onOpenComposerRequested() {
            root.openComposer();
        }
        function onScrollToTopRequested() {
            list.positionViewAtBeginning();
        }
        function onForwardRequested(letter, subject, senderName) {
            root.openForwardComposer(letter, subject, senderName);
        }
        function onViewersRequested(viewers) {
            AppDialogs.showUniqueDialog(overlays.viewers, root, "letter_viewers_dialog", true, {
                    "viewers": viewers
                });
        }
    }

    // The rows scroll up under the header band, softened by a blur as tall as the list's top
    // padding.
    EdgeBlur {
        objectName: "mailboxBlur"
        anchors.fill: parent
        edges: [EdgeBlurLayout.edge(EdgeBlurSide.Top, list.topMargin, 6)]

        ListView {
            id: list
            objectName: "mailboxList"
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            topMargin: (root.folderTabsInPage ? 72 : 32) + root.bandTop + 12
            bottomMargin: root.compact ? 100 : 24
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            // A page of letters scrolled into view takes rows parked for reuse: made anew, a
            // screenful of them holds the window for a tenth of a second.
            reuseItems: true
            model: root.mailbox.isLoading ? null : root.mailbox.rows
            onContentYChanged: {
                if (count > 0)
                    root.mailbox.scrolled(contentHeight + originY - contentY - height);
            }
            header: Column {
                width: list.width
                spacing: 8
                AppLoadingProgress {
                    objectName: "mailRefreshing"
                    width: parent.width
                    visible: root.mailbox.isRefreshing
                    label: qsTrId("loading.refreshing")
                }
                MailErrorView {
                    width: parent.width
                    visible: root.mailbox.errorText !== ""
                    message: root.mailbox.errorText
                    retryAction: function () {
                        root.mailbox.retry();
                    }
                }
                AppLoadingSkeleton {
                    objectName: "mailLoading"
                    width: parent.width
                    visible: root.mailbox.isLoading
                    layout: AppLoadingSkeleton.Rows
                    itemCount: 5
                }
                AppEmptyState {
                    objectName: "mailEmpty"
                    width: parent.width
                    visible: !root.mailbox.isLoading && root.mailbox.rows.count === 0
                    title: qsTrId(root.mailbox.emptyTitleKey)
                    description: qsTrId("mail.empty_description")
                    icon: "assets/icons/modules/message_bold.svg"
                    iconColor: AppColors.error
                    actionLabel: qsTrId("mail.create_title")
                    actionVariant: AppButtonLook.Error
                    actionHandler: function () {
                        root.openComposer();
                    }
                    maxContentWidth: 460
                }
            }
            delegate: Column {
                id: entry
                required property int index
                required property string letterId
                required property string subject
                required property string number
                required property bool bold
                required property string dateText
                required property bool hasDate
                required property bool hasSender
                required property string senderName
                required property string senderAvatar
                required property var people
                required property int hiddenPeople
                required property int replyCount
                required property int attachmentCount
                required property string previewName
                required property string previewAvatar
                required property string previewText
                required property string labelText
                required property string labelColor
                required property bool needsParaf
                width: list.width
                // A parked row is only culled; hidden, nothing in it keeps the edge blur redrawing.
                ListView.onPooled: visible = false
                ListView.onReused: visible = true
                // A row's parts are made in the frames' spare time, a few rows a frame, so that
                // a folder's first screen of rows never holds the window; the row's place has
                // its height from the start.
                Loader {
                    width: parent.width
                    height: 64
                    asynchronous: true
                    sourceComponent: Component {
                        LetterRow {
                            letterId: entry.letterId
                            subject: entry.subject
                            number: entry.number
                            bold: entry.bold
                            dateText: entry.dateText
                            hasDate: entry.hasDate
                            hasSender: entry.hasSender
                            senderName: entry.senderName
                            senderAvatar: entry.senderAvatar
                            people: entry.people
                            hiddenPeople: entry.hiddenPeople
                            replyCount: entry.replyCount
                            attachmentCount: entry.attachmentCount
                            previewName: entry.previewName
                            previewAvatar: entry.previewAvatar
                            previewText: entry.previewText
                            labelText: entry.labelText
                            labelColor: entry.labelColor
                            needsParaf: entry.needsParaf
                            tapAction: () => root.openLetter(entry.letterId)
                            menuAction: (row, point) => root.showMenu(row, point)
                        }
                    }
                }
                Rectangle {
                    visible: entry.index < list.count - 1
                    x: 8
                    width: parent.width - 16
                    height: 1
                    color: AppColors.border
                }
            }
            footer: Item {
                width: list.width
                height: root.mailbox.isLoadingMore || (root.mailbox.hasMore && !root.mailbox.isLoading) ? 52 : 0
                AppSpinner {
                    anchors.centerIn: parent
                    visible: root.mailbox.isLoadingMore
                    size: 18
                    color: AppColors.error
                }
                AppButton {
                    objectName: "mailLoadMore"
                    anchors.centerIn: parent
                    visible: !root.mailbox.isLoadingMore && root.mailbox.hasMore && !root.mailbox.isLoading
                    label: qsTrId("mail.load_more")
                    variant: AppButtonLook.Outline
                    size: AppButtonLook.Sm
                    pressAction: function () {
                        root.mailbox.loadMore();
                    }
                }
            }
        }
    }

    // The band over the list: the folder tabs in narrow windows, the search and "new letter".
    Column {
        id: band
        objectName: "mailHeaderBand"
        x: 12
        y: root.bandTop
        width: root.width - 24
        spacing: 8
        // Wider than the band in a narrow window with long labels: it then scrolls sideways,
        // so that every folder stays reachable.
        Flickable {
            objectName: "mailBandTabs"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.folderTabsInPage
            width: Math.min(parent.width, bandTabs.implicitWidth)
            height: bandTabs.implicitHeight
            contentWidth: bandTabs.implicitWidth
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentWidth > width
            clip: true
            MailFolderList {
                id: bandTabs
                mailbox: root.mailbox
            }
        }
        Item {
            width: parent.width
            height: 32
            AppSearchField {
                objectName: "mailSearch"
                anchors.left: parent.left
                width: Math.min(220, parent.width - create.width - 8)
                height: 32
                placeholder: qsTrId("mail.search_hint")
                initialValue: root.mailbox.search
                changeAction: function (text) {
                    root.mailbox.setSearch(text);
                }
            }
            MailCreateButton {
                id: create
                anchors.right: parent.right
                label: qsTrId("mail.create_title")
                compact: root.width < 760
                windowWidth: root.windowWidth
                tapAction: function () {
                    root.openComposer();
                }
            }
        }
    }

    LetterComposerOverlay {
        id: composerOverlay
    }
    LetterViewOverlay {
        id: letterOverlay
    }
    MailOverlays {
        id: overlays
        labelPresets: root.screens.labelPresets()
    }
}
