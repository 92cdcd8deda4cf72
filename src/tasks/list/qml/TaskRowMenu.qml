import QtQuick
import Vesk.UiKit

// Opens a task row's menu at a point: share, and delete only when the row allows it. The file
// is not bound to its components: the kit creates the menu in the engine's root context, which
// cannot make a bound component; so the menu reaches the opener by its id.
Item {
    id: opener

    // The row whose menu is open, as TaskListScreenModel.rowOf gives it.
    property var row: null
    // (row)
    property var shareAction: null
    // (row)
    property var deleteAction: null

    function open(context, point, row) {
        opener.row = row;
        AppContextMenus.showAppPopupMenu(context, menu, point, null);
    }

    // The menu reaches the opener by id: a bound component could not be made by the kit.
    // qmllint disable unqualified
    Component {
        id: menu
        ShareDeleteMenu {
            objectName: "taskRowMenu"
            shareAction: () => opener.shareAction(opener.row)
            deleteAction: opener.row && opener.row.canDelete === true ? () => opener.deleteAction(opener.row) : null
        }
    }
    // qmllint enable unqualified
}
