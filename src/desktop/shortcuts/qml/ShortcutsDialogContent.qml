import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Desktop

// The shortcuts dialog's content: the header, the category options and the list of the chosen
// category, with fades and arrows where rows are hidden above or below.
Item {
    id: root

    objectName: "shortcutsDialogContent"
    // The dialog lives in the window's overlay, outside the root view's mirroring.
    LayoutMirroring.enabled: I18n.rightToLeft
    LayoutMirroring.childrenInherit: true

    function updateHints() {
        shortcuts.updateScrollHints(list.contentY - list.originY + list.topMargin, Math.max(0, list.contentHeight + list.topMargin + list.bottomMargin - list.height));
    }

    Component.onCompleted: hintsLater.restart()

    AppShortcutsDialogModel {
        id: shortcuts
    }

    AnimatedScroll {
        id: scroller
        flickable: list
    }

    // The hints are worked out once the list has laid out its rows.
    Timer {
        id: hintsLater
        interval: 0
        onTriggered: root.updateHints()
    }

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

        // The options reach the model by its id from their delegate.
        // qmllint disable unqualified
        Repeater {
            model: shortcuts.categories

            delegate: AppChip {
                id: chip

                required property string modelData

                objectName: "category_" + chip.modelData
                label: qsTrId(shortcuts.categoryLabelKey(chip.modelData))
                isSelected: shortcuts.category === chip.modelData
                tapAction: function () {
                    shortcuts.category = chip.modelData;
                    list.positionViewAtBeginning();
                    hintsLater.restart();
                }
            }
        }
        // qmllint enable unqualified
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
        model: shortcuts.rows
        boundsBehavior: Flickable.StopAtBounds
        onContentYChanged: root.updateHints()
        onContentHeightChanged: root.updateHints()
        onHeightChanged: root.updateHints()

        delegate: Item {
            id: row

            required property var modelData

            width: row.ListView.view.width - 40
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
        shown: shortcuts.moreAbove
        atTop: true
        onStepRequested: scroller.animateScrollBy(-60)
    }

    ShortcutsScrollHint {
        anchors.bottom: list.bottom
        anchors.left: list.left
        anchors.right: list.right
        height: 28
        shown: shortcuts.moreBelow
        atTop: false
        onStepRequested: scroller.animateScrollBy(60)
    }
}
