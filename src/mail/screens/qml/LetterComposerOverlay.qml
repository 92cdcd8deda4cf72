import QtQuick

// The composer's component for the kit's dialogs, which make it in the window's own context:
// unbound, so it lives in this file without the bound-component pragma.
QtObject {
    readonly property Component composer: Component {
        LetterComposerDialog {
        }
    }
}
