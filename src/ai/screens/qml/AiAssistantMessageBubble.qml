import QtQuick
import Vesk.Ai
import Vesk.Chat
import Vesk.Core
import Vesk.UiKit

// The menu's component is made by the kit in the engine's root context, which cannot make a
// bound component; it reaches the bubble by its id.
// qmllint disable unqualified

// An answer: the model's name (with the generating pill while it streams), the thinking panel
// when there is a thought, the rendered markdown (typing dots while nothing has arrived), a
// failed answer's error and the time. As narrow as its texts allow unless it holds code or a
// thought. A right click or a short touch tap opens its menu.
Item {
    id: root

    // The answer, each field as the conversation's list model gives its role. Its content
    // and thought come in a C++ holder (a list model's row gives its own), so that a streamed
    // token's text goes from the model to the layout without a copy on the script heap.
    property AiMessageTexts texts: AiMessageTexts {
    }
    property string messageId: ""
    property string modelId: ""
    property string modelName: ""
    property string formattedTime: ""
    property bool isStreaming: false
    property bool isError: false
    property string errorMessage: ""
    property bool isLiked: false
    property bool isDisliked: false
    // The model's name when the answer names none.
    property string displayName: ""
    // Given only to the last message of the list.
    property var regenerateAction: null
    // (liked, disliked): undefined keeps a flag.
    property var reactionAction: null
    property real topPadding: 10
    property real bottomPadding: 10
    property bool groupedWithPrevious: false
    property bool highlighted: false
    property int highlightPulse: 0
    // The width the row offers.
    property real maxWidth: 600

    property bool thinkingExpanded: false
    readonly property bool hasSelection: body.selectedText !== ""

    readonly property bool hasContent: texts.hasContent
    readonly property string errorText: isError ? errorMessage : ""
    readonly property bool empty: !hasContent && !isStreaming && errorText === ""
    readonly property bool showsThought: AiMessageLooks.hasThought(texts.thought)
    // Decided by the answer's layout, which takes a streaming text at most once a frame.
    readonly property bool rightToLeft: body.rowModel.rightToLeft
    readonly property string label: AiMessageLooks.assistantLabel(modelName, displayName, modelId, qsTrId("sidebar.ai"))
    readonly property real textWidth: AiMessageLooks.assistantTextWidth(maxWidth)
    // Once the text fills the width it is measured no more: a streaming answer only grows.
    property bool measuredFull: false
    readonly property real bubbleWidth: AiMessageLooks.assistantBubbleWidth({
            "offered": root.maxWidth,
            "contentWidth": root.measuredFull ? root.textWidth : Math.min(contentMeasure.implicitWidth, root.textWidth),
            "contentBlank": body.rowModel.blank,
            "hasFence": body.rowModel.hasFence,
            "labelWidth": labelMeasure.implicitWidth,
            "timeWidth": timeMeasure.implicitWidth,
            "generatingWidth": root.isStreaming ? generatingMeasure.implicitWidth : undefined,
            "thought": root.texts.thought
        })
    readonly property MessageBubbleFrame frame: frame

    function copyMessage() {
        AiMessageLooks.copyText(AiMessageLooks.messageCopyText(root.texts.content));
        AppToasts.showTranslated("ai.message_copied", ColorRole.Success);
    }

    function runAction(action) {
        const react = root.reactionAction;
        if (action === "like" && typeof react === "function")
            react(root.isLiked ? undefined : true, undefined);
        else if (action === "dislike" && typeof react === "function")
            react(undefined, root.isDisliked ? undefined : true);
        else if (action === "copy")
            root.copyMessage();
        else if (action === "regenerate" && typeof root.regenerateAction === "function") {
            const regenerate = root.regenerateAction;
            regenerate();
        }
    }

    // At a global point.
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

    width: maxWidth
    implicitHeight: empty ? 0 : topPadding + frame.height + bottomPadding
    visible: !empty

    Timer {
        id: checkLater
        interval: 0
        onTriggered: {
            if (!root.measuredFull && root.textWidth > 0 && contentMeasure.implicitWidth >= root.textWidth)
                root.measuredFull = true;
        }
    }

    onMessageIdChanged: root.measuredFull = false
    // A wider row may leave room beside a text that filled the narrower one.
    onMaxWidthChanged: root.measuredFull = false
    onHasContentChanged: {
        if (!root.hasContent)
            root.measuredFull = false;
    }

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
        AiAssistantMessageMenu {
            isLiked: root.isLiked
            isDisliked: root.isDisliked
            canRegenerate: typeof root.regenerateAction === "function"
        }
    }

    // Each line laid out unwrapped: the widest one, up to the text width, is the content's
    // width.
    AppText {
        id: contentMeasure
        visible: false
        text: root.measuredFull ? "" : root.texts.measuredContent
        fontSize: 14
        lineHeightPx: 23.1
        wrapMode: Text.NoWrap
        maximumLineCount: 100000
        elide: Text.ElideNone
        // Decided after the text's own update: emptying the text from inside it is a loop.
        onImplicitWidthChanged: checkLater.restart()
    }
    AppText {
        id: labelMeasure
        visible: false
        text: root.label
        fontSize: 12
        lineHeightPx: 16
        weight: 700
    }
    AppText {
        id: timeMeasure
        visible: false
        text: LocaleDigits.localDigits(root.formattedTime, I18n.language)
        fontSize: 10
        lineHeightPx: 14
    }
    AppText {
        id: generatingMeasure
        visible: false
        text: qsTrId("ai.generating")
        fontSize: 10
        lineHeightPx: 14
        weight: 600
    }

    MessageBubbleFrame {
        id: frame
        objectName: "assistantBubble"
        y: root.topPadding
        // Answers stand on the left whatever the language.
        x: 0
        width: root.bubbleWidth
        height: Math.max(40, column.implicitHeight + 16)
        topLeftRadius: root.groupedWithPrevious ? 4 : 12
        topRightRadius: 12
        bottomLeftRadius: 4
        bottomRightRadius: 12
        backgroundColor: AppColors.dark ? AppColors.surface40 : AppColors.card
        highlighted: root.highlighted
        jumpGeneration: root.highlightPulse

        Column {
            id: column
            width: parent.width
            spacing: 8

            Row {
                spacing: 8
                LayoutMirroring.enabled: false
                AppText {
                    objectName: "modelLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, column.width - (badge.visible ? badge.width + 8 : 0))
                    text: root.label
                    fontSize: 12
                    lineHeightPx: 16
                    weight: 700
                }
                AiGeneratingBadge {
                    id: badge
                    objectName: "generatingBadge"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.isStreaming
                }
            }

            Loader {
                active: root.showsThought
                visible: active
                width: parent.width
                height: active && item ? (item as AiThinkingPanel).implicitHeight + 6 : 0
                sourceComponent: AiThinkingPanel {
                    objectName: "thinkingPanel"
                    y: 2
                    width: column.width
                    thought: root.texts.thought
                    expanded: root.thinkingExpanded
                    toggleAction: () => root.thinkingExpanded = !root.thinkingExpanded
                }
            }

            AiTypingDots {
                objectName: "typingDots"
                visible: root.isStreaming && !root.hasContent
                height: visible ? implicitHeight + 8 : 0
                Accessible.name: qsTrId("loading.preparing_response")
            }

            AiMarkdownView {
                id: body
                objectName: "answerBody"
                visible: root.hasContent
                width: parent.width
                height: visible ? implicitHeight : 0
                text: root.texts.content
            }

            Row {
                visible: root.errorText !== ""
                width: parent.width
                spacing: 6
                AppIcon {
                    asset: "assets/icons/common/danger_circle_outline.svg"
                    size: 14
                    color: AppColors.error
                }
                AppText {
                    objectName: "answerError"
                    width: parent.width - 20
                    text: root.errorText
                    fontSize: 12
                    lineHeightPx: 18
                    color: AppColors.error
                    wrapMode: Text.Wrap
                    maximumLineCount: 6
                }
            }

            AppText {
                objectName: "answerTime"
                width: parent.width
                text: LocaleDigits.localDigits(root.formattedTime, I18n.language)
                fontSize: 10
                lineHeightPx: 14
                color: AppColors.text40
                LayoutMirroring.enabled: false
                horizontalAlignment: root.rightToLeft ? Text.AlignLeft : Text.AlignRight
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
