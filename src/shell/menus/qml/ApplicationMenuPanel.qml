import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// The app menu: about and updates, a new window, language and calendar, theme, start at login
// and notifications, the keyboard shortcuts and exit, in groups between dividers. Entries that
// open something close the menu first; the settings entries keep it open. Rows enter one after
// another with a short fade and slide.
Item {
    id: root

    property var closeAction: null
    property bool showNewWindowItem: true
    property bool showCalendarItem: true
    property bool showShortcutsItem: true
    // The most the window allows; the rows scroll beyond it.
    property real maximumHeight: 10000

    readonly property bool rightToLeft: LayoutMirroring.enabled

    function close() {
        const action = closeAction;
        if (typeof action === "function")
            action();
    }

    // The pointer is on the menu or on an entry's side panel: a press there is not a press
    // outside the menu.
    function holdsPointer() {
        if (pointer.hovered)
            return true;
        for (let i = 0; i < entries.count; ++i) {
            const row = entries.itemAt(i) as AppMenuEntryRow;
            if (row !== null && row.sideMenuOpen)
                return true;
        }
        return false;
    }

    function run(entry) {
        if (entry.closesPanel)
            close();
        if (entry.id === "about") {
            AppDialogs.showUniqueDialog(files.component("AboutDialog.qml"), root, "app_about", true);
            return;
        }
        const notice = AppMenu.activate(entry.id);
        if (notice !== "")
            AppToasts.showTranslated(notice, ColorRole.Info);
    }

    implicitWidth: 236
    implicitHeight: Math.min(rows.implicitHeight + 12, maximumHeight)

    HoverHandler {
        id: pointer
    }

    // Compiled when first opened.
    AppDeferredComponents {
        id: files
    }

    AppShadow {
        readonly property var shadow: AppColors.cardShadow()
        anchors.fill: parent
        radius: 16
        blur: shadow.blurRadius
        offsetX: shadow.offsetX
        offsetY: shadow.offsetY
        color: shadow.color
    }
    Rectangle {
        anchors.fill: parent
        radius: 16
        color: AppColors.card
        border.width: 1
        border.color: AppColors.border
    }

    Flickable {
        anchors.fill: parent
        anchors.margins: 6
        clip: contentHeight > height
        contentHeight: rows.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height

        Column {
            id: rows
            width: parent.width

            Repeater {
                id: entries
                model: AppMenu.entries(root.showNewWindowItem, root.showCalendarItem, root.showShortcutsItem)

                AppMenuEntryRow {
                    required property appMenuEntry modelData
                    required property int index

                    width: parent ? parent.width : 0
                    entry: modelData
                    first: index === 0
                    runAction: () => root.run(modelData)
                }
            }
        }
    }
}
