pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Vesk.Chat
import Vesk.Core
import Vesk.UiKit

// The conversations a message can be explained in, beside the context menu's entry: their
// titles in the given order, at most 280 tall (the list scrolls). Its box comes from
// ExplainInAiChatSubmenuState.placement; the 10 px gap faces the entry.
Popup {
    id: root

    required property ExplainInAiChatSubmenuState submenuState
    property Item entry: null
    property var conversations: []
    property var pickAction: null

    readonly property rect box: {
        if (!entry || !parent)
            return Qt.rect(0, 0, 0, 0);
        const topLeft = entry.mapToItem(null, 0, 0);
        return submenuState.place(Qt.rect(topLeft.x, topLeft.y, entry.width, entry.height), Qt.size(parent.width, parent.height), conversations.length, I18n.rightToLeft);
    }

    objectName: "explainSubmenu"
    parent: T.Overlay.overlay
    visible: submenuState.open && box.width > 0
    x: box.x
    y: box.y
    width: box.width
    height: box.height
    padding: 0
    leftPadding: I18n.rightToLeft ? 0 : 10
    rightPadding: I18n.rightToLeft ? 10 : 0
    modal: false
    focus: false
    closePolicy: Popup.NoAutoClose
    background: null

    AppMenuPanel {
        objectName: "explainSubmenuPanel"
        anchors.fill: parent
        LayoutMirroring.enabled: I18n.rightToLeft
        LayoutMirroring.childrenInherit: true

        HoverHandler {
            onHoveredChanged: {
                if (hovered)
                    root.submenuState.submenuEntered();
                else
                    root.submenuState.submenuExited();
            }
        }
        Flickable {
            width: parent.width
            height: Math.min(contentHeight, root.height - 12)
            contentHeight: rows.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Column {
                id: rows
                width: parent.width
                spacing: 2
                Repeater {
                    model: root.conversations
                    delegate: AppDropdownItem {
                        id: row
                        required property var modelData
                        objectName: "explainIn_" + modelData.id
                        width: rows.width
                        height: 30
                        label: modelData.title
                        tapAction: () => {
                            const pick = root.pickAction;
                            if (typeof pick === "function")
                                pick(row.modelData.id);
                        }
                    }
                }
            }
        }
    }
}
