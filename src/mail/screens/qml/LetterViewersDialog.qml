pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Core
import Vesk.UiKit

// The people who opened a letter, each with the time they did (or, under another title, the
// recipients of a thread): a header with the count, then one row per person, or the empty
// state.
AppDialog {
    id: root

    // {name, initial, avatar, role, viewedText}.
    property var viewers: []
    property string title: ""

    objectName: "letterViewersDialog"
    width: 420
    padding: 0

    Column {
        width: parent.width
        LayoutMirroring.enabled: I18n.rightToLeft
        LayoutMirroring.childrenInherit: true

        Item {
            width: parent.width
            height: 64
            Row {
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 32 - ends.width
                spacing: 10
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    asset: "assets/icons/common/eye_2_outline.svg"
                    size: 20
                    color: AppColors.text
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 30
                    AppText {
                        objectName: "viewersTitle"
                        width: parent.width
                        text: root.title !== "" ? root.title : qsTrId("mail.viewers")
                        fontSize: 14
                        weight: 700
                        elide: Text.ElideRight
                    }
                    AppText {
                        width: parent.width
                        text: qsTrId("mail.viewers_subtitle")
                        fontSize: 11
                        color: AppColors.text60
                        elide: Text.ElideRight
                    }
                }
            }
            Row {
                id: ends
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                AppBadge {
                    objectName: "viewersCount"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.viewers.length > 0
                    count: root.viewers.length
                    variant: ColorRole.Neutral
                    badgeStyle: AppBadgeLook.Soft
                    size: AppBadgeLook.Xs
                }
                AppIconButton {
                    anchors.verticalCenter: parent.verticalCenter
                    size: 32
                    iconSize: 14
                    tooltip: qsTrId("mail.close")
                    pressAction: function () {
                        root.finish(null);
                    }
                }
            }
        }

        AppEmptyState {
            objectName: "viewersEmpty"
            visible: root.viewers.length === 0
            width: parent.width
            title: qsTrId("mail.no_viewers")
            description: qsTrId("mail.no_viewers_desc")
            icon: "assets/icons/common/profile_bold.svg"
            maxContentWidth: 340
            compact: true
        }

        Flickable {
            visible: root.viewers.length > 0
            width: parent.width
            height: Math.min(rows.implicitHeight, 480 - 64)
            contentHeight: rows.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Column {
                id: rows
                width: parent.width
                Repeater {
                    model: root.viewers
                    delegate: Column {
                        id: row
                        required property var modelData
                        required property int index
                        width: rows.width
                        Rectangle {
                            visible: row.index > 0
                            width: parent.width
                            height: 1
                            color: AppColors.border
                        }
                        Item {
                            width: parent.width
                            height: 56
                            Row {
                                anchors.fill: parent
                                anchors.leftMargin: 16
                                anchors.rightMargin: 16
                                spacing: 10
                                UserAvatarView {
                                    anchors.verticalCenter: parent.verticalCenter
                                    size: 36
                                    name: row.modelData.name
                                    imageUrl: row.modelData.avatar
                                }
                                Column {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: parent.width - 46 - when.width - 10
                                    spacing: 1
                                    AppText {
                                        width: parent.width
                                        text: row.modelData.name
                                        fontSize: 12
                                        weight: 700
                                        elide: Text.ElideRight
                                        maximumLineCount: 1
                                    }
                                    AppText {
                                        width: parent.width
                                        visible: row.modelData.role !== ""
                                        text: row.modelData.role
                                        fontSize: 10
                                        color: AppColors.text60
                                        elide: Text.ElideRight
                                        maximumLineCount: 1
                                    }
                                }
                                AppText {
                                    id: when
                                    objectName: "viewedText"
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: row.modelData.viewedText
                                    fontSize: 10
                                    color: AppColors.text60
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
