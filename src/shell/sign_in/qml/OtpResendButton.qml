import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// The pill that resends the code: while counting down it shows the remaining time over a
// fill of the elapsed part; once the countdown ends it resends on a tap.
Rectangle {
    id: root

    property bool canResend: false
    property bool loading: false
    property int remaining: 0
    property int total: 0

    readonly property bool interactive: canResend && !loading
    readonly property bool active: canResend || loading
    readonly property bool countingDown: !canResend && !loading
    readonly property real progress: SignInFormat.resendProgress(remaining, total)
    readonly property bool hovered: interactive && mouse.containsMouse
    readonly property bool pressed: interactive && mouse.pressed
    readonly property bool fillFromLeft: I18n.language === "en" || !I18n.rightToLeft
    readonly property color contentColor: countingDown ? AppColors.text60 : AppColors.surface

    signal resendRequested

    implicitHeight: 32
    implicitWidth: content.implicitWidth + 32
    height: 32
    width: implicitWidth
    radius: 16
    clip: true
    color: active ? (hovered && !pressed ? AppColors.text80 : AppColors.text) : AppColors.card
    border.width: 1
    border.color: active ? (hovered ? AppColors.text80 : AppColors.text) : AppColors.cardBorder
    scale: pressed ? 0.98 : 1

    Behavior on color  {
        ColorAnimation {
            duration: 180
        }
    }
    Behavior on border.color  {
        ColorAnimation {
            duration: 180
        }
    }
    Behavior on scale  {
        NumberAnimation {
            duration: 100
        }
    }

    // The elapsed part: the pill's own shape cut at the progress, so that even a sliver stays
    // inside the rounded ends. Placed by x, which layout mirroring leaves alone, so that the
    // side follows the language and nothing flips it back.
    Item {
        id: fill
        objectName: "progressFill"
        visible: root.countingDown && width > 0
        height: root.height
        width: root.width * root.progress
        x: root.fillFromLeft ? 0 : root.width - width
        clip: true
        Behavior on width  {
            enabled: root.progress > 0
            NumberAnimation {
                duration: 1000
            }
        }

        Rectangle {
            x: root.fillFromLeft ? 0 : fill.width - root.width
            width: root.width
            height: root.height
            radius: root.radius
            color: AppColors.textTone(36)
        }
    }

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 6

        AppSpinner {
            visible: root.loading
            anchors.verticalCenter: parent.verticalCenter
            size: 14
            strokeWidth: 2
            color: root.contentColor
        }
        AppIcon {
            visible: !root.loading && String(AppIcons.url(asset)) !== ""
            anchors.verticalCenter: parent.verticalCenter
            size: 14
            asset: root.countingDown ? "assets/icons/common/timer_outline.svg" : "assets/icons/common/refresh_right_outline.svg"
            color: root.contentColor
        }
        AppText {
            objectName: "resendLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: root.countingDown ? I18n.fill(qsTrId("auth.resend_timer"), [LocaleDigits.localDigits(SignInFormat.countdownText(root.remaining), I18n.language)]) : qsTrId("auth.resend_code")
            fontSize: 12
            lineHeightPx: 16
            weight: 600
            color: root.contentColor
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: root.loading ? Qt.WaitCursor : root.interactive ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: if (root.interactive)
            root.resendRequested()
    }
}
