pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Vesk.Ai
import Vesk.Core
import Vesk.UiKit

// The prompt input's model pill and its sheet: the selected model's name with a chevron; a
// click opens a floating panel with the models grouped by provider (pinned first), a logo,
// name, version, tag and pin button on each row, arrows that wrap over the enabled models,
// Enter to choose and Escape to close. Downward the panel hangs from the pill's end corner;
// upward it stands over `anchorItem` (the prompt box), at its end corner.
Item {
    id: root

    property var selectedModel: ({})
    property var models: []
    property bool opensUpward: false
    property Item anchorItem: null
    readonly property alias switcher: switcher
    readonly property alias sheet: sheet

    signal modelSelected(var model)
    signal pinToggled(var model)

    implicitWidth: pill.width
    implicitHeight: pill.height

    AiModelSwitcherState {
        id: switcher
        models: root.models
        selectedModel: root.selectedModel
        onModelSelected: model => root.modelSelected(model)
        onPinToggled: model => root.pinToggled(model)
        onSheetShownChanged: {
            if (switcher.sheetShown)
                sheet.open();
            else
                sheet.close();
        }
    }

    Rectangle {
        id: pill
        objectName: "modelSwitcherPill"
        width: pillRow.implicitWidth + 12
        height: pillRow.implicitHeight + 4
        radius: height / 2
        color: pillMouse.containsMouse ? AppColors.textTone(6) : "transparent"
        Behavior on color  {
            ColorAnimation {
                duration: AppMotion.hover
            }
        }
        Row {
            id: pillRow
            anchors.centerIn: parent
            spacing: 4
            AppText {
                objectName: "modelSwitcherLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: switcher.hasModels ? switcher.label : qsTrId("ai.no_models_available")
                fontSize: 12
                lineHeightPx: 16
                weight: 600
                color: pillMouse.containsMouse ? AppColors.text80 : AppColors.text60
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                asset: "assets/icons/common/arrow_down_2_outline.svg"
                size: 10
                color: pillMouse.containsMouse ? AppColors.text80 : AppColors.text60
            }
        }
        MouseArea {
            id: pillMouse
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: switcher.toggleSheet()
        }
        AppShortcutTooltip {
            message: I18n.fill(qsTrId("ai.select_model_tooltip"), [], {
                    "model": switcher.label
                })
            shown: pillMouse.containsMouse && !switcher.sheetShown
        }
    }

    // The sheet, behind a clear barrier over the window that closes it on a click (the pill's
    // own click included).
    Popup {
        id: sheet
        objectName: "modelSheet"
        modal: true
        dim: false
        focus: true
        padding: 0
        background: null
        closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
        onClosed: switcher.closeSheet()
        onAboutToShow: {
            const rtl = I18n.rightToLeft;
            if (!root.opensUpward || !root.anchorItem) {
                // The panel's top end corner on the pill's bottom end corner, 8 lower.
                x = rtl ? 0 : pill.width - sheet.width;
                y = pill.height + 8;
            } else {
                const box = root.anchorItem.mapToItem(root, 0, 0);
                x = rtl ? box.x + 8 : box.x + root.anchorItem.width - 8 - sheet.width;
                y = box.y - 8 - sheet.height;
            }
        }
        enter: Transition {
            ParallelAnimation {
                NumberAnimation {
                    property: "scale"
                    from: 0.95
                    to: 1
                    duration: 180
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: AppMotion.easeOutCubic
                }
                NumberAnimation {
                    property: "opacity"
                    from: 0
                    to: 1
                    duration: 180
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: AppMotion.easeOut
                }
            }
        }
        // Hidden at once: no visible closing animation.
        exit: null
        transformOrigin: root.opensUpward ? (I18n.rightToLeft ? Popup.BottomLeft : Popup.BottomRight) : (I18n.rightToLeft ? Popup.TopLeft : Popup.TopRight)

        contentItem: AiModelSheet {
            switcher: switcher
        }
    }
}
