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
        onSheetOpened: focusLater.restart()
        onScrollIntoViewRequested: index => {
            const target = AiModelSwitcherState.scrollTarget(index, list.contentY, Math.max(0, list.contentHeight - list.height));
            if (target >= 0) {
                scrollAnimation.to = target;
                scrollAnimation.restart();
            }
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

    // After the sheet's first frame.
    Timer {
        id: focusLater
        interval: 0
        onTriggered: {
            if (switcher.sheetShown)
                panel.forceActiveFocus();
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
                x = rtl ? 0 : pill.width - panel.width;
                y = pill.height + 8;
            } else {
                const box = root.anchorItem.mapToItem(root, 0, 0);
                x = rtl ? box.x + 8 : box.x + root.anchorItem.width - 8 - panel.width;
                y = box.y - 8 - panel.height;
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

        contentItem: Item {
            implicitWidth: panel.width
            implicitHeight: panel.height
            LayoutMirroring.enabled: I18n.rightToLeft
            LayoutMirroring.childrenInherit: true

            AppShadow {
                readonly property var shadow: AppColors.cardShadow()
                anchors.fill: panel
                radius: 16
                blur: shadow.blurRadius
                offsetX: shadow.offsetX
                offsetY: shadow.offsetY
                color: shadow.color
            }
            Rectangle {
                id: panel
                objectName: "modelSheetPanel"
                width: 280
                height: column.implicitHeight + 24
                radius: 16
                color: AppColors.card
                border.width: 1
                border.color: AppColors.border
                Keys.onPressed: event => event.accepted = switcher.handleKey(event.key)

                Column {
                    id: column
                    x: 12
                    y: 12
                    width: parent.width - 24
                    spacing: 10

                    Row {
                        width: parent.width
                        spacing: 10
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            asset: "assets/icons/modules/stars_2_outline.svg"
                            size: 18
                            color: AppColors.text
                        }
                        Column {
                            width: parent.width - 28
                            AppText {
                                width: parent.width
                                text: qsTrId("ai.model_switcher_title")
                                fontSize: 14
                                weight: 700
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                            AppText {
                                width: parent.width
                                text: qsTrId("ai.model_switcher_subtitle")
                                fontSize: 12
                                color: AppColors.text60
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                        }
                    }
                    AppDivider {
                        width: parent.width
                    }
                    AppEmptyState {
                        objectName: "modelSheetEmpty"
                        visible: switcher.rows.length === 0
                        width: parent.width
                        maxContentWidth: parent.width - 32
                        compact: true
                        title: qsTrId("ai.no_models_available")
                        description: qsTrId("ai.no_models_desc")
                        icon: "assets/icons/modules/stars_2_bold.svg"
                    }
                    AppFadingScrollView {
                        id: fading
                        objectName: "modelSheetList"
                        visible: switcher.rows.length > 0
                        width: parent.width
                        height: Math.min(260, rowsColumn.implicitHeight + 4)
                        flickable: list
                        backgroundColor: AppColors.card

                        Flickable {
                            id: list
                            anchors.fill: parent
                            contentWidth: width
                            contentHeight: rowsColumn.implicitHeight + 4
                            boundsBehavior: Flickable.StopAtBounds
                            clip: true

                            NumberAnimation {
                                id: scrollAnimation
                                target: list
                                property: "contentY"
                                duration: 120
                                easing.type: Easing.BezierSpline
                                easing.bezierCurve: AppMotion.easeOutCubic
                            }

                            Column {
                                id: rowsColumn
                                y: 2
                                width: list.width
                                Repeater {
                                    model: switcher.rows
                                    delegate: Item {
                                        id: entry
                                        required property var modelData
                                        readonly property bool header: modelData.kind === "header"
                                        width: rowsColumn.width
                                        height: header ? groupTitle.implicitHeight + 8 : modelRow.height + 4
                                        AppText {
                                            id: groupTitle
                                            visible: entry.header
                                            x: 6
                                            y: 4
                                            width: parent.width - 12
                                            text: entry.header ? entry.modelData.provider : ""
                                            fontSize: 12
                                            lineHeightPx: 16
                                            weight: 600
                                            color: AppColors.text60
                                            elide: Text.ElideRight
                                            maximumLineCount: 1
                                        }
                                        AiModelRow {
                                            id: modelRow
                                            objectName: entry.header ? "" : "modelRow_" + entry.modelData.model.id
                                            visible: !entry.header
                                            width: parent.width
                                            row: entry.header ? ({
                                                    "isDisabled": false,
                                                    "isSelected": false,
                                                    "isHighlighted": false,
                                                    "isPinned": false,
                                                    "name": "",
                                                    "version": "",
                                                    "tagKey": "",
                                                    "tagText": "",
                                                    "logo": "",
                                                    "logoTinted": false
                                                }) : entry.modelData
                                            onTapped: switcher.choose(entry.modelData.index)
                                            onPinToggled: switcher.togglePin(entry.modelData.index)
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
