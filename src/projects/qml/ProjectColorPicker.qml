pragma ComponentBehavior: Bound
import QtQuick
import Vesk.UiKit
import Vesk.Projects

// The seven swatches a project can be coloured with, the first standing for the default.
// Without the edit right it shows the choice and ignores taps.
Column {
    id: root

    // The chosen colour (a color, or undefined for none).
    property var chosenColor: undefined
    property bool editable: true
    // Called with the colour to store.
    property var chooseAction: null

    function run(action, value) {
        if (typeof action === "function")
            action(value);
    }

    readonly property int selectedIndex: ProjectAppearance.swatchIndex(chosenColor, AppColors.text)

    spacing: 6

    AppText {
        width: parent.width
        text: qsTrId("project_settings.color_label")
        fontSize: 12
        weight: 600
    }
    Flow {
        width: parent.width
        spacing: 8
        Repeater {
            model: ProjectAppearance.swatches(AppColors.text)
            delegate: Item {
                id: swatch
                required property var modelData
                required property int index
                readonly property bool selected: index === root.selectedIndex
                objectName: "swatch_" + index
                width: 24
                height: 24
                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: "transparent"
                    border.width: 1.5
                    border.color: swatch.selected ? swatch.modelData : "transparent"
                    Behavior on border.color  {
                        ColorAnimation {
                            duration: 150
                        }
                    }
                }
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: 4
                    radius: width / 2
                    color: swatch.modelData
                }
                AppIcon {
                    anchors.centerIn: parent
                    visible: swatch.selected
                    asset: "assets/icons/common/checkmark_outline.svg"
                    size: 10
                    color: swatch.index === 0 ? AppColors.background : "white"
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: root.editable ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onClicked: if (root.editable)
                        root.run(root.chooseAction, ProjectAppearance.swatchValue(swatch.index))
                }
            }
        }
    }
}
