pragma ComponentBehavior: Bound
import QtQuick
import Vesk.UiKit
import Vesk.Mail

// The five folder tabs of the mailbox with their counters (a badge from 1 up, in the mail
// accent); choosing one switches the mailbox's folder.
AppSegmentedControl {
    id: root

    required property MailboxScreenModel mailbox

    // A counter shows only from 1 up. The mailbox goes before the tabs when the page closes.
    function countOf(folder) {
        const tab = root.mailbox ? root.mailbox.folders[folder] : null;
        return tab && tab.count > 0 ? tab.count : undefined;
    }

    objectName: "mailFolderList"
    segmentHeight: 28
    value: root.mailbox ? root.mailbox.folder : 0
    indicatorColor: AppColors.withTone(AppColors.error, 8)
    selectedColor: AppColors.error
    changedAction: function (folder) {
        if (root.mailbox)
            root.mailbox.setFolder(folder);
    }
    options: [
        AppSegmentOption {
            value: 0
            label: qsTrId("mail.folder_unread")
            count: root.countOf(0)
            badgeVariant: ColorRole.Error
        },
        AppSegmentOption {
            value: 1
            label: qsTrId("mail.folder_inbox")
            count: root.countOf(1)
            badgeVariant: ColorRole.Error
        },
        AppSegmentOption {
            value: 2
            label: qsTrId("mail.folder_outbox")
            count: root.countOf(2)
            badgeVariant: ColorRole.Error
        },
        AppSegmentOption {
            value: 3
            label: qsTrId("mail.folder_paraf")
            count: root.countOf(3)
            badgeVariant: ColorRole.Error
        },
        AppSegmentOption {
            value: 4
            label: qsTrId("mail.folder_archived")
            count: root.countOf(4)
            badgeVariant: ColorRole.Error
        }
    ]
}
