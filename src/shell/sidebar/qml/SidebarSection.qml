import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// A section of the sidebar: an optional title (faded out in the collapsed sidebar, where a short
// rule stands for it) and its entries; a collapsible section closes and opens from its title.
Column {
    id: root

    property string title: ""
    property bool sidebarExpanded: true
    property bool collapsible: false
    property bool open: true
    property bool showRule: !collapsible || (open && hasItems)
    property bool hasItems: true
    property var toggleAction: null
    default property alias items: body.data

    readonly property var emphasized: [0.05, 0, 0.133333, 0.06, 0.166666, 0.4, 0.208333, 0.82, 0.25, 1, 1, 1]

    spacing: 0

    Item {
        visible: root.title !== ""
        width: root.sidebarExpanded ? 224 : 32
        height: 24
        clip: true

        Row {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            leftPadding: 4
            rightPadding: 4
            spacing: 4
            opacity: root.sidebarExpanded ? 1 : 0
            Behavior on opacity  {
                NumberAnimation {
                    duration: 200
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: root.emphasized
                }
            }

            AppText {
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: 6
                rightPadding: 6
                text: root.title
                fontSize: 12
                weight: 700
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.collapsible
                asset: "assets/icons/common/arrow_down_2_outline.svg"
                size: 14
                color: AppColors.text
                // A quarter turn towards the reading direction while closed.
                rotation: root.open ? 0 : (root.LayoutMirroring.enabled ? 90 : -90)
                Behavior on rotation  {
                    NumberAnimation {
                        duration: 200
                        easing.type: Easing.BezierSpline
                        easing.bezierCurve: root.emphasized
                    }
                }
            }
        }
        Rectangle {
            anchors.centerIn: parent
            width: 20
            height: 1
            color: AppColors.textTone(12)
            opacity: !root.sidebarExpanded && root.showRule ? 1 : 0
            Behavior on opacity  {
                NumberAnimation {
                    duration: 200
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: root.emphasized
                }
            }
        }
        MouseArea {
            anchors.fill: parent
            enabled: root.collapsible && typeof root.toggleAction === "function"
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                const action = root.toggleAction;
                action();
            }
        }
    }

    Item {
        width: body.width
        height: root.open ? body.height : 0
        clip: true
        opacity: root.open ? 1 : 0
        Behavior on height  {
            NumberAnimation {
                duration: 200
            }
        }
        Behavior on opacity  {
            NumberAnimation {
                duration: 200
                easing.type: Easing.BezierSpline
                easing.bezierCurve: AppMotion.easeOutCubic
            }
        }

        Column {
            id: body
            spacing: 0
        }
    }
}
