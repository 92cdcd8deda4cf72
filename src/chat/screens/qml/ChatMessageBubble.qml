import QtQuick
import Vesk.Chat
import Vesk.Core
import Vesk.Media
import Vesk.UiKit

// The forms are components of this file that reach its root; they are not bound (Qt 6.4 refuses
// a bound component that a loader makes inside a list delegate), so the linter is told.
// qmllint disable unqualified

// One message of the thread inside its row's bubble area, in one of four forms: a system line,
// a task card, an AI conversation card, or the regular bubble with forward label, sender name,
// reply quote, attachments, text, time and delivery mark. Only the regular bubble's quote and
// a system line naming a task react to the pointer.
Item {
    id: root

    property int kind: ChatBubbleKind.Regular
    property bool own: false
    property bool groupedWithPrev: false
    property int topGap: 10
    property int bottomGap: 10
    // The bubble area of the row: the bubble's largest width.
    property real maxWidth: 300
    // The beginning of a long body; bodyCut tells that there is more to read.
    property string body: ""
    property bool bodyCut: false
    property string timeText: ""
    property string senderId: ""
    property string senderName: ""
    property string senderAvatar: ""
    // The task card's avatar colour: the room in a one-to-one room, else the sender.
    property string senderAvatarSeed: ""
    property int status: 1
    property bool forwarded: false
    property string forwardFromName: ""
    property bool hasQuote: false
    property string quoteTargetId: ""
    property string quoteText: ""
    property string quoteName: ""
    property var quoteAttachment: undefined
    property var attachments: []
    property int imageCount: 0
    property int otherAttachmentCount: 0
    property var metadata: ({})
    property bool highlighted: false
    property int jumpGeneration: 0
    // The host's accent (tone 100), else the info colour.
    property var accentColor: undefined

    signal quoteActivated(string messageId)
    signal taskActivated(string taskId)
    signal wholeTextRequested

    readonly property color accent: accentColor !== undefined ? accentColor : AppColors.info
    // Own bubbles in the light theme are filled with the accent: their texts turn white.
    readonly property bool whiteText: own && !AppColors.dark
    readonly property color textColor: AppColors.text
    readonly property color faintText: AppColors.text40
    readonly property color darkerSurface: AppColors.surface40
    readonly property Item form: formLoader.item as Item
    // Made from its own file: the attachment group of the kit instantiates it.
    readonly property Component attachmentTile: Qt.createComponent("ChatAttachmentTile.qml")

    width: maxWidth
    implicitHeight: topGap + (form ? form.height : 0) + bottomGap

    // Each form sets its own width (a loader with a width would stretch it).
    Loader {
        id: formLoader
        y: root.topGap
        sourceComponent: root.kind === ChatBubbleKind.SystemLine ? systemLine : root.kind === ChatBubbleKind.TaskCard ? taskCard : root.kind === ChatBubbleKind.AiCard ? aiCard : regular
    }

    Component {
        id: systemLine
        Item {
            id: systemItem
            readonly property string taskId: typeof root.metadata.task_id === "string" ? root.metadata.task_id : ""
            width: root.maxWidth
            height: pill.height + 8

            Rectangle {
                id: pill
                objectName: "systemLine"
                anchors.horizontalCenter: parent.horizontalCenter
                y: 4
                width: Math.min(root.maxWidth, lineColumn.implicitWidth + 28)
                height: lineColumn.implicitHeight + 12
                radius: 16
                color: AppColors.dark ? root.darkerSurface : AppColors.card
                border.width: 0.8
                border.color: AppColors.border

                Column {
                    id: lineColumn
                    x: 14
                    y: 6
                    width: parent.width - 28
                    spacing: 6
                    AppText {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        visible: text !== ""
                        text: root.timeText
                        fontSize: 10
                        lineHeightPx: 14
                        color: root.faintText
                        maximumLineCount: 2
                    }
                    AppText {
                        width: Math.min(implicitWidth, root.maxWidth - 28)
                        anchors.horizontalCenter: parent.horizontalCenter
                        horizontalAlignment: Text.AlignHCenter
                        text: root.body
                        fontSize: 12
                        lineHeightPx: 16
                        weight: 500
                        color: AppColors.text80
                        wrapMode: Text.Wrap
                        maximumLineCount: 100000
                        elide: Text.ElideNone
                    }
                }

                MouseArea {
                    anchors.fill: parent
                    enabled: systemItem.taskId !== ""
                    cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onClicked: root.taskActivated(systemItem.taskId)
                }
            }
        }
    }

    Component {
        id: taskCard
        MessageBubbleFrame {
            objectName: "taskCard"
            readonly property bool whiteTask: root.own && !AppColors.dark
            x: root.own ? root.maxWidth - width : 0
            width: Math.min(root.maxWidth, 440)
            height: taskColumn.implicitHeight + 24
            padding: 12
            topLeftRadius: !root.own && root.groupedWithPrev ? 4 : 12
            topRightRadius: root.own && root.groupedWithPrev ? 4 : 12
            bottomLeftRadius: root.own ? 12 : 4
            bottomRightRadius: root.own ? 4 : 12
            backgroundColor: AppColors.dark ? (root.own ? AppColors.text8 : root.darkerSurface) : AppColors.card
            tintColor: root.own ? Qt.rgba(root.accent.r, root.accent.g, root.accent.b, AppColors.dark ? 0.12 : 1) : undefined

            Column {
                id: taskColumn
                width: parent.width
                spacing: 8

                Row {
                    visible: root.senderName !== ""
                    spacing: 8
                    UserAvatarView {
                        objectName: "taskCardAvatar"
                        size: 24
                        imageUrl: root.senderAvatar
                        name: root.senderName
                        colorSeed: root.senderAvatarSeed
                    }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, taskColumn.width - 32)
                        text: root.senderName
                        fontSize: 12
                        lineHeightPx: 16
                        weight: 600
                        color: root.own && !AppColors.dark ? "white" : root.textColor
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        wrapMode: Text.Wrap
                    }
                }

                Rectangle {
                    width: parent.width
                    height: taskBox.implicitHeight + 20
                    radius: 10
                    color: Qt.rgba(AppColors.success.r, AppColors.success.g, AppColors.success.b, 0.12)
                    border.width: 1
                    border.color: AppColors.successSoft

                    Column {
                        id: taskBox
                        x: 10
                        y: 10
                        width: parent.width - 48
                        spacing: 2
                        AppText {
                            width: parent.width
                            text: typeof root.metadata.task_title === "string" && root.metadata.task_title !== "" ? root.metadata.task_title : root.body
                            fontSize: 12
                            lineHeightPx: 16
                            weight: 600
                            color: root.own && !AppColors.dark ? "white" : root.textColor
                            maximumLineCount: 2
                            wrapMode: Text.Wrap
                            elide: Text.ElideRight
                        }
                        AppText {
                            width: parent.width
                            text: typeof root.metadata.status_text === "string" && root.metadata.status_text !== "" ? root.metadata.status_text : qsTrId("chat.task_card_status")
                            fontSize: 10
                            lineHeightPx: 14
                            color: root.own && !AppColors.dark ? "white" : root.faintText
                            maximumLineCount: 2
                            wrapMode: Text.Wrap
                            elide: Text.ElideRight
                        }
                    }
                    AppIcon {
                        anchors.right: parent.right
                        anchors.rightMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        asset: "assets/icons/common/check_circle_outline.svg"
                        size: 18
                        color: AppColors.success
                    }
                }

                Item {
                    width: parent.width
                    height: Math.max(badge.visible ? badge.implicitHeight : 0, taskTime.implicitHeight)
                    AppBadge {
                        id: badge
                        visible: typeof root.metadata.badge_text === "string" && root.metadata.badge_text !== ""
                        label: visible ? root.metadata.badge_text : ""
                        variant: ColorRole.Warning
                        badgeStyle: AppBadgeLook.Filled
                        size: AppBadgeLook.Xxs
                    }
                    AppText {
                        id: taskTime
                        anchors.right: parent.right
                        text: root.timeText
                        fontSize: 10
                        lineHeightPx: 14
                        color: root.own && !AppColors.dark ? "white" : root.faintText
                    }
                }
            }
        }
    }

    Component {
        id: aiCard
        MessageBubbleFrame {
            objectName: "aiCard"
            x: 0
            width: Math.min(root.maxWidth, 380)
            height: aiColumn.implicitHeight + 24
            padding: 12
            topLeftRadius: root.groupedWithPrev ? 4 : 12
            topRightRadius: 12
            bottomLeftRadius: 4
            bottomRightRadius: 12
            backgroundColor: AppColors.dark ? root.darkerSurface : AppColors.card

            Column {
                id: aiColumn
                width: parent.width
                spacing: 8
                Row {
                    spacing: 6
                    AppIcon {
                        asset: "assets/icons/common/magic_wand_outline.svg"
                        size: 14
                        color: AppColors.accent
                    }
                    AppText {
                        width: Math.min(implicitWidth, aiColumn.width - 20)
                        text: typeof root.metadata.ai_title === "string" && root.metadata.ai_title !== "" ? root.metadata.ai_title : qsTrId("chat.ai_chat_title")
                        fontSize: 12
                        lineHeightPx: 16
                        weight: 600
                        color: AppColors.accent
                        maximumLineCount: 2
                        wrapMode: Text.Wrap
                        elide: Text.ElideRight
                    }
                }
                AppText {
                    width: parent.width
                    text: root.body
                    fontSize: 14
                    lineHeightPx: 23.1
                    color: root.textColor
                    wrapMode: Text.Wrap
                    maximumLineCount: 100000
                    elide: Text.ElideNone
                }
                AppText {
                    text: root.timeText
                    fontSize: 10
                    lineHeightPx: 14
                    color: root.faintText
                }
            }
        }
    }

    Component {
        id: regular
        MessageBubbleFrame {
            id: frame
            objectName: "regularBubble"

            readonly property real wrap: ChatThreadLooks.wrapWidth(root.maxWidth)
            readonly property var quoteTraits: root.quoteAttachment ? ChatThreadLooks.attachmentTraits(root.quoteAttachment) : ({})
            readonly property color quoteColor: root.own ? "white" : AppAvatarLook.colorForName(AppColors.colors, root.quoteName)
            readonly property bool showsQuote: root.hasQuote
            readonly property bool showsSender: !root.own && root.senderName !== ""

            x: root.own ? root.maxWidth - width : 0
            width: ChatThreadLooks.bubbleWidth({
                    "maxWidth": root.maxWidth,
                    "bodyWidth": root.body.trim() !== "" ? Math.min(bodyMeasure.implicitWidth, frame.wrap) : 0,
                    "timeWidth": timeMeasure.implicitWidth,
                    "own": root.own,
                    "senderNameWidth": showsSender ? Math.min(senderMeasure.implicitWidth, frame.wrap) : 0,
                    "hasQuote": showsQuote,
                    "quoteAttachment": root.quoteAttachment ? (quoteTraits.isImage ? "image" : "file") : "",
                    "quoteNameWidth": root.quoteName !== "" ? Math.min(quoteNameMeasure.implicitWidth, frame.wrap) : 0,
                    "imageCount": root.imageCount,
                    "otherCount": root.otherAttachmentCount
                })
            height: content.implicitHeight + 16
            topLeftRadius: !root.own && root.groupedWithPrev ? 4 : 12
            topRightRadius: root.own && root.groupedWithPrev ? 4 : 12
            bottomLeftRadius: root.own ? 12 : 4
            bottomRightRadius: root.own ? 4 : 12
            backgroundColor: AppColors.dark ? (root.own ? AppColors.text8 : root.darkerSurface) : AppColors.card
            tintColor: root.own ? Qt.rgba(root.accent.r, root.accent.g, root.accent.b, AppColors.dark ? 0.12 : 1) : undefined
            highlighted: root.highlighted
            jumpGeneration: root.jumpGeneration
            highlightColor: AppAvatarLook.colorForName(AppColors.colors, root.senderName)

            // Laid out on one line without being drawn: a text at least as wide as the wrapping
            // width wraps, and the bubble takes the whole area.
            AppText {
                id: bodyMeasure
                visible: false
                text: root.body
                fontSize: 14
                lineHeightPx: 23.1
            }
            AppText {
                id: timeMeasure
                visible: false
                text: root.timeText
                fontSize: 10
                lineHeightPx: 14
            }
            AppText {
                id: senderMeasure
                visible: false
                text: root.senderName
                fontSize: 12
                lineHeightPx: 16
                weight: 600
            }
            AppText {
                id: quoteNameMeasure
                visible: false
                text: root.quoteName
                fontSize: 12
                lineHeightPx: 16
                weight: 700
            }

            Component {
                id: quoteThumbnail
                AppChatReplyThumbnail {
                    attachment: root.quoteAttachment
                    size: 34
                    cornerRadius: 6
                }
            }

            Component {
                id: quoteFileIcon
                AppFileTypeIcon {
                    fileName: root.quoteAttachment ? root.quoteAttachment.file_name || "" : ""
                    isVideo: regularTraits().isVideo === true
                    isAudio: regularTraits().isAudio === true
                    size: 20
                    color: root.own ? "white" : AppAvatarLook.colorForName(AppColors.colors, root.quoteName)
                    function regularTraits() {
                        return root.quoteAttachment ? ChatThreadLooks.attachmentTraits(root.quoteAttachment) : {};
                    }
                }
            }

            Column {
                id: content
                width: parent.width
                spacing: 6

                Loader {
                    active: root.forwarded
                    width: parent.width
                    sourceComponent: Row {
                        objectName: "forwardLabel"
                        spacing: 4
                        bottomPadding: 2
                        AppIcon {
                            asset: "assets/icons/common/corner_right_up_outline.svg"
                            size: 13
                            color: AppColors.text60
                        }
                        AppText {
                            width: Math.min(implicitWidth, root.maxWidth - 39)
                            text: root.forwardFromName !== "" ? I18n.fill(qsTrId("chat.forwarded_from"), [root.forwardFromName]) : qsTrId("chat.forwarded_message")
                            fontSize: 10
                            lineHeightPx: 14
                            color: root.whiteText ? "white" : AppAvatarLook.colorForName(AppColors.colors, root.forwardFromName)
                            maximumLineCount: 2
                            wrapMode: Text.Wrap
                            elide: Text.ElideRight
                        }
                    }
                }

                AppText {
                    objectName: "senderName"
                    visible: frame.showsSender
                    width: parent.width
                    text: root.senderName
                    fontSize: 12
                    lineHeightPx: 16
                    weight: 600
                    color: AppAvatarLook.colorForName(AppColors.colors, root.senderName)
                    horizontalAlignment: ChatThreadLooks.isRightToLeft(root.senderName) ? Text.AlignRight : Text.AlignLeft
                    // The text takes its own side, whatever side the layout around it mirrors to.
                    LayoutMirroring.enabled: false
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                }

                Loader {
                    active: frame.showsQuote
                    width: parent.width
                    sourceComponent: Rectangle {
                        id: quote
                        objectName: "replyQuote"
                        width: parent.width
                        height: quoteRow.implicitHeight + 8
                        radius: 8
                        color: Qt.rgba(frame.quoteColor.r, frame.quoteColor.g, frame.quoteColor.b, 0.12)

                        Rectangle {
                            anchors.left: parent.left
                            width: 2
                            height: parent.height
                            color: frame.quoteColor
                        }

                        Row {
                            id: quoteRow
                            anchors.left: parent.left
                            anchors.leftMargin: 8
                            y: 4
                            width: parent.width - 16
                            spacing: 6

                            Loader {
                                active: frame.showsQuote && root.quoteAttachment !== undefined && root.quoteAttachment !== null
                                visible: active
                                anchors.verticalCenter: parent.verticalCenter
                                sourceComponent: frame.quoteTraits.isImage ? quoteThumbnail : quoteFileIcon
                            }
                            Column {
                                width: quoteRow.width - (root.quoteAttachment ? (frame.quoteTraits.isImage ? 40 : 26) : 0)
                                spacing: 2
                                AppText {
                                    visible: root.quoteName !== ""
                                    width: parent.width
                                    text: root.quoteName
                                    fontSize: 12
                                    lineHeightPx: 16
                                    weight: 700
                                    color: frame.quoteColor
                                    horizontalAlignment: ChatThreadLooks.isRightToLeft(root.quoteName) ? Text.AlignRight : Text.AlignLeft
                                    LayoutMirroring.enabled: false
                                    maximumLineCount: 2
                                    wrapMode: Text.Wrap
                                    elide: Text.ElideRight
                                }
                                AppText {
                                    width: parent.width
                                    text: root.quoteText
                                    fontSize: 10
                                    lineHeightPx: 14
                                    weight: 500
                                    // literal colour: white at 60 % on a bubble filled with the accent
                                    color: root.own ? Qt.rgba(1, 1, 1, 0.6) : AppColors.text80
                                    horizontalAlignment: ChatThreadLooks.isRightToLeft(root.quoteText) ? Text.AlignRight : Text.AlignLeft
                                    LayoutMirroring.enabled: false
                                    maximumLineCount: 2
                                    wrapMode: Text.Wrap
                                    elide: Text.ElideRight
                                }
                            }
                        }

                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: root.quoteActivated(root.quoteTargetId)
                        }
                    }
                }

                Loader {
                    active: root.attachments.length > 0
                    width: parent.width
                    sourceComponent: MessageAttachmentGroup {
                        objectName: "attachments"
                        width: parent.width
                        attachments: root.attachments
                        isOwn: root.own
                        contentColor: root.whiteText ? "white" : undefined
                        attachmentView: root.attachmentTile
                    }
                }

                AppText {
                    objectName: "bodyText"
                    visible: root.body.trim() !== ""
                    width: parent.width
                    text: root.body
                    fontSize: 14
                    lineHeightPx: 23.1
                    weight: 500
                    color: root.whiteText ? "white" : root.textColor
                    horizontalAlignment: ChatThreadLooks.isRightToLeft(root.body) ? Text.AlignRight : Text.AlignLeft
                    LayoutMirroring.enabled: false
                    wrapMode: Text.Wrap
                    // A body too long for its bubble shows its first lines, so that it never
                    // fills the room by itself; the rest is one tap away.
                    maximumLineCount: root.bodyCut ? 12 : 100000
                    elide: root.bodyCut ? Text.ElideRight : Text.ElideNone
                }

                AppText {
                    objectName: "showWholeText"
                    visible: root.bodyCut
                    text: qsTrId("common.show_whole_text")
                    fontSize: 13
                    weight: 600
                    color: root.whiteText ? "white" : root.accent
                    font.underline: wholeTextArea.containsMouse
                    MouseArea {
                        id: wholeTextArea
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.wholeTextRequested()
                    }
                }

                Item {
                    width: parent.width
                    height: footer.implicitHeight
                    Row {
                        id: footer
                        // Own messages keep their time at the bottom left, others' at the
                        // bottom right.
                        x: root.own ? 0 : parent.width - width
                        spacing: 4
                        LayoutMirroring.enabled: false
                        AppText {
                            objectName: "timeText"
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.timeText
                            fontSize: 10
                            lineHeightPx: 14
                            weight: 500
                            color: root.whiteText ? "white" : root.faintText
                        }
                        ChatMessageStatusIcon {
                            objectName: "statusIcon"
                            visible: root.own
                            anchors.verticalCenter: parent.verticalCenter
                            status: root.status
                            white: root.whiteText
                        }
                    }
                }
            }
        }
    }
}
