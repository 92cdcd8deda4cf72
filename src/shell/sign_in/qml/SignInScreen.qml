import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Media
import Vesk.Shell

// The page of "/login": a card over the ambient background video that walks through the steps of the
// sign-in flow. It only shows the flow's state and forwards the user's actions; the actions
// turn each new error of the flow into one error toast.
Rectangle {
    id: root

    property AppRouter router: null
    property AuthViewModel auth: null

    readonly property int step: signInActions.step
    // The form of each step of the flow.
    readonly property var forms: ({
            [AuthFlowStep.AuthFlowStepModel.phone]: phoneForm,
            [AuthFlowStep.AuthFlowStepModel.otp]: otpForm,
            [AuthFlowStep.AuthFlowStepModel.completeProfile]: profileForm
        })

    objectName: "signInScreen"
    color: AppColors.surface

    function finishSignIn() {
        signInActions.openAi();
        AppToasts.showTranslated("auth.login_success", ColorRole.Success);
    }

    SignInActions {
        id: signInActions
        auth: root.auth
        router: root.router
    }

    // A new error of the flow; a code that signed the user in, or a completed profile, while
    // this page is still shown.
    Connections {
        target: signInActions
        function onErrorToast(text) {
            AppToasts.showError(text);
        }
        function onVerified() {
            root.finishSignIn();
        }
        function onProfileCompleted() {
            root.finishSignIn();
        }
    }

    AmbientVideoBackground {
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

                    BrandHeader {
                        objectName: "cardHeader"
                        width: parent.width
                        title: qsTrId(SignInFormat.stepTitleKey(root.step))
                        subtitle: qsTrId(SignInFormat.stepSubtitleKey(root.step))
                    }

                    Item {
                        id: stepHolder
                        width: parent.width
                        height: stepLoader.implicitHeight

                        // Each step's form is made afresh (and the previous one disposed)
                        // with the flow and the actions.
                        Loader {
                            id: stepLoader
                            objectName: SignInFormat.stepKey(root.step)
                            width: parent.width
                            sourceComponent: root.forms[root.step] ?? phoneForm
                            onLoaded: enter.restart()
                        }

                        ParallelAnimation {
                            id: enter
                            NumberAnimation {
                                target: stepLoader
                                property: "opacity"
                                from: 0
                                to: 1
                                duration: 320
                                easing.type: Easing.BezierSpline
                                easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1.0, 1.0]
                            }
                            NumberAnimation {
                                target: stepLoader
                                property: "x"
                                from: stepHolder.width * 0.04
                                to: 0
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

    // The forms reach the page's objects by id: Qt 6.4's Loader refuses components bound to
    // their file, the form that would let qmllint see those ids.
    // qmllint disable unqualified
    Component {
        id: phoneForm
        PhoneEntryForm {
            actions: signInActions
            auth: root.auth
        }
    }

    Component {
        id: otpForm
        OtpEntryForm {
            actions: signInActions
            auth: root.auth
        }
    }

    Component {
        id: profileForm
        CompleteProfileForm {
            actions: signInActions
            auth: root.auth
        }
    }
    // qmllint enable unqualified
}
