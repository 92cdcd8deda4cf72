import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// A page inside the shell whose module is not built yet: the module header above the
// module's name and the notice that it is not ready. A change of module slides.
Rectangle {
    id: root

    property AppRouter router: null
    readonly property string location: router ? router.location : ""

    color: AppColors.surface

    ModuleHeader {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        z: 1
        router: root.router
        location: root.location
    }

    OutgoingSnapshotSlide {
        id: slide
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        location: root.location

        PendingView {
            objectName: "pendingPage"
            anchors.fill: parent
            title: qsTrId(AppFrameLayout.moduleTitleKey(slide.shownLocation))
            color: AppColors.surface
            titleColor: AppColors.text
            noticeColor: AppColors.text60
        }
    }
}
