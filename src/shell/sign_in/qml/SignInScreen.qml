import QtQuick
import QtQuick.Controls.Basic
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// The page of "/login": a card over the page backdrop that walks through the steps of the
// sign-in flow. It only shows the flow's state and forwards the user's actions; each new
// error of the flow becomes one error toast.
Rectangle {
    id: root

    property AppRouter router: null
    property AuthViewModel auth: null

    readonly property int step: signInActions.step
    property string lastError: ""

    objectName: "signInScreen"
    color: AppColors.surface

    function showErrorOf(error) {
        if (error === root.lastError)
            return
        root.lastError = error
        if (error === "")
            return
        const text = SignInFormat.errorToastText(error)
        AppToasts.showError(SignInFormat.isTranslationKey(text) ? qsTrId(text) : text)
    }

    function finishSignIn() {
        signInActions.openAi()
        AppToasts.showTranslated("auth.login_success", AppToasts.Success)
    }

    SignInActions {
        id: signInActions
        auth: root.auth
        router: root.router
    }

    Connections {
        target: root.auth
        function onStateChanged() { root.showErrorOf(root.auth.error) }
    }

    // A code that signed the user in, or a completed profile, while this page is still shown.
    Connections {
        target: signInActions
        function onVerified() { root.finishSignIn() }
        function onProfileCompleted() { root.finishSignIn() }
    }

    AppPageBackdrop {
        anchors.fill: parent

        Flickable {
            id: scroller
            anchors.fill: parent
            contentWidth: width
            contentHeight: Math.max(height, card.height + 40)
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Rectangle {
                id: card
                objectName: "signInCard"
                width: Math.min(376, scroller.width - 40)
                height: column.implicitHeight + 56
                x: (scroller.width - width) / 2
                y: Math.max(20, (scroller.height - height) / 2)
                radius: 24
                color: AppColors.card
                border.width: 1
                border.color: AppColors.cardBorder

                AppShadow {
                    readonly property var shadow: AppColors.cardShadow()
                    anchors.fill: parent
                    z: -1
                    radius: 24
                    color: shadow.color
                    blur: shadow.blurRadius
                    offsetX: shadow.offsetX
                    offsetY: shadow.offsetY
                }

                Column {
                    id: column
                    x: 24
                    y: 28
                    width: card.width - 48
                    spacing: 24

                    Column {
                        objectName: "cardHeader"
                        width: parent.width
                        spacing: 6

                        AppText {
                            objectName: "stepTitle"
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: qsTrId(SignInFormat.stepTitleKey(root.step))
                            fontSize: 20
                            weight: 700
                        }
                        AppText {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: qsTrId(SignInFormat.stepSubtitleKey(root.step))
                            fontSize: 12
                            color: AppColors.text60
                            wrapMode: Text.WordWrap
                            maximumLineCount: 3
                        }
                    }

                    Item {
                        id: stepHolder
                        width: parent.width
                        height: stepLoader.implicitHeight

                        Loader {
                            id: stepLoader
                            objectName: SignInFormat.stepKey(root.step)
                            width: parent.width
                            onLoaded: enter.restart()
                        }

                        ParallelAnimation {
                            id: enter
                            NumberAnimation {
                                target: stepLoader; property: "opacity"; from: 0; to: 1; duration: 320
                                easing.type: Easing.BezierSpline
                                easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1.0, 1.0]
                            }
                            NumberAnimation {
                                target: stepLoader; property: "x"; from: stepHolder.width * 0.04; to: 0
                                duration: 320
                                easing.type: Easing.BezierSpline
                                easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1.0, 1.0]
                            }
                        }
                    }
                }
            }
        }
    }

    // Each step's form is made afresh (and the previous one disposed) with the flow and
    // the actions.
    function showStep() {
        const forms = ["PhoneEntryForm.qml", "OtpEntryForm.qml", "CompleteProfileForm.qml"]
        stepLoader.setSource(forms[root.step] || forms[0], { actions: signInActions, auth: root.auth })
    }

    onStepChanged: showStep()
    Component.onCompleted: showStep()
}
