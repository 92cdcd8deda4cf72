import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Desktop

// The keyboard shortcuts dialog ("app_shortcuts"): the catalogue by category, each row's label
// at the start and its keys in a badge at the end, with fades and arrows where the list hides
// rows above or below.
AppDialog {
    id: root

    readonly property real screenHeight: Screen.height > 0 ? Screen.height : 800

    padding: 0
    margins: 24
    width: Math.min(580, parent ? parent.width - 48 : 580)
    height: Math.max(480, Math.min(560, root.screenHeight - 100))

    background: Rectangle {
        radius: 20
        color: AppColors.card
        border.width: 1
        border.color: AppColors.text8
    }

    AppShortcutsDialogModel {
        id: model
    }

    AnimatedScroll {
        id: scroller
        flickable: list
    }

    contentItem: Item {
        objectName: "shortcutsDialogContent"
        // The dialog lives in the window's overlay, outside the root view's mirroring.
        LayoutMirroring.enabled: I18n.rightToLeft
        LayoutMirroring.childrenInherit: true

        Row {
            id: header
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 20
            spacing: 12

            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                asset: "assets/icons/common/command_outline.svg"
                size: 24
                color: AppColors.text80
            }

            Column {
                spacing: 2

                AppText {
                    text: qsTrId("shortcuts.dialog_title")
                    fontSize: 16
                    weight: 600
                    color: AppColors.text
                }

                AppText {
                    text: qsTrId("shortcuts.dialog_subtitle")
                    fontSize: 12
                    color: AppColors.text60
                }
            }
        }

        Rectangle {
            id: divider
            anchors.top: header.bottom
            anchors.topMargin: 16
            anchors.left: parent.left
            anchors.right: parent.right
            height: 1
            color: AppColors.text8
        }

        Flow {
            id: categories
            objectName: "shortcutCategories"
            anchors.top: divider.bottom
            anchors.topMargin: 12
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 20
            anchors.rightMargin: 20
            spacing: 8

            Repeater {
                model: model.categories

                delegate: AppChip {
                    id: chip

                    required property string modelData

                    objectName: "category_" + chip.modelData
                    label: qsTrId(model.categoryLabelKey(chip.modelData))
                    isSelected: model.category === chip.modelData
                    tapAction: function () {
                        model.category = chip.modelData;
                        list.positionViewAtBeginning();
                        Qt.callLater(root.updateHints);
                    }
                }
            }
        }

        ListView {
            id: list
            objectName: "shortcutList"
            anchors.top: categories.bottom
            anchors.topMargin: 12
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            clip: true
            spacing: 8
            topMargin: 8
            bottomMargin: 20
            leftMargin: 20
            rightMargin: 20
            model: model.rows
            boundsBehavior: Flickable.StopAtBounds
            onContentYChanged: root.updateHints()
            onContentHeightChanged: root.updateHints()
            onHeightChanged: root.updateHints()

            delegate: Item {
                id: row

                required property var modelData

                width: list.width - 40
                height: 32

                AppText {
                    anchors.left: parent.left
                    anchors.right: badge.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTrId(row.modelData.labelKey)
                    fontSize: 13
                    color: AppColors.text
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }

                // The badge turns off mirroring for itself, so a holder of its size takes the
                // row's end edge.
                Item {
                    id: badge
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: kbd.implicitWidth
                    height: kbd.implicitHeight

                    AppKbd {
                        id: kbd
                        anchors.centerIn: parent
                        caption: row.modelData.caption
                        variant: AppKbd.Standard
                    }
                }
            }
        }

        ShortcutsScrollHint {
            anchors.top: list.top
            anchors.left: list.left
            anchors.right: list.right
            height: 24
            shown: model.moreAbove
            atTop: true
            pressAction: function () {
                scroller.animateScrollBy(-60);
            }
        }

        ShortcutsScrollHint {
            anchors.bottom: list.bottom
            anchors.left: list.left
            anchors.right: list.right
            height: 28
            shown: model.moreBelow
            atTop: false
            pressAction: function () {
                scroller.animateScrollBy(60);
            }
        }
    }

    function updateHints() {
        model.updateScrollHints(list.contentY - list.originY + list.topMargin, Math.max(0, list.contentHeight + list.topMargin + list.bottomMargin - list.height));
    }

    Component.onCompleted: Qt.callLater(root.updateHints)
}
