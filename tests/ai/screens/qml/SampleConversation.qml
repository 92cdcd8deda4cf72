import QtQuick
import Vesk.Ai
import Vesk.UiKit

// The bubble components are not bound (Qt 6.4 refuses a bound component that a loader makes
// inside a list delegate), so the linter is told.
// qmllint disable unqualified

// A conversation on the pattern background with every kind of message and answer block, in
// Persian or English: the test's own host for the message views (the page is not theirs),
// handing each bubble its message's fields as the conversation's list model names them.
AppPatternBackground {
    id: root

    property bool persian: true
    readonly property string picture: "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAACAAAAASCAIAAAC1qksFAAAALUlEQVR42mP43hgCRzucKuGIWuIMQ98CWhiKLD4MLBhNRaOpaDQVjaaiQWABANHNpw5PCalfAAAAAElFTkSuQmCC"
    readonly property var messages: persian ? root.persianMessages() : root.englishMessages()
    readonly property alias column: list

    function persianMessages() {
        return [{
                "messageId": "u1",
                "role": "user",
                "content": "یک برنامه برای راه‌اندازی سرویس بنویس و از Docker استفاده کن.",
                "formattedTime": "۹:۰۵",
                "attachments": [{
                        "id": "img_1",
                        "name": "نمودار.png",
                        "type": "image",
                        "url": root.picture,
                        "sizeText": "۱۲ KB"
                    }, {
                        "id": "file_1",
                        "name": "گزارش.pdf",
                        "type": "file",
                        "url": "https://example.com/report.pdf"
                    }]
            }, {
                "messageId": "a1",
                "role": "assistant",
                "modelId": "claude-3-opus",
                "modelName": "Claude 3 Opus",
                "formattedTime": "۹:۰۶",
                "thought": "کاربر یک برنامهٔ گام‌به‌گام می‌خواهد.",
                "content": "# برنامهٔ راه‌اندازی\nاین پاسخ همهٔ **بلوک‌ها** را نشان می‌دهد، با *تأکید*، ~~خط‌خورده~~ و [یک پیوند](https://example.com).\n\n## فهرست‌ها\n1. نصب `docker-compose` روی سرور\n2) تنظیم متغیرها\n- سطح یک\n  - سطح دو\n    - سطح سه\n> نکته: پیش از اجرا پشتیبان بگیرید.\n---\nThe English line stays left to right.\n```bash\ndocker compose up -d\n\tdocker ps\n```\nپایان."
            }, {
                "messageId": "u2",
                "role": "user",
                "content": "دوباره امتحان کن",
                "formattedTime": "۹:۰۷"
            }, {
                "messageId": "a2",
                "role": "assistant",
                "modelId": "gpt-4o",
                "modelName": "GPT-4o",
                "formattedTime": "۹:۰۸",
                "content": "",
                "isError": true,
                "errorMessage": "دستیار پاسخی نفرستاد. دوباره تلاش کنید."
            }, {
                "messageId": "a3",
                "role": "assistant",
                "modelId": "gemini-1.5-pro",
                "modelName": "Gemini 1.5 Pro",
                "formattedTime": "۹:۰۹",
                "content": "",
                "isStreaming": true
            }];
    }

    function englishMessages() {
        return [{
                "messageId": "u1",
                "role": "user",
                "content": "Write a plan to deploy the service with Docker.\nلطفاً کوتاه باشد.",
                "formattedTime": "9:05",
                "attachments": [{
                        "id": "img_1",
                        "name": "diagram.png",
                        "type": "image",
                        "url": root.picture,
                        "sizeText": "12 KB"
                    }, {
                        "id": "file_1",
                        "name": "report.pdf",
                        "type": "file",
                        "url": "https://example.com/report.pdf"
                    }]
            }, {
                "messageId": "a1",
                "role": "assistant",
                "modelId": "claude-3-opus",
                "modelName": "Claude 3 Opus",
                "formattedTime": "9:06",
                "thought": "The user wants a step-by-step plan.",
                "content": "# Deployment plan\nThis answer shows every **block**, with *emphasis*, ***both***, ~~struck~~ text and [a link](https://example.com).\n\n## Lists\n1. Install `docker-compose` on the server\n2) Set the variables\n- Level one\n  - Level two\n    - Level three\n> Note: take a backup before you run it.\n---\nاین خط فارسی راست‌به‌چپ می‌ماند.\n```bash\ndocker compose up -d\n\tdocker ps\n```\nDone."
            }, {
                "messageId": "u2",
                "role": "user",
                "content": "Try again",
                "formattedTime": "9:07"
            }, {
                "messageId": "a2",
                "role": "assistant",
                "modelId": "gpt-4o",
                "modelName": "GPT-4o",
                "formattedTime": "9:08",
                "content": "",
                "isError": true,
                "errorMessage": "The assistant sent no answer. Try again."
            }, {
                "messageId": "a3",
                "role": "assistant",
                "modelId": "gemini-1.5-pro",
                "modelName": "Gemini 1.5 Pro",
                "formattedTime": "9:09",
                "content": "",
                "isStreaming": true
            }];
    }

    Column {
        id: list
        x: 16
        y: 16
        width: root.width - 32
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: false

        Repeater {
            model: root.messages
            delegate: Item {
                id: row
                required property var modelData
                required property int index
                readonly property bool user: modelData.role === "user"
                readonly property bool groupedWithPrevious: index > 0 && (root.messages[index - 1].role === "user") === user
                readonly property bool groupedWithNext: index < root.messages.length - 1 && (root.messages[index + 1].role === "user") === user
                readonly property real bubbleColumn: list.width - 2 * 40
                width: list.width
                height: bubble.implicitHeight

                Loader {
                    id: bubble
                    x: 40
                    width: row.bubbleColumn
                    sourceComponent: row.user ? userBubble : assistantBubble
                }
                AiUserAvatar {
                    visible: row.user && !row.groupedWithNext
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 10
                    name: root.persian ? "مریم" : "Maryam"
                }
                AiModelAvatar {
                    visible: !row.user && !row.groupedWithNext && bubble.implicitHeight > 0
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 10
                    modelId: row.modelData.modelId || ""
                    modelName: row.modelData.modelName || ""
                }

                Component {
                    id: userBubble
                    AiUserMessageBubble {
                        texts: AiMessageTexts {
                            content: row.modelData.content
                        }
                        messageId: row.modelData.messageId
                        formattedTime: row.modelData.formattedTime
                        attachments: row.modelData.attachments || []
                        maxWidth: row.bubbleColumn
                        groupedWithPrevious: row.groupedWithPrevious
                        topPadding: row.groupedWithPrevious ? 2 : 10
                        bottomPadding: row.groupedWithNext ? 2 : 10
                    }
                }
                Component {
                    id: assistantBubble
                    AiAssistantMessageBubble {
                        texts: AiMessageTexts {
                            content: row.modelData.content
                            thought: row.modelData.thought || ""
                        }
                        messageId: row.modelData.messageId
                        modelId: row.modelData.modelId
                        modelName: row.modelData.modelName
                        formattedTime: row.modelData.formattedTime
                        isStreaming: row.modelData.isStreaming === true
                        isError: row.modelData.isError === true
                        errorMessage: row.modelData.errorMessage || ""
                        maxWidth: row.bubbleColumn
                        groupedWithPrevious: row.groupedWithPrevious
                        topPadding: row.groupedWithPrevious ? 2 : 10
                        bottomPadding: row.groupedWithNext ? 2 : 10
                        thinkingExpanded: row.index === 1
                    }
                }
            }
        }
    }
}
