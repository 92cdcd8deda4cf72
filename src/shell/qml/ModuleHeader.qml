import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// The header row above every page of the shell: the module's title at the start and the
// plan and assistant buttons at the end; in a compact window a back button leads the row
// wherever the page is not a module's own start.
Item {
    id: root

    property AppRouter router: null
    property string location: ""

    readonly property bool compact: PageTransitions.isCompactWidth(width)
    readonly property bool canGoBack: router && router.history ? router.history.canGoBack : false
    readonly property bool showBack: AppFrameLayout.showBack(compact, canGoBack, location)

    objectName: "moduleHeader"
    implicitHeight: 12 + 32 + 12

    Row {
        id: start
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.top: parent.top
        anchors.topMargin: 12
        height: 32
        spacing: 8

        AppHoverIconButton {
            objectName: "headerBackButton"
            visible: root.showBack
            anchors.verticalCenter: parent.verticalCenter
            icon: I18n.rightToLeft ? "assets/icons/common/arrow_right_2_outline.svg" : "assets/icons/common/arrow_left_2_outline.svg"
            tooltip: qsTrId("shell.navigate_back")
            tapAction: function () {
                if (root.router && root.router.history && root.router.history.canGoBack)
                    root.router.back();
                else if (root.router)
                    root.router.go("/projects");
            }
        }
        AppText {
            objectName: "moduleTitle"
            anchors.verticalCenter: parent.verticalCenter
            text: qsTrId(AppFrameLayout.moduleTitleKey(root.location))
            fontSize: 16
            weight: 700
        }
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.top: parent.top
        anchors.topMargin: 12
        height: 32
        spacing: 8

        AppButton {
            objectName: "upgradePlanButton"
            anchors.verticalCenter: parent.verticalCenter
            label: root.compact ? "" : qsTrId("project_header.upgrade_plan")
            leading: "assets/icons/common/star_5_bold.svg"
            variant: AppButtonLook.Outline
            size: AppButtonLook.Sm
            borderRadius: 999
            pressAction: function () {
                AppToasts.showInfo(qsTrId("sidebar.coming_soon"));
            }
        }
        AppButton {
            objectName: "assistantButton"
            anchors.verticalCenter: parent.verticalCenter
            label: root.compact ? "" : qsTrId("project_header.assistant")
            leading: "assets/icons/modules/message_bold.svg"
            variant: AppButtonLook.Neutral
            size: AppButtonLook.Sm
            borderRadius: 999
            pressAction: function () {
                AppToasts.showInfo(qsTrId("sidebar.coming_soon"));
            }
        }
    }
}
