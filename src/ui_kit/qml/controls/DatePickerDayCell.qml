import QtQuick
import Vesk.UiKit

// One day of the date picker's month grid: a 28 px circle with the day's number, a dot under it
// for a holiday that is not a weekend day, and the holiday's title as an error hint on hover.
Item {
    id: root

    // 0 for a blank before the first day of the month.
    property int day: 0
    property string label: ""
    property bool isSelected: false
    property bool isEnabled: false
    property bool isHoliday: false
    property bool isWeekend: false
    property string holidayTitle: ""
    property var tapAction: null

    readonly property bool hovered: isEnabled && mouse.containsMouse
    readonly property bool pressed: isEnabled && mouse.pressed
    readonly property bool dotted: isHoliday && !isWeekend
    readonly property pickerCellLook look: DatePickerLooks.dayCell(AppColors.colors, isSelected, isEnabled, isHoliday, dotted, hovered, pressed)

    Rectangle {
        id: circle
        objectName: "circle"
        anchors.centerIn: parent
        visible: root.day > 0
        width: 28
        height: 28
        radius: 14
        color: root.look.fill
        border.width: root.look.borderWidth
        border.color: root.look.border
        scale: root.look.scale

        Behavior on color  {
            ColorAnimation {
                duration: 150
                easing.type: Easing.BezierSpline
                easing.bezierCurve: AppMotion.easeOutCubic
            }
        }
        Behavior on border.color  {
            ColorAnimation {
                duration: 150
                easing.type: Easing.BezierSpline
                easing.bezierCurve: AppMotion.easeOutCubic
            }
        }
        Behavior on scale  {
            NumberAnimation {
                duration: 120
                easing.type: Easing.BezierSpline
                easing.bezierCurve: AppMotion.easeOutCubic
            }
        }

        Column {
            anchors.centerIn: parent
            spacing: 1

            AppText {
                objectName: "label"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, circle.width)
                text: root.label
                fontSize: 12
                weight: root.look.weight
                color: root.look.label
                horizontalAlignment: Text.AlignHCenter
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            Rectangle {
                objectName: "dot"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: root.dotted && root.isEnabled
                width: 2.5
                height: 2.5
                radius: 1.25
                color: root.look.dot
            }
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        enabled: root.day > 0
        hoverEnabled: true
        cursorShape: root.isEnabled ? Qt.PointingHandCursor : Qt.ForbiddenCursor
        onClicked: {
            if (!root.isEnabled || typeof root.tapAction !== "function")
                return;
            const action = root.tapAction;
            action();
        }
    }

    AppShortcutTooltip {
        objectName: "holidayTooltip"
        message: root.holidayTitle
        isError: true
        verticalOffset: 16
        shown: root.isEnabled && root.isHoliday && mouse.containsMouse
    }
}
