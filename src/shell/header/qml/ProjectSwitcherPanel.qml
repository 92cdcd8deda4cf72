import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Shell

// The project selector's panel: the open project with its members and the user's role, a search
// field, and the workspace's other projects, pinned ones first, each with its pin toggle.
Rectangle {
    id: root

    required property ModuleHeaderModel header
    property var selectAction: null

    readonly property var rows: header.switcherRows

    objectName: "projectSwitcherPanel"
    implicitWidth: 240
    implicitHeight: column.implicitHeight + 24
    radius: 16
    color: AppColors.card
    border.width: 1
    border.color: AppColors.textTone(12)

    Column {
        id: column
        anchors.fill: parent
        anchors.margins: 12
        spacing: 12

        Row {
            width: parent.width
            spacing: 8
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                asset: root.header.projectIcon
                size: 18
                color: root.header.projectColor.valid ? root.header.projectColor : AppColors.text
            }
            Column {
                width: parent.width - 26
                AppText {
                    width: parent.width
                    text: root.header.projectName
                    fontSize: 14
                    weight: 700
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Row {
                    spacing: 6
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: I18n.fill(qsTrId("workspace.members_count"), [LocaleDigits.localDigits(String(root.header.memberCount), I18n.language)])
                        fontSize: 12
                        color: AppColors.text60
                    }
                    AppBadge {
                        anchors.verticalCenter: parent.verticalCenter
                        label: root.header.roleLabel !== "" ? root.header.roleLabel : undefined
                        variant: ColorRole.Info
                        badgeStyle: AppBadgeLook.Soft
                        size: AppBadgeLook.Xs
                    }
                }
            }
        }
        AppDivider {
            width: parent.width
        }
        AppSearchField {
            objectName: "projectSearchField"
            width: parent.width
            height: 32
            placeholder: qsTrId("shell.search_projects")
            changeAction: function (text) {
                root.header.switcherQuery = text;
            }
        }
        AppEmptyState {
            visible: root.rows.length === 0
            width: parent.width
            compact: true
            maxContentWidth: 340
            title: qsTrId("shell.no_projects_found")
            description: qsTrId("shell.no_projects_desc")
            icon: "assets/icons/common/folder_file_bold.svg"
        }
        // The rows scroll inside at most 360; while rows hide past an end, that end fades out
        // under a button that scrolls towards it.
        Item {
            id: body
            visible: root.rows.length > 0
            width: parent.width
            height: Math.min(360, list.height)
            clip: true

            readonly property bool scrolledFromTop: flick.contentY > 2
            readonly property real maxScroll: Math.max(0, list.height - flick.height)
            readonly property bool notAtEnd: maxScroll > 2 && flick.contentY < maxScroll - 2

            function scrollBy(delta) {
                scrollAnimation.to = Math.max(0, Math.min(body.maxScroll, flick.contentY + delta));
                scrollAnimation.restart();
            }

            EdgeBlur {
                anchors.fill: parent
                edges: {
                    const edges = [];
                    if (body.scrolledFromTop)
                        edges.push(EdgeBlurLayout.edge(EdgeBlurSide.Top, 24, 6));
                    if (body.notAtEnd)
                        edges.push(EdgeBlurLayout.edge(EdgeBlurSide.Bottom, 28, 6));
                    return edges;
                }

                Flickable {
                    id: flick
                    objectName: "projectSwitcherList"
                    anchors.fill: parent
                    contentHeight: list.height
                    boundsBehavior: Flickable.StopAtBounds

                    NumberAnimation {
                        id: scrollAnimation
                        target: flick
                        property: "contentY"
                        duration: 200
                        easing.type: Easing.BezierSpline
                        easing.bezierCurve: AppMotion.easeOutCubic
                    }

                    Column {
                        id: list
                        width: flick.width
                        spacing: 4

                        // The rows' components go to the kit's loaders, which refuse components bound to
                        // this file; the rows reach the panel by id.
                        // qmllint disable unqualified
                        Repeater {
                            model: root.rows
                            delegate: AppDropdownItem {
                                id: rowItem
                                required property var modelData
                                required property int index
                                objectName: "projectRow_" + modelData.id
                                width: list.width
                                label: modelData.name
                                // Each row fades and slides in from 4 % of its width, 30 ms after the
                                // one before it.
                                opacity: 0
                                transform: Translate {
                                    id: slideIn
                                    x: (I18n.rightToLeft ? -1 : 1) * 0.04 * rowItem.width
                                }
                                SequentialAnimation {
                                    running: true
                                    PauseAnimation {
                                        duration: 30 * rowItem.index
                                    }
                                    ParallelAnimation {
                                        NumberAnimation {
                                            target: rowItem
                                            property: "opacity"
                                            to: 1
                                            duration: 120
                                            easing.type: Easing.BezierSpline
                                            easing.bezierCurve: AppMotion.easeOutCubic
                                        }
                                        NumberAnimation {
                                            target: slideIn
                                            property: "x"
                                            to: 0
                                            duration: 120
                                            easing.type: Easing.BezierSpline
                                            easing.bezierCurve: AppMotion.easeOutCubic
                                        }
                                    }
                                }
                                leading: Component {
                                    AppIcon {
                                        asset: rowItem.modelData.icon
                                        size: 14
                                        color: rowItem.modelData.color !== undefined ? rowItem.modelData.color : AppColors.text
                                    }
                                }
                                // The pin toggle while the row is pinned or hovered, else a chevron in
                                // the reading direction.
                                trailing: Component {
                                    AppIcon {
                                        objectName: "projectRowChevron"
                                        width: 10
                                        height: 10
                                        asset: I18n.rightToLeft ? "assets/icons/common/arrow_left_2_outline.svg" : "assets/icons/common/arrow_right_2_outline.svg"
                                        size: 10
                                        color: AppColors.text60
                                    }
                                }
                                trailingBuilder: hovered => hovered || rowItem.modelData.pinned ? rowItem.pinToggle : null
                                readonly property Component pinToggle: Component {
                                    Item {
                                        objectName: "projectRowPin"
                                        width: 16
                                        height: 16
                                        AppIcon {
                                            anchors.centerIn: parent
                                            asset: rowItem.modelData.pinned ? "assets/icons/common/pin-bold.svg" : "assets/icons/common/pin-outline.svg"
                                            size: rowItem.modelData.pinned ? 12 : 14
                                            color: rowItem.modelData.pinned ? AppColors.warning : AppColors.text40
                                        }
                                        HoverHandler {
                                            id: pinHover
                                        }
                                        AppShortcutTooltip {
                                            shown: pinHover.hovered
                                            message: rowItem.modelData.pinned ? qsTrId("sidebar.unpin") : qsTrId("sidebar.pin")
                                        }
                                        MouseArea {
                                            anchors.fill: parent
                                            cursorShape: Qt.PointingHandCursor
                                            onClicked: root.header.togglePin(rowItem.modelData.id)
                                        }
                                    }
                                }
                                tapAction: function () {
                                    const action = root.selectAction;
                                    if (typeof action === "function")
                                        action(rowItem.modelData.id);
                                }
                            }
                        }
                        // qmllint enable unqualified
                    }
                }
            }

            ProjectSwitcherScrollButton {
                objectName: "projectSwitcherScrollUp"
                anchors.top: parent.top
                atTop: true
                shownNow: body.scrolledFromTop
                scrollAction: delta => body.scrollBy(delta)
            }
            ProjectSwitcherScrollButton {
                objectName: "projectSwitcherScrollDown"
                anchors.bottom: parent.bottom
                atTop: false
                shownNow: body.notAtEnd
                scrollAction: delta => body.scrollBy(delta)
            }
        }
    }
}
