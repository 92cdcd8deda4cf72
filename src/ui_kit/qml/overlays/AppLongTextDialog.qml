pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Vesk.UiKit

// The whole of a text too long to be drawn in place: its pieces in a list that lays out only
// those on screen, and a button that copies all of it.
AppDialog {
    id: root

    property string title: ""
    property string text: ""
    // By the script of its beginning unless told.
    property bool rightToLeft: TextEditing.textDirection(root.text.slice(0, 1000)) === Qt.RightToLeft
    // A face of the caller's (a code block's monospace); empty: the language's face.
    property string fontFamily: ""
    // After the copy button: whether the clipboard took the text.
    signal copied(bool ok)

    // Sized by the window wherever it is declared (a code block, a bubble's list).
    parent: T.Overlay.overlay
    width: Math.min(720, (parent ? parent.width : 720) - 48)
    height: Math.min(640, (parent ? parent.height : 640) - 48)

    AppTextPieces {
        id: pieces
        text: root.opened || root.visible ? root.text : ""
    }

    // The dialog's content: its children go into the pop-up's content item.
    Item {
        anchors.fill: parent

        AppText {
            id: heading
            objectName: "longTextTitle"
            width: parent.width
            text: root.title
            fontSize: 16
            weight: 700
        }

        ListView {
            id: list
            objectName: "longTextPieces"
            anchors.top: heading.bottom
            anchors.topMargin: 12
            anchors.bottom: buttons.top
            anchors.bottomMargin: 12
            width: parent.width
            clip: true
            model: pieces
            boundsBehavior: Flickable.StopAtBounds
            cacheBuffer: 0
            delegate: AppText {
                required property string piece
                width: ListView.view.width
                text: piece
                font.family: root.fontFamily !== "" ? root.fontFamily : resolvedStyle.family
                fontSize: 14
                lineHeightPx: 23.1
                wrapMode: Text.Wrap
                maximumLineCount: 100000
                elide: Text.ElideNone
                horizontalAlignment: root.rightToLeft ? Text.AlignRight : Text.AlignLeft
                LayoutMirroring.enabled: false
            }
            ScrollBar.vertical: ScrollBar {
            }
        }

        Row {
            id: buttons
            anchors.bottom: parent.bottom
            width: parent.width
            spacing: 8
            AppButton {
                objectName: "longTextCopy"
                width: (parent.width - 8) / 2
                label: qsTrId("common.copy_whole_text")
                pressAction: function () {
                    root.copied(pieces.copyAll());
                }
            }
            AppButton {
                objectName: "longTextClose"
                width: (parent.width - 8) / 2
                label: qsTrId("common.close")
                variant: AppButtonLook.Outline
                pressAction: function () {
                    root.close();
                }
            }
        }
    }
}
