pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Core
import Vesk.UiKit

// The parts of an activity's sentence in one wrapping row: texts, and chips for lists,
// projects, checklist items and files.
Flow {
    id: root

    property var parts: []
    property bool multiLine: false
    signal fileTapped(string attachmentId)
    signal projectTapped(string projectId)

    spacing: 6

    Repeater {
        model: root.parts
        delegate: Item {
            id: part
            required property var modelData
            readonly property string kind: modelData.kind
            width: kind === "text" ? Math.min(label.implicitWidth, root.width) : chip.width
            height: kind === "text" ? label.height : 24

            AppText {
                id: label
                visible: part.kind === "text"
                width: Math.min(implicitWidth, root.width)
                text: part.modelData.text
                fontSize: 12
                wrapMode: root.multiLine ? Text.Wrap : Text.NoWrap
                maximumLineCount: root.multiLine ? 8 : 1
                elide: Text.ElideRight
            }
            Rectangle {
                id: chip
                visible: part.kind !== "text"
                width: chipRow.implicitWidth + 16
                height: 24
                radius: 12
                color: part.kind === "file" ? AppColors.info12 : (part.kind === "checklist" && part.modelData.toggled && part.modelData.done ? AppColors.success12 : AppColors.text8)
                Row {
                    id: chipRow
                    anchors.centerIn: parent
                    spacing: 4
                    LayoutMirroring.enabled: part.kind === "file" ? false : I18n.rightToLeft
                    AppCheckbox {
                        visible: part.kind === "checklist" && part.modelData.toggled === true
                        anchors.verticalCenter: parent.verticalCenter
                        enabled: false
                        value: part.modelData.done === true
                    }
                    AppIcon {
                        visible: part.kind === "checklist" && part.modelData.toggled !== true
                        anchors.verticalCenter: parent.verticalCenter
                        asset: "assets/icons/modules/clipboard_check_bold.svg"
                        size: 12
                        color: AppColors.text
                    }
                    AppFileTypeIcon {
                        visible: part.kind === "file"
                        anchors.verticalCenter: parent.verticalCenter
                        fileName: part.kind === "file" ? part.modelData.fileName : ""
                        size: 12
                        color: AppColors.info
                    }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, part.kind === "checklist" ? 160 : 140)
                        text: part.modelData.text
                        fontSize: 12
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        color: part.kind === "file" ? AppColors.info : (part.kind === "checklist" && part.modelData.toggled && part.modelData.done ? AppColors.success : AppColors.text)
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: (part.kind === "file" && part.modelData.attachmentId !== "") || (part.kind === "project" && part.modelData.linkTarget !== "")
                    cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onClicked: {
                        if (part.kind === "file")
                            root.fileTapped(part.modelData.attachmentId);
                        else
                            root.projectTapped(part.modelData.linkTarget);
                    }
                }
            }
        }
    }
}
