import QtQuick
import Vesk.UiKit

// One of the time picker's two typed fields (hour or minute): a small box, filled and bordered
// while the dial shows its value. It accepts any text; the picker reads it.
Rectangle {
    id: root

    property string text: ""
    property bool active: false
    // The face of the digits: Persian digits take the Persian face.
    property string language: "en"
    // Called with the text after every edit.
    property var editAction: null
    // Called when the field is tapped.
    property var tapAction: null

    readonly property alias input: input

    width: 44
    height: 26
    radius: 6
    color: active ? AppColors.text8 : Qt.rgba(AppColors.text8.r, AppColors.text8.g, AppColors.text8.b, 0)
    border.width: 1
    border.color: active ? AppColors.border : Qt.rgba(AppColors.border.r, AppColors.border.g, AppColors.border.b, 0)

    Behavior on color  {
        ColorAnimation {
            duration: 150
        }
    }
    Behavior on border.color  {
        ColorAnimation {
            duration: 150
        }
    }

    function tapped() {
        if (typeof tapAction !== "function")
            return;
        const act = tapAction;
        act();
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.IBeamCursor
        onPressed: mouse => {
            root.tapped();
            input.forceActiveFocus();
            mouse.accepted = false;
        }
    }

    TextInput {
        id: input
        objectName: "input"

        readonly property resolvedTextStyle textStyle: TextStyles.textStyle(14, 700, root.language)

        anchors.fill: parent
        text: root.text
        font.family: textStyle.family
        font.pixelSize: textStyle.pixelSize
        font.weight: textStyle.weight
        color: AppColors.text
        selectionColor: AppColors.primary40
        horizontalAlignment: TextInput.AlignHCenter
        verticalAlignment: TextInput.AlignVCenter
        inputMethodHints: Qt.ImhPreferNumbers
        selectByMouse: true
        onActiveFocusChanged: if (activeFocus)
            root.tapped()
        onTextEdited: {
            if (typeof root.editAction !== "function")
                return;
            const act = root.editAction;
            act(text);
        }
        cursorDelegate: Rectangle {
            width: 2
            height: 14
            color: AppColors.text
        }
    }
}
