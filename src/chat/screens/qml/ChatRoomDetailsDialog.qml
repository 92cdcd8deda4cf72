import QtQuick
import Vesk.Chat
import Vesk.UiKit

// The room details in a dialog ("chat_room_details_dialog"): at most one at a time, whichever
// room it shows.
AppDialog {
    id: root

    required property ChatRoomInfoPanelState panelState

    width: 480

    ChatRoomInfoPanel {
        width: parent.width
        height: Math.min(580, (root.parent ? root.parent.height : 700) - 96)
        panelState: root.panelState
        closeAction: () => root.finish(null)
        Connections {
            target: root.panelState
            function onLeft() {
                root.finish(null);
            }
        }
    }
}
