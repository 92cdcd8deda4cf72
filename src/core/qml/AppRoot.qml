import QtQuick

// Root view of every full-app window. Until the app frame and the sign-in screens are in
// place it shows the application's name over the pending-screen notice.
PendingView {
    property bool isSecondaryWindow: false
    property string appName: "Vesk"

    title: appName
}
