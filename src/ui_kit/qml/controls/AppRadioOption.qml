import QtQuick
import Vesk.UiKit

// A labelled radio choice. A tap reports the option's value, also when it is already chosen.
Item {
    id: root

    property var value
    property var groupValue
    property var changedAction: null
    property string label: ""
    property bool isEnabled: true

    readonly property bool selected: value === groupValue

    signal changed(var value)

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    // Held at the start edge: an option wider than its mark and label keeps them on the side
    // the layout reads from.
    Row {
        id: row
        anchors.left: parent.left
        spacing: 8

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            radius: 8
            color: "transparent"
            border.width: 1.5
            border.color: root.selected ? AppColors.text : AppColors.text60
            Behavior on border.color  {
                ColorAnimation {
                    duration: 150
                }
            }
            Rectangle {
                anchors.centerIn: parent
                width: 8
                height: 8
                radius: 4
                color: AppColors.text
                opacity: root.selected ? 1 : 0
                Behavior on opacity  {
                    NumberAnimation {
                        duration: 150
                    }
                }
            }
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            fontSize: 12
            weight: 600
        }
    }

    MouseArea {
        anchors.fill: parent
        enabled: root.isEnabled
        cursorShape: root.isEnabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: {
            if (typeof root.changedAction === "function") {
                const action = root.changedAction;
                action(root.value);
            }
            root.changed(root.value);
        }
    }
}
