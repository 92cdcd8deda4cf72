import QtQuick
import QtQuick.Dialogs
import Vesk.Core
import Vesk.UiKit

// The client's open and save dialog: it starts in the user's home folder, is titled in the
// app's language, lists only the given extensions (with a filter the drawn dialog honours),
// and belongs to the window this item is in. Qt 6.4 looks a dialog's window up once, when the
// dialog is made, so a dialog made inside a page or popup that was not on screen yet would
// never open; the binding below hands it the window at the time it opens. A dialog that
// cannot be shown says so in an error toast and answers as if cancelled.
Item {
    id: root

    property alias fileMode: dialog.fileMode
    // Extensions without a dot; empty for any file.
    property var extensions: []
    // The name of the filter in the dialog's list.
    property string filterKey: "file_dialog.filter_files"
    // The title key; empty for the mode's own title.
    property string titleKey: ""
    readonly property alias selectedFile: dialog.selectedFile
    readonly property alias selectedFiles: dialog.selectedFiles
    readonly property alias shown: dialog.visible
    readonly property string shownTitleKey: titleKey !== "" ? titleKey : dialog.fileMode === FileDialog.SaveFile ? "file_dialog.save_title" : dialog.fileMode === FileDialog.OpenFiles ? "file_dialog.open_files_title" : "file_dialog.open_file_title"

    signal accepted
    signal rejected

    // Opens the dialog in the home folder, or, for a save, on the suggested file (an address).
    // The platform's own dialog takes its folder as it opens. The drawn one is handed its
    // filters as it opens, and its folder list (Qt 6.4) drops a filter that comes while it is
    // still reading a folder: a folder set before would be listed with the filters of the
    // dialog's last use, so it is set once the dialog is open.
    function pick(suggestedFile) {
        if (!AppFileDialogs.canOpen()) {
            AppToasts.showTranslated("file_dialog.unavailable", ColorRole.Error);
            root.rejected();
            return;
        }
        const folderAfter = !suggestedFile && AppFileDialogs.isDrawn();
        if (suggestedFile)
            dialog.selectedFile = suggestedFile;
        else if (!folderAfter)
            dialog.currentFolder = AppFileDialogs.startFolder();
        dialog.open();
        if (folderAfter)
            dialog.currentFolder = AppFileDialogs.startFolder();
    }

    function dismiss() {
        dialog.close();
    }

    visible: false

    FileDialog {
        id: dialog
        parentWindow: root.Window.window
        title: qsTrId(root.shownTitleKey)
        // Qt 6.4's drawn dialog labels its answer "Open" in every mode.
        acceptLabel: dialog.fileMode === FileDialog.SaveFile ? qsTrId("file_dialog.save_button") : ""
        nameFilters: AppFileDialogs.nameFilters(qsTrId(root.filterKey), root.extensions)
        onAccepted: root.accepted()
        onRejected: root.rejected()
    }
}
