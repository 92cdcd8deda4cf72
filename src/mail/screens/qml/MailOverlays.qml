import QtQuick
import Vesk.UiKit

// Qt 6.4 refuses bound components that the kit's loaders, menus and dialogs make outside this
// file, so its components are unbound and reach the file's ids unqualified.
// qmllint disable unqualified

// The pop-ups the mail screens open through the kit's dialogs and menus, which make them in
// the window's own context: their components are unbound, so they live in this file without
// the bound-component pragma. The opener sets the values a menu shows before it opens it.
Item {
    id: root

    // The row menu's entries: {action, labelKey, icon, section}.
    property var menuEntries: []
    // The label picker's presets and the keys it marks.
    property var labelPresets: []
    property var selectedLabelKeys: []

    readonly property Component parafNote: parafComponent
    readonly property Component viewers: viewersComponent
    readonly property Component actionsMenu: actionsComponent
    readonly property Component labelMenu: labelComponent
    readonly property Component discard: discardComponent
    readonly property Component linkPrompt: linkComponent

    Component {
        id: parafComponent
        ParafNoteDialog {
        }
    }
    Component {
        id: viewersComponent
        LetterViewersDialog {
        }
    }
    Component {
        id: actionsComponent
        LetterActionsMenu {
            entries: root.menuEntries
        }
    }
    Component {
        id: labelComponent
        LetterLabelMenu {
            presets: root.labelPresets
            selectedKeys: root.selectedLabelKeys
        }
    }
    Component {
        id: discardComponent
        DeleteConfirmationDialog {
        }
    }
    Component {
        id: linkComponent
        MailTextPromptDialog {
        }
    }
}
