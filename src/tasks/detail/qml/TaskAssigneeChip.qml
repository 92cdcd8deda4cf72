import QtQuick
import Vesk.UiKit

// A person chosen in edit mode: a 16 px avatar and the name, with a remove icon. Its avatar is
// a component the chip loads, so this file leaves components unbound.
AppChip {
    id: root

    // {"id", "displayName", "avatar"}.
    required property var person

    objectName: "assigneeChip_" + root.person.id
    label: root.person.displayName
    // The loaded avatar reads the chip by its id.
    // qmllint disable unqualified
    leading: Component {
        UserAvatarView {
            size: 16
            name: root.person.displayName
            imageUrl: root.person.avatar
        }
    }
}
