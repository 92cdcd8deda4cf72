import QtQuick
import Vesk.Ai
import Vesk.UiKit

// Holds the selectable texts of one message (the rows of an answer, the lines of its code
// blocks, the paragraphs of a prompt). One of them holds the selection at a time: selecting in
// one clears the others. Ctrl+C or Meta+C in a text copies the selection with the breaks its
// invisible separators stand for, and so does the selection tool bar's copy, shown over the
// selection once the pointer lets go of it.
Item {
    id: root

    default property alias content: holder.data
    // The selection as it copies, or "".
    readonly property string selectedText: root.currentText
    property string currentText: ""
    property TextEdit holderEdit: null

    // (text) after every change of the selection.
    signal selectionMoved(string text)

    // Called by a text of this area whenever its selection changes.
    function track(edit: TextEdit) {
        if (edit.selectedText !== "") {
            if (root.holderEdit && root.holderEdit !== edit)
                root.holderEdit.deselect();
            root.holderEdit = edit;
        } else if (root.holderEdit === edit) {
            root.holderEdit = null;
        }
        const text = root.holderEdit ? AiMessageLooks.selectionCopyText(root.holderEdit.selectedText) : "";
        if (text !== root.currentText) {
            root.currentText = text;
            root.toolbarDismissed = false;
            root.selectionMoved(text);
        }
    }

    // The tool bar stays away after its copy until the selection changes.
    property bool toolbarDismissed: false
    readonly property bool showsToolbar: root.currentText !== "" && !root.toolbarDismissed && root.holderEdit !== null

    // Runs the copy when the key event is a copy; true when it was.
    function copyKey(event: KeyEvent): bool {
        const copyChord = event.key === Qt.Key_C && (event.modifiers === Qt.ControlModifier || event.modifiers === Qt.MetaModifier);
        if (!copyChord && !event.matches(StandardKey.Copy))
            return false;
        root.copySelection();
        return true;
    }

    function copySelection() {
        if (root.currentText !== "")
            AiMessageLooks.copyText(root.currentText);
    }

    // The tool bar's copy: the selection is copied and the bar goes.
    function copyFromToolbar() {
        root.copySelection();
        root.toolbarDismissed = true;
    }

    implicitWidth: holder.implicitWidth
    implicitHeight: holder.implicitHeight

    Item {
        id: holder
        width: root.width
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
    }

    // Under the selection's end, inside the area's width.
    Rectangle {
        id: toolbar
        readonly property rect endBox: root.holderEdit ? root.holderEdit.positionToRectangle(root.holderEdit.selectionEnd) : Qt.rect(0, 0, 0, 0)
        readonly property point endAt: root.holderEdit ? root.holderEdit.mapToItem(root, endBox.x, endBox.y + endBox.height) : Qt.point(0, 0)
        objectName: "selectionToolbar"
        visible: root.showsToolbar && !pointerDown.pressed
        z: 10
        x: Math.max(0, Math.min(root.width - width, endAt.x - width / 2))
        y: endAt.y + 4
        width: copyRow.implicitWidth + 16
        height: 28
        radius: 14
        color: AppColors.card
        border.width: 1
        border.color: AppColors.border
        Row {
            id: copyRow
            anchors.centerIn: parent
            spacing: 4
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                asset: "assets/icons/common/copy_1_outline.svg"
                size: 12
                color: AppColors.text60
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTrId("ai.copy")
                fontSize: 11
                weight: 600
                color: AppColors.text60
            }
        }
        TapHandler {
            objectName: "selectionToolbarCopy"
            cursorShape: Qt.PointingHandCursor
            onTapped: root.copyFromToolbar()
        }
    }

    // While the pointer still drags the selection out, the bar waits.
    PointHandler {
        id: pointerDown
        acceptedButtons: Qt.LeftButton
        property bool pressed: active
    }
}
