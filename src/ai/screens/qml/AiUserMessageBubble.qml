import QtQuick
import Vesk.Ai
import Vesk.Chat
import Vesk.Core
import Vesk.UiKit

// The menu's component is made by the kit in the engine's root context, which cannot make a
// bound component; it reaches the bubble by its id.
// qmllint disable unqualified

// A prompt: its attachments as chips (a file with an address opens it), picture thumbnails, the
// text by direction and the time, on the right in the primary colour. As narrow as its texts
// and attachments allow. A right click or a short touch tap opens its menu.
Item {
    id: root

    // The prompt, each field as the conversation's list model gives its role; its text in the
    // row's C++ holder, as an answer's.
    property AiMessageTexts texts: AiMessageTexts {
    }
    property string messageId: ""
    property string formattedTime: ""
    // Maps with "id", "name", "type" and, when known, "url" and "sizeText".
    property var attachments: []
    // (text): the prompt goes back into the input.
    property var editPromptAction: null
    // (message id)
    property var deleteAction: null
    property real topPadding: 10
    property real bottomPadding: 10
    property bool groupedWithPrevious: false
    property bool highlighted: false
    property int highlightPulse: 0
    property real maxWidth: 600

    readonly property bool hasSelection: textView.selectedText !== ""
    readonly property string content: texts.content
    readonly property bool whiteText: !AppColors.dark
    readonly property color foreground: whiteText ? "white" : AppColors.text
    readonly property var chips: (attachments || []).filter(a => a.type !== "project")
    readonly property var images: chips.filter(a => a.type === "image").map(a => ({
                    "attachment": a,
                    "entry": AiMessageLooks.imageAspect(root.messageId, a)
                }))
    readonly property real textWidth: AiMessageLooks.userTextWidth(maxWidth)
    readonly property real bubbleWidth: {
        const names = [];
        for (let i = 0; i < nameMeasures.count; ++i) {
            const measure = nameMeasures.itemAt(i) as AppText;
            if (measure)
                names.push(Math.min(measure.implicitWidth, root.textWidth));
        }
        return AiMessageLooks.userBubbleWidth({
                "offered": root.maxWidth,
                "contentWidth": Math.min(contentMeasure.implicitWidth, root.textWidth),
                "timeWidth": timeMeasure.implicitWidth,
                "attachmentNameWidths": names,
                "imageWidths": root.images.map(i => AiMessageLooks.imageSlotWidth(i.entry.found ? i.entry.aspect : undefined))
            });
    }
    readonly property MessageBubbleFrame frame: frame

    function copyMessage() {
        AiMessageLooks.copyText(AiMessageLooks.messageCopyText(root.content));
        AppToasts.showTranslated("ai.message_copied", ColorRole.Success);
    }

    function runAction(action) {
        const editPrompt = root.editPromptAction;
        const remove = root.deleteAction;
        if ((action === "editPrompt" || action === "regenerate") && typeof editPrompt === "function")
            editPrompt(root.content);
        else if (action === "copy")
            root.copyMessage();
        else if (action === "delete" && typeof remove === "function")
            remove(root.messageId);
    }

    function openMenu(point: point) {
        if (!gate.tryOpen())
            return;
        AppContextMenus.showAppPopupMenu(root, menu, point, function (action) {
                if (action)
                    root.runAction(action);
            });
    }

    function touchTap(point: point) {
        if (!AiMessageClickGuard.wasInteractionRecent() && !root.hasSelection)
            root.openMenu(point);
    }

    function chipIcon(type: string): string {
        if (type === "image")
            return "assets/icons/common/image_2_outline.svg";
        if (type === "audio")
            return "assets/icons/common/microphone_outline.svg";
        return "assets/icons/common/attach_outline.svg";
    }

    function chipTint(type: string): color {
        if (type === "image")
            return root.whiteText ? "white" : AppColors.text;
        return type === "audio" ? AppColors.accent : AppColors.info;
    }

    width: maxWidth
    implicitHeight: topPadding + frame.height + bottomPadding

    AiMessageMenuGate {
        id: gate
    }
    // A short tap opens the menu after the frame: a link under the finger marks the click
    // guard in the same event.
    property point pendingTap
    Timer {
        id: tapLater
        interval: 0
        onTriggered: root.touchTap(root.pendingTap)
    }

    Component {
        id: menu
        AiUserMessageMenu {
        }
    }

    // Each line laid out unwrapped: a line as wide as the text width wraps, and the bubble
    // takes the whole row.
    AppText {
        id: contentMeasure
        visible: false
        text: root.content
        fontSize: 14
        lineHeightPx: 23.1
        wrapMode: Text.NoWrap
        maximumLineCount: 100000
        elide: Text.ElideNone
    }
    AppText {
        id: timeMeasure
        visible: false
        text: LocaleDigits.localDigits(root.formattedTime, I18n.language)
        fontSize: 10
        lineHeightPx: 14
    }
    Repeater {
        id: nameMeasures
        model: root.chips
        delegate: AppText {
            required property var modelData
            visible: false
            text: modelData.name || ""
            fontSize: 10
            lineHeightPx: 14
        }
    }

    MessageBubbleFrame {
        id: frame
        objectName: "userBubble"
        y: root.topPadding
        // Prompts stand on the right whatever the language.
        x: root.maxWidth - width
        width: root.bubbleWidth
        height: Math.max(40, column.implicitHeight + 16)
        topLeftRadius: 12
        topRightRadius: root.groupedWithPrevious ? 4 : 12
        bottomLeftRadius: 12
        bottomRightRadius: 4
        backgroundColor: AppColors.dark ? AppColors.text8 : AppColors.card
        tintColor: AppColors.withTone(AppColors.primary, AppColors.dark ? 12 : 100)
        highlighted: root.highlighted
        jumpGeneration: root.highlightPulse

        Column {
            id: column
            width: parent.width
            spacing: 6

            Flow {
                visible: root.chips.length > 0
                width: parent.width
                spacing: 6
                LayoutMirroring.enabled: AiMessageLooks.isRightToLeft(root.content)
                Repeater {
                    model: root.chips
                    delegate: AppBadge {
                        id: chip
                        required property var modelData
                        readonly property bool opens: modelData.type !== "image" && modelData.type !== "audio" && typeof modelData.url === "string" && modelData.url !== ""
                        objectName: "attachmentChip"
                        label: modelData.name || ""
                        variant: ColorRole.Primary
                        badgeStyle: AppBadgeLook.Soft
                        size: AppBadgeLook.Xs
                        // On the light theme's solid bubble the soft badge's own label would vanish.
                        foregroundColor: root.whiteText ? "white" : undefined
                        leading: Component {
                            AppIcon {
                                asset: root.chipIcon(chip.modelData.type)
                                size: 10
                                color: root.chipTint(chip.modelData.type)
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            enabled: chip.opens
                            cursorShape: chip.opens ? Qt.PointingHandCursor : Qt.ArrowCursor
                            onClicked: AiMessageLinks.open(chip.modelData.url)
                        }
                    }
                }
            }

            Repeater {
                model: root.images
                delegate: AiMessageImagePreview {
                    required property var modelData
                    visible: modelData.entry.found === true
                    url: modelData.entry.found ? (modelData.entry.url !== "" ? modelData.entry.url : modelData.attachment.url || "") : ""
                    aspect: modelData.entry.found ? modelData.entry.aspect : 1.6
                    name: modelData.attachment.name || ""
                    sizeText: modelData.attachment.sizeText || ""
                }
            }

            DirectionalPlainText {
                id: textView
                objectName: "promptText"
                visible: root.content !== ""
                width: parent.width
                text: root.content
                textColor: root.foreground
                lineHeight: 1.65
            }

            AppText {
                objectName: "promptTime"
                width: parent.width
                text: timeMeasure.text
                fontSize: 10
                lineHeightPx: 14
                color: root.whiteText ? "white" : AppColors.text40
                LayoutMirroring.enabled: false
                horizontalAlignment: AiMessageLooks.isRightToLeft(root.content) ? Text.AlignLeft : Text.AlignRight
            }
        }
    }

    // The menu's pointers over the whole frame, its padding included (the frame puts its own
    // children inside the padding). Only the touch handler's tap may open the menu: a drag
    // past the threshold ends the press without a tap, and its cancel comes after the press
    // has ended.
    Item {
        x: frame.x
        y: frame.y
        width: frame.width
        height: frame.height

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.RightButton
            // The press opens the menu; the click of the same press is absorbed by the gate.
            onPressed: mouse => root.openMenu(mapToGlobal(mouse.x, mouse.y))
            onClicked: mouse => root.openMenu(mapToGlobal(mouse.x, mouse.y))
        }
        TapHandler {
            acceptedDevices: PointerDevice.TouchScreen
            onPressedChanged: {
                if (pressed)
                    gate.touchDown(frame.mapToGlobal(point.position.x, point.position.y));
            }
            onPointChanged: {
                if (pressed)
                    gate.touchMove(frame.mapToGlobal(point.position.x, point.position.y));
            }
            onTapped: {
                const p = frame.mapToGlobal(point.position.x, point.position.y);
                if (gate.touchUp()) {
                    root.pendingTap = p;
                    tapLater.restart();
                }
            }
            onCanceled: gate.touchCancel()
        }
    }
}
