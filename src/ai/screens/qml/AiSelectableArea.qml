import QtQuick
import Vesk.Ai

// Holds the selectable texts of one message (the rows of an answer, the lines of its code
// blocks, the paragraphs of a prompt). One of them holds the selection at a time: selecting in
// one clears the others. Ctrl+C or Meta+C in a text copies the selection with the breaks its
// invisible separators stand for.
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
            root.selectionMoved(text);
        }
    }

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

    implicitWidth: holder.implicitWidth
    implicitHeight: holder.implicitHeight

    Item {
        id: holder
        width: root.width
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
    }
}
