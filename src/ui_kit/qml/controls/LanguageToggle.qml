import QtQuick
import Vesk.Core
import Vesk.UiKit

// The interface language switch: three round flags (fa, ar, en in reading order) and a thumb
// that slides to the chosen one. Choosing another language switches every text of the
// application at once and is remembered for the next start.
Rectangle {
    id: root

    property string currentLanguageCode: I18n.language
    property var changedAction: null

    signal languageChosen(string code)

    readonly property var codes: ["fa", "ar", "en"]
    readonly property int thumbIndex: Math.max(0, codes.indexOf(currentLanguageCode))
    readonly property real cellWidth: (width - 4) / 3

    function choose(code) {
        if (code === currentLanguageCode)
            return;
        I18n.setLocale(code);
        if (typeof changedAction === "function") {
            const action = changedAction;
            action(code);
        }
        languageChosen(code);
    }

    implicitWidth: 66
    implicitHeight: 24
    radius: height / 2
    color: AppColors.card
    border.width: 1
    border.color: AppColors.border

    Rectangle {
        id: thumb
        objectName: "thumb"
        width: 20
        height: 20
        radius: 10
        y: 2
        x: {
            const offset = 2 + root.thumbIndex * root.cellWidth + (root.cellWidth - width) / 2;
            return root.LayoutMirroring.enabled ? root.width - offset - width : offset;
        }
        color: AppColors.primary12
        border.width: 0.5
        border.color: AppColors.primarySoft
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

        LanguageFlagButton {
            objectName: "flag_fa"
            width: root.cellWidth
            height: 20
            flag: "assets/icons/flags/ir_flag.png"
            isSelected: root.currentLanguageCode === "fa"
            onTapped: root.choose("fa")
        }
        LanguageFlagButton {
            objectName: "flag_ar"
            width: root.cellWidth
            height: 20
            flag: "assets/icons/flags/sa_flag.png"
            isSelected: root.currentLanguageCode === "ar"
            onTapped: root.choose("ar")
        }
        LanguageFlagButton {
            objectName: "flag_en"
            width: root.cellWidth
            height: 20
            flag: "assets/icons/flags/gb_flag.png"
            isSelected: root.currentLanguageCode === "en"
            onTapped: root.choose("en")
        }
    }
}
