pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Ai
import Vesk.Core
import Vesk.UiKit

// The model switcher's panel: a header, then the models grouped by provider in a list that
// fades and blurs its edges while there is more to scroll. It takes the keyboard once it is
// shown and scrolls the highlighted row into view.
Item {
    id: root

    required property AiModelSwitcherState switcher
    // What the hidden row of a group header shows.
    readonly property var noRow: ({
            "isDisabled": false,
            "isSelected": false,
            "isPinned": false,
            "name": "",
            "version": "",
            "tagKey": "",
            "tagText": "",
            "logo": "",
            "logoTinted": false
        })

    implicitWidth: panel.width
    implicitHeight: panel.height
    LayoutMirroring.enabled: I18n.rightToLeft
    LayoutMirroring.childrenInherit: true

    Connections {
        target: root.switcher
        function onSheetOpened() {
            focusLater.restart();
        }
        function onScrollIntoViewRequested(index) {
            const target = root.switcher.scrollTarget(index, list.contentY, Math.max(0, list.contentHeight - list.height));
            if (target >= 0) {
                scrollAnimation.to = target;
                scrollAnimation.restart();
            }
        }
    }
    // After the sheet's first frame.
    Timer {
        id: focusLater
        interval: 0
        onTriggered: {
            if (root.switcher.sheetShown)
                panel.forceActiveFocus();
        }
    }
    Component.onCompleted: focusLater.restart()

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
        Keys.onPressed: event => event.accepted = root.switcher.handleKey(event.key)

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
                visible: root.switcher.rows.length === 0
                width: parent.width
                maxContentWidth: parent.width - 32
                compact: true
                title: qsTrId("ai.no_models_available")
                description: qsTrId("ai.no_models_desc")
                icon: "assets/icons/modules/stars_2_bold.svg"
            }
            AppFadingScrollView {
                objectName: "modelSheetList"
                visible: root.switcher.rows.length > 0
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
                            model: root.switcher.rows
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
                                    row: entry.header ? root.noRow : entry.modelData
                                    highlighted: !entry.header && entry.modelData.index === root.switcher.highlightIndex
                                    onTapped: root.switcher.choose(entry.modelData.index)
                                    onPinToggled: root.switcher.togglePin(entry.modelData.index)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
