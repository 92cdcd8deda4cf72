pragma ComponentBehavior: Bound
import QtQuick
import Vesk.UiKit

// The compact theme chooser: light, dark and system from start to end, with a round thumb
// that slides to the chosen one. A tap on another mode reports it; the chosen one ignores taps.
Rectangle {
    id: root

    property string themeMode: "system"
    property var changedAction: null

    readonly property var modes: ["light", "dark", "system"]
    readonly property int thumbIndex: Math.max(0, modes.indexOf(themeMode))
    readonly property real cellWidth: (width - 4) / 3

    function choose(mode) {
        const action = changedAction;
        if (mode === themeMode || typeof action !== "function")
            return;
        action(mode);
    }

    implicitWidth: 66
    implicitHeight: 24
    radius: height / 2
    color: AppColors.card
    border.width: 1
    border.color: AppColors.border

    Rectangle {
        objectName: "thumb"
        width: 20
        height: 20
        radius: 10
        y: 2
        x: {
            const offset = 2 + root.thumbIndex * root.cellWidth + (root.cellWidth - width) / 2;
            return root.LayoutMirroring.enabled ? root.width - offset - width : offset;
        }
        color: AppColors.text8
        border.width: 0.5
        border.color: AppColors.border
        Behavior on x  {
            NumberAnimation {
                duration: 200
                easing.type: Easing.BezierSpline
                easing.bezierCurve: AppMotion.easeOutCubic
            }
        }
    }

    Row {
        anchors.fill: parent
        anchors.margins: 2

        ThemeModeCell {
            objectName: "theme_light"
            width: root.cellWidth
            height: 20
            selected: root.themeMode === "light"
            outlineIcon: "assets/icons/common/sun_outline.svg"
            boldIcon: "assets/icons/common/sun_bold.svg"
            label: qsTrId("app_menu.theme_light")
            tapAction: () => root.choose("light")
        }
        ThemeModeCell {
            objectName: "theme_dark"
            width: root.cellWidth
            height: 20
            selected: root.themeMode === "dark"
            outlineIcon: "assets/icons/common/moon_outline.svg"
            boldIcon: "assets/icons/common/moon_bold.svg"
            label: qsTrId("app_menu.theme_dark")
            tapAction: () => root.choose("dark")
        }
        ThemeModeCell {
            objectName: "theme_system"
            width: root.cellWidth
            height: 20
            selected: root.themeMode === "system"
            outlineIcon: "assets/icons/common/imac_outline.svg"
            boldIcon: "assets/icons/common/imac_bold.svg"
            label: qsTrId("app_menu.theme_system")
            tapAction: () => root.choose("system")
        }
    }
}
