import QtQuick
import Vesk.Ai
import Vesk.Core
import Vesk.UiKit

// A page as the AI pages host the prompt input: it keeps the text, the attachments, the tagged
// project, the models and the generating flag, and records what the input reports.
Rectangle {
    id: host

    property string text: ""
    property var attachments: []
    property var taggedProject: ({})
    property var models: []
    property var selectedModel: ({})
    property bool isGenerating: false
    property bool offline: false
    property bool allowProjectMentions: true
    property string projectName: ""
    property bool menusOpenUpward: false
    property var projects: [{
            "id": "p1",
            "title": "Alpha",
            "icon": "",
            "color": "primary"
        }, {
            "id": "p2",
            "title": "Beta launch",
            "icon": "",
            "color": "#2E7D32"
        }]
    property int submits: 0
    property int stops: 0
    property var heights: []
    property var pins: []
    property alias input: input

    width: 680
    height: 420
    color: AppColors.background
    LayoutMirroring.enabled: I18n.rightToLeft
    LayoutMirroring.childrenInherit: true

    AiPromptInput {
        id: input
        x: 20
        y: host.menusOpenUpward ? host.height - height - 20 : 20
        width: 640
        text: host.text
        attachments: host.attachments
        taggedProject: host.taggedProject
        models: host.models
        selectedModel: host.selectedModel
        isGenerating: host.isGenerating
        offline: host.offline
        projects: host.projects
        projectName: host.projectName
        allowProjectMentions: host.allowProjectMentions
        menusOpenUpward: host.menusOpenUpward
        stopAction: () => host.stops += 1
        onEdited: text => host.text = text
        onSubmitted: {
            host.submits += 1;
            host.text = "";
        }
        onHeightReported: height => host.heights = host.heights.concat([height])
        onProjectTagged: project => host.taggedProject = project
        onProjectTagCleared: host.taggedProject = ({})
        onAttachmentAdded: attachment => host.attachments = host.attachments.concat([attachment])
        onAttachmentRemoved: attachment => host.attachments = host.attachments.filter(a => a.id !== attachment.id)
        onModelSelected: model => host.selectedModel = model
        onModelPinToggled: model => host.pins = host.pins.concat([model.id])
    }
}
