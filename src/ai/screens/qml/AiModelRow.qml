import QtQuick
import Vesk.UiKit

// One model in the model sheet: the provider's logo, the name and version, the tag badge and
// the pin button. A disabled model is faded, shows the forbidden cursor, takes no clicks and
// has no pin button.
Rectangle {
    id: root

    // A "model" row of AiModelSwitcherState.rows.
    required property var row
    property bool highlighted: false
    readonly property bool disabled: row.isDisabled
    readonly property bool hovered: mouse.containsMouse && !disabled

    signal tapped
    signal pinToggled

    implicitHeight: 28
    radius: 6
    opacity: disabled ? 0.45 : 1
    color: row.isSelected || (highlighted && !disabled) ? AppColors.textTone(8) : hovered ? AppColors.textTone(6) : "transparent"
    Behavior on color  {
        ColorAnimation {
            duration: 100
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: root.disabled ? Qt.ForbiddenCursor : Qt.PointingHandCursor
        onClicked: {
            if (!root.disabled)
                root.tapped();
        }
    }

    Row {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 6
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            asset: root.row.logo
            size: 16
            color: root.row.logoTinted ? AppColors.text : AppColors.primary
        }
        Item {
            width: 2
            height: 1
        }
        Row {
            id: names
            anchors.verticalCenter: parent.verticalCenter
            width: content.width - 16 - 2 - 8 - (tag.visible ? tag.width + 4 : 0) - (pin.visible ? pin.width + 4 : 0)
            spacing: 4
            clip: true
            AppText {
                id: name
                objectName: "modelRowName"
                width: Math.min(implicitWidth, names.width)
                text: root.row.name
                fontSize: 12
                lineHeightPx: 16
                weight: 700
                color: root.disabled ? AppColors.text40 : root.row.isSelected ? AppColors.text : AppColors.text80
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            AppText {
                visible: root.row.version !== ""
                width: Math.max(0, Math.min(implicitWidth, names.width - name.width - 4))
                text: root.row.version
                fontSize: 12
                lineHeightPx: 16
                weight: 500
                color: root.disabled ? AppColors.text40 : root.row.isSelected ? AppColors.text80 : AppColors.text60
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        Rectangle {
            id: tag
            objectName: "modelRowTag"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.row.tagText !== ""
            width: tagText.implicitWidth + 10
            height: tagText.implicitHeight + 2
            radius: 4
            color: AppColors.textTone(6)
            AppText {
                id: tagText
                anchors.centerIn: parent
                text: root.row.tagKey !== "" ? qsTrId(root.row.tagKey) : root.row.tagText
                fontSize: 10
                lineHeightPx: 14
                weight: 600
                color: root.disabled ? AppColors.text40 : AppColors.text60
                maximumLineCount: 1
            }
        }
        Item {
            id: pin
            objectName: "modelRowPin"
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.disabled
            width: 20
            height: 20
            opacity: root.row.isPinned || mouse.containsMouse || pinMouse.containsMouse ? 1 : 0
            Behavior on opacity  {
                NumberAnimation {
                    duration: AppMotion.hover
                }
            }
            AppIcon {
                anchors.centerIn: parent
                asset: root.row.isPinned ? "assets/icons/common/pin-bold.svg" : "assets/icons/common/pin-outline.svg"
                size: 14
                color: root.row.isPinned ? AppColors.warning : AppColors.text40
            }
            MouseArea {
                id: pinMouse
                anchors.fill: parent
                enabled: pin.opacity > 0
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: root.pinToggled()
            }
        }
    }
}
