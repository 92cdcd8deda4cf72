pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Ai
import Vesk.UiKit

// One fenced code block of an answer: the language (or "code") and a copy button over the
// numbered lines, always left to right. The lines wrap and can be selected; the numbers stay
// out of a selection. The button copies the code as written and says so for two seconds.
Item {
    id: root

    property string language: ""
    property string code: ""
    property AiSelectableArea area: null
    property bool copied: false

    readonly property var layout: AiMessageLooks.codeBlock(root.language, root.code)
    readonly property real gutterWidth: root.layout.gutterWidth
    // When each pending acknowledgement ends, earliest first.
    property var copyDeadlines: []

    function copyCode() {
        AiMessageClickGuard.markInteraction();
        AiMessageLooks.copyText(root.code);
        root.copied = true;
        AppToasts.showTranslated("ai.code_copied", ColorRole.Success);
        root.copyDeadlines = root.copyDeadlines.concat([Date.now() + 2000]);
        if (!acknowledgement.running)
            root.scheduleEnd();
    }

    function scheduleEnd() {
        if (root.copyDeadlines.length === 0)
            return;
        acknowledgement.interval = Math.max(1, root.copyDeadlines[0] - Date.now());
        acknowledgement.restart();
    }

    implicitHeight: box.height + 16
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    Timer {
        id: acknowledgement
        onTriggered: {
            root.copied = false;
            root.copyDeadlines = root.copyDeadlines.slice(1);
            root.scheduleEnd();
        }
    }

    Rectangle {
        id: box
        objectName: "codeBlock"
        y: 8
        width: root.width
        // By the layout, not by visibility: a block out of sight is hidden and keeps its height.
        height: header.height + body.height + (root.layout.cut ? wholeCode.height : 0)
        radius: 12
        clip: true
        color: AppColors.text8
        border.width: 0.8
        border.color: AppColors.border

        Rectangle {
            id: header
            width: parent.width
            height: Math.max(labelText.implicitHeight, copyButton.height) + 12
            color: AppColors.withTone(AppColors.text, 6)

            AppText {
                id: labelText
                objectName: "codeLabel"
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width - copyButton.width - 36)
                text: root.layout.label
                fontSize: 12
                lineHeightPx: 16
                weight: 600
                color: AppColors.text60
                language: "en"
            }

            Rectangle {
                id: copyButton
                objectName: "codeCopyButton"
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                width: copyRow.implicitWidth + 16
                height: copyRow.implicitHeight + 8
                radius: 6
                color: root.copied ? AppColors.success12 : "transparent"

                Row {
                    id: copyRow
                    anchors.centerIn: parent
                    spacing: 4
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        asset: root.copied ? "assets/icons/common/checkmark_outline.svg" : "assets/icons/common/copy_1_outline.svg"
                        size: 12
                        color: root.copied ? AppColors.success : AppColors.text60
                    }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.copied ? qsTrId("ai.copied") : qsTrId("ai.copy")
                        fontSize: 10
                        lineHeightPx: 14
                        weight: 600
                        color: root.copied ? AppColors.success : AppColors.text60
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.copyCode()
                }
            }

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: AppColors.border
            }
        }

        Item {
            id: body
            y: header.height
            width: parent.width
            height: lines.contentHeight + 20

            Rectangle {
                width: root.gutterWidth
                height: parent.height
                color: AppColors.withTone(AppColors.text, 4)
                Rectangle {
                    anchors.right: parent.right
                    width: 0.8
                    height: parent.height
                    color: AppColors.border
                }
            }

            Repeater {
                model: root.layout.starts
                delegate: Text {
                    required property int index
                    required property int modelData
                    objectName: "codeLineNumber"
                    x: 6
                    // Placed again whenever the lines wrap differently.
                    y: lines.contentHeight >= 0 ? 10 + lines.positionToRectangle(modelData).y : 10
                    width: root.gutterWidth - 16
                    horizontalAlignment: Text.AlignRight
                    text: index + 1
                    font: lines.font
                    color: AppColors.text40
                }
            }

            TextEdit {
                id: lines
                objectName: "codeLines"
                x: root.gutterWidth + 10
                y: 10
                width: parent.width - x - 12
                readOnly: true
                selectByMouse: true
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.WrapAtWordBoundaryOrAnywhere
                text: root.layout.text
                font: AiMessageLooks.codeBlockFont()
                color: AppColors.text
                onTextChanged: AiMessageLooks.applyLineHeight(lines.textDocument, 1.5)
                Component.onCompleted: AiMessageLooks.applyLineHeight(lines.textDocument, 1.5)
                selectionColor: AppColors.primary40
                selectedTextColor: AppColors.text
                onSelectedTextChanged: {
                    if (root.area)
                        root.area.track(lines);
                }
                Keys.onPressed: event => {
                    if (root.area && root.area.copyKey(event))
                        event.accepted = true;
                }
            }
        }

        // A block too long to draw shows its first lines; the rest is read in the long-text
        // view, and the copy button copies all of it.
        AppText {
            id: wholeCode
            objectName: "showWholeCode"
            visible: root.layout.cut
            y: header.height + body.height
            x: root.gutterWidth + 10
            height: 32
            text: qsTrId("common.show_whole_text")
            fontSize: 13
            weight: 600
            color: AppColors.primary
            font.underline: wholeCodeArea.containsMouse
            MouseArea {
                id: wholeCodeArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    AiMessageClickGuard.markInteraction();
                    wholeCodeDialog.text = root.code;
                    wholeCodeDialog.open();
                }
            }
        }
    }

    AppLongTextDialog {
        id: wholeCodeDialog
        objectName: "wholeCodeDialog"
        title: root.layout.label
        rightToLeft: false
        fontFamily: AiMessageLooks.codeBlockFamily()
        onClosed: text = ""
    }
}
