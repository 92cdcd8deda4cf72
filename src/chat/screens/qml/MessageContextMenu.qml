import QtQuick
import Vesk.Chat
import Vesk.Core
import Vesk.UiKit

// The entries' icons are components that the kit's menu rows make in their own context; they
// reach the entry by id, and the linter is told.
// qmllint disable unqualified

// The context menu of one message: up to five sections (reply and forward; copy; explain with
// AI; save and show in folder; delete) with a line between two shown sections. `menu` is what
// ChatMessageListState.openMessageMenu gave; `handler(action, conversationId)` runs an entry.
// Every entry closes the menu first, copy text last. The explain-in entry opens the
// conversations of the AI history beside it on hover or tap.
Item {
    id: root

    required property var menu
    property var handler: null

    readonly property var sections: menu && menu.sections ? menu.sections : []
    readonly property var conversations: menu && menu.conversations ? menu.conversations : []
    // The explain-in entry, once laid out.
    property Item submenuEntry: null

    signal chosen(var value)
    signal closeRequested

    function run(action, conversationId) {
        const run = root.handler;
        if (action === "copyText") {
            if (typeof run === "function")
                run(action, "");
            root.closeRequested();
            return;
        }
        root.closeRequested();
        if (typeof run === "function")
            run(action, conversationId);
    }

    objectName: "messageContextMenu"
    implicitWidth: 210
    implicitHeight: panel.implicitHeight

    ExplainInAiChatSubmenuState {
        id: submenuState
    }
    ExplainInAiChatSubmenu {
        submenuState: submenuState
        entry: root.submenuEntry
        conversations: root.conversations
        pickAction: id => {
            submenuState.hide();
            root.run("explainIn", id);
        }
    }

    AppMenuPanel {
        id: panel
        width: parent.width
        spacing: 4

        Repeater {
            model: root.sections
            delegate: Column {
                id: section
                required property var modelData
                required property int index
                width: panel.rowWidth
                spacing: 2

                AppDivider {
                    visible: section.index > 0
                    width: parent.width
                }
                Repeater {
                    model: section.modelData
                    delegate: AppDropdownItem {
                        id: entry
                        required property var modelData
                        readonly property bool isSubmenu: modelData.action === "explainIn"
                        readonly property color tint: modelData.variant === AppDropdownItemLook.Secondary ? AppColors.primary : modelData.variant === AppDropdownItemLook.Error ? AppColors.error : AppColors.text

                        objectName: "messageMenu_" + modelData.action
                        width: section.width
                        label: qsTrId(modelData.labelKey)
                        variant: modelData.variant
                        leading: Component {
                            AppIcon {
                                asset: entry.modelData.icon
                                size: 15
                                color: entry.tint
                            }
                        }
                        trailing: entry.isSubmenu ? arrow : null
                        tapAction: () => {
                            if (entry.isSubmenu)
                                submenuState.entryTapped();
                            else
                                root.run(entry.modelData.action, "");
                        }

                        Component {
                            id: arrow
                            AppIcon {
                                asset: I18n.rightToLeft ? "assets/icons/common/arrow_left_2_outline.svg" : "assets/icons/common/arrow_right_2_outline.svg"
                                size: 16
                                color: AppColors.primary
                            }
                        }
                        Component.onCompleted: {
                            if (isSubmenu)
                                root.submenuEntry = entry;
                        }
                        HoverHandler {
                            enabled: entry.isSubmenu
                            onHoveredChanged: {
                                if (hovered)
                                    submenuState.entryEntered();
                                else
                                    submenuState.entryExited();
                            }
                            onPointChanged: {
                                if (hovered)
                                    submenuState.entryMoved();
                            }
                        }
                    }
                }
            }
        }
    }
}
