import QtQuick
import Vesk.UiKit

// A row of overlapping avatars with a "+N" bubble for the people that do not fit. Give the
// avatars as a model (names and optional picture addresses); later avatars lie above earlier
// ones.
Item {
    id: root

    // [{ name, imageUrl }]
    property var people: []
    property int totalCount: -1
    property real size: 24
    property int maxVisible: 3
    property real overlap: 8
    property var overflowBorderColor: undefined
    property var overflowAction: null
    // The ring around each avatar (the card colour unless given) and its width.
    property var ringColor: undefined
    property real ringWidth: 1
    // Hovering an avatar shows the person's name.
    property bool nameTooltips: false

    readonly property alias visibleCount: stack.visibleCount
    readonly property alias hiddenCount: stack.hiddenCount
    readonly property alias bubbleText: stack.bubbleText

    signal overflowClicked

    AppAvatarStackLayout {
        id: stack
        childCount: root.people.length
        totalCount: root.totalCount
        maxVisible: root.maxVisible
        size: root.size
        overlap: root.overlap
    }

    visible: stack.shown
    implicitWidth: stack.width
    implicitHeight: stack.shown ? root.size : 0

    // What each visible avatar needs, so that the delegate reads only its own data.
    readonly property var avatarSlots: {
        const out = [];
        const mirrored = root.LayoutMirroring.enabled;
        for (let i = 0; i < stack.visibleCount; ++i) {
            const person = root.people[i] || {};
            const offset = stack.step * i;
            out.push({
                    "name": person.name || "",
                    "imageUrl": person.imageUrl || "",
                    "x": mirrored ? root.width - root.size - offset : offset,
                    "size": root.size,
                    "ringWidth": root.ringWidth,
                    "ringColor": root.ringColor !== undefined ? root.ringColor : AppColors.card,
                    "tooltip": root.nameTooltips ? person.name || "" : ""
                });
        }
        return out;
    }

    Repeater {
        model: root.avatarSlots
        UserAvatarView {
            required property var modelData
            required property int index
            objectName: "avatar" + index
            x: modelData.x
            z: index
            size: modelData.size
            name: modelData.name
            imageUrl: modelData.imageUrl
            borderWidth: modelData.ringWidth
            borderColor: modelData.ringColor
            tooltip: modelData.tooltip
        }
    }

    Rectangle {
        id: bubble
        visible: stack.hiddenCount > 0
        x: root.LayoutMirroring.enabled ? root.width - root.size - stack.bubbleOffset : stack.bubbleOffset
        z: stack.visibleCount + 1
        width: root.size
        height: root.size
        radius: root.size / 2
        color: AppColors.composite(AppColors.text8, AppColors.card)
        border.width: 1
        border.color: root.overflowBorderColor !== undefined ? root.overflowBorderColor : AppColors.card

        AppText {
            anchors.centerIn: parent
            text: stack.bubbleText
            fontSize: root.size >= 20 ? 10 : 8
            lineHeightPx: 14
            weight: 700
            language: "en"
            LayoutMirroring.enabled: false
        }

        MouseArea {
            anchors.fill: parent
            enabled: typeof root.overflowAction === "function"
            cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: {
                {
                    const action = root.overflowAction;
                    action();
                }
                root.overflowClicked();
            }
        }
    }
}
