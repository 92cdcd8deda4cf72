pragma ComponentBehavior: Bound
import QtQuick
import Vesk.UiKit
import Vesk.Mail

// The page of "/mail": nothing (and off to the assistant) when the current workspace may not
// use mail, a prompt to choose a workspace when there is none, else the mailbox of the current
// workspace, made anew when the workspace changes. The route's "letter" and "compose" go to
// the mailbox.
Item {
    id: root

    required property MailScreens screens
    property string letterId: ""
    property bool compose: false
    property real windowWidth: width
    property real topInset: 0
    // Whether the folder tabs are the page's to show: the shell says so when its header has no
    // room for them; without a shell, a narrow window.
    property bool folderTabsInPage: windowWidth < 600

    readonly property bool blocked: screens.blocked
    readonly property string workspaceId: screens.workspaceId
    // The shown mailbox, for the window header's title and folder tabs.
    readonly property MailboxScreenModel mailbox: boxes.count > 0 && boxes.itemAt(0) ? (boxes.itemAt(0) as MailboxScreen).mailbox : null

    objectName: "mailPage"

    onBlockedChanged: if (root.blocked)
        root.screens.leaveBlockedPage(root)
    Component.onCompleted: if (root.blocked)
        root.screens.leaveBlockedPage(root)

    AppText {
        objectName: "mailChooseWorkspace"
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, implicitWidth)
        visible: !root.blocked && root.workspaceId === ""
        text: qsTrId("mail.choose_workspace")
        maximumLineCount: 1
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
    }

    // One mailbox, keyed by the workspace: a new workspace replaces it with all its state.
    Repeater {
        id: boxes
        model: root.blocked || root.workspaceId === "" ? [] : [root.workspaceId]
        delegate: MailboxScreen {
            required property string modelData
            width: root.width
            height: root.height
            screens: root.screens
            workspaceId: modelData
            letterId: root.letterId
            compose: root.compose
            windowWidth: root.windowWidth
            topInset: root.topInset
            folderTabsInPage: root.folderTabsInPage
        }
    }
}
