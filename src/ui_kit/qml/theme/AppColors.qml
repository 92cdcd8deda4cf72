pragma Singleton
import QtQuick
import Vesk.UiKit

// Colour roles of the window's theme. Views name a role (AppColors.text60, AppColors.card)
// and never a literal colour; every role follows the kit's current set, so a theme switch
// cross-fades all of them together.
QtObject {
    readonly property bool dark: UiKit.darkTheme
    readonly property color text: UiKit.colors.text
    readonly property color background: UiKit.colors.background
    readonly property color text80: UiKit.colors.text80
    readonly property color text60: UiKit.colors.text60
    readonly property color text40: UiKit.colors.text40
    readonly property color text8: UiKit.colors.text8
    readonly property color textSoftContent: UiKit.colors.textSoftContent
    readonly property color border: UiKit.colors.border
    readonly property color primary: UiKit.colors.primary
    readonly property color onPrimary: UiKit.colors.onPrimary
    readonly property color primary80: UiKit.colors.primary80
    readonly property color primary60: UiKit.colors.primary60
    readonly property color primary40: UiKit.colors.primary40
    readonly property color primary12: UiKit.colors.primary12
    readonly property color primarySoftContent: UiKit.colors.primarySoftContent
    readonly property color primarySoft: UiKit.colors.primarySoft
    readonly property color accent: UiKit.colors.accent
    readonly property color onAccent: UiKit.colors.onAccent
    readonly property color accent80: UiKit.colors.accent80
    readonly property color accent60: UiKit.colors.accent60
    readonly property color accent40: UiKit.colors.accent40
    readonly property color accent12: UiKit.colors.accent12
    readonly property color accentSoftContent: UiKit.colors.accentSoftContent
    readonly property color accentSoft: UiKit.colors.accentSoft
    readonly property color info: UiKit.colors.info
    readonly property color onInfo: UiKit.colors.onInfo
    readonly property color info80: UiKit.colors.info80
    readonly property color info60: UiKit.colors.info60
    readonly property color info40: UiKit.colors.info40
    readonly property color info12: UiKit.colors.info12
    readonly property color infoSoftContent: UiKit.colors.infoSoftContent
    readonly property color infoSoft: UiKit.colors.infoSoft
    readonly property color success: UiKit.colors.success
    readonly property color onSuccess: UiKit.colors.onSuccess
    readonly property color success80: UiKit.colors.success80
    readonly property color success60: UiKit.colors.success60
    readonly property color success40: UiKit.colors.success40
    readonly property color success12: UiKit.colors.success12
    readonly property color successSoftContent: UiKit.colors.successSoftContent
    readonly property color successSoft: UiKit.colors.successSoft
    readonly property color warning: UiKit.colors.warning
    readonly property color onWarning: UiKit.colors.onWarning
    readonly property color warning80: UiKit.colors.warning80
    readonly property color warning60: UiKit.colors.warning60
    readonly property color warning40: UiKit.colors.warning40
    readonly property color warning12: UiKit.colors.warning12
    readonly property color warningSoftContent: UiKit.colors.warningSoftContent
    readonly property color warningSoft: UiKit.colors.warningSoft
    readonly property color error: UiKit.colors.error
    readonly property color onError: UiKit.colors.onError
    readonly property color error80: UiKit.colors.error80
    readonly property color error60: UiKit.colors.error60
    readonly property color error40: UiKit.colors.error40
    readonly property color error12: UiKit.colors.error12
    readonly property color errorSoftContent: UiKit.colors.errorSoftContent
    readonly property color errorSoft: UiKit.colors.errorSoft
    readonly property color surface: UiKit.colors.surface
    readonly property color onSurface: UiKit.colors.onSurface
    readonly property color surface80: UiKit.colors.surface80
    readonly property color surface60: UiKit.colors.surface60
    readonly property color surface40: UiKit.colors.surface40
    readonly property color card: UiKit.colors.card
    readonly property color onCard: UiKit.colors.onCard
    readonly property color cardBorder: UiKit.colors.cardBorder

    // Switches the theme; every role cross-fades over the theme animation unless asked
    // to jump (start-up, tests).
    function setDark(value, animated) {
        blendAnimation.stop();
        if (animated === false) {
            UiKit.themeBlend = value ? 1 : 0;
            return;
        }
        blendAnimation.to = value ? 1 : 0;
        blendAnimation.start();
    }

    property NumberAnimation blendAnimation: NumberAnimation {
        target: UiKit
        property: "themeBlend"
        duration: 200
        easing.type: Easing.InOutQuad
    }

    // A role at any tone (tone 100 = the base; 80, 60 and 40 the stored tones).
    function textTone(t) {
        return UiKit.tone(UiKit.Text, t);
    }
    function primaryTone(t) {
        return UiKit.tone(UiKit.Primary, t);
    }
    function accentTone(t) {
        return UiKit.tone(UiKit.Accent, t);
    }
    function infoTone(t) {
        return UiKit.tone(UiKit.Info, t);
    }
    function successTone(t) {
        return UiKit.tone(UiKit.Success, t);
    }
    function warningTone(t) {
        return UiKit.tone(UiKit.Warning, t);
    }
    function errorTone(t) {
        return UiKit.tone(UiKit.Error, t);
    }
    function surfaceTone(t) {
        return UiKit.tone(UiKit.Surface, t);
    }
    function withTone(c, t) {
        return UiKit.colorWithTone(c, t);
    }
    // `top` laid over `bottom`: the opaque colour a translucent tint shows on a card.
    function composite(top, bottom) {
        return Qt.tint(bottom, top);
    }
    function cardShadow() {
        return UiKit.cardShadow();
    }
}
