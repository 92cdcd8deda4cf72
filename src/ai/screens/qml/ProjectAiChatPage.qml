pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Dialogs
import Vesk.Core
import Vesk.UiKit
import Vesk.Ai

// Where a new AI conversation begins, for the workspace-wide space or one project: the hero
// title, the prompt input, the project quick picks (workspace-wide only) and the conversations
// of the scope. A submitted prompt is handed to the open conversation, which sends it, and the
// page moves to the conversation page at once.
Item {
    id: root

    property ProjectAiChatViewModel history: null
    property AiChatViewModel chat: null
    // The route's project ("" on "/ai": the shell's selected project stands in).
    property string projectId: ""
    property string selectedProjectId: ""
    // Maps with "id", "title", "icon" and "color": the shell's projects.
    property var projects: []
    property bool offline: false
    property string webAddress: ""
    property int calendar: CalendarDates.Shamsi
    property var navigate: null
    // (project id) and (): the shell's project selection.
    property var selectProject: null
    property var clearSelectedProject: null
    // Opens the projects module as its sidebar entry does (the sidebar marks it).
    property var openProjectsModule: null
    // The window's AI context: the app-wide refresh, whether it or the shell loads, and the
    // current workspace. Optional.
    property AiScreens screens: null

    // The route's project, else (also when the shell's list does not hold it) the shell's
    // selected one.
    readonly property var project: (AiPageRules.projectScope(projectId) ? root.projects.find(p => p.id === root.projectId) : null) || root.projects.find(p => p.id === root.selectedProjectId) || null
    readonly property bool hasProject: project !== null
    readonly property bool isCompact: width < 600
    // The history is still on its way: its own load, the shell's, a full refresh, or a list of
    // another workspace than the current one.
    readonly property bool isListLoading: (history !== null && history.isLoading) || (screens !== null && (screens.shellLoading || screens.refreshing || (screens.workspaceId !== "" && history !== null && history.workspaceId !== screens.workspaceId)))
    readonly property alias promptInput: promptInput
    readonly property alias historyList: historyList
    readonly property alias actions: actions
    readonly property alias attachments: attachments

    objectName: "projectAiChatPage"

    function submitPrompt() {
        const p = root.project;
        if (!actions.submitPrompt(p ? p.id : "", p ? (p.title || p.name || "") : "", p && p.color ? String(p.color) : "", p ? (p.icon || "") : ""))
            return;
        if (p) {
            if (root.selectProject)
                root.selectProject(p.id);
        } else if (root.clearSelectedProject) {
            root.clearSelectedProject();
        }
        if (root.navigate)
            root.navigate(AiPageRules.conversationPath(p ? p.id : "", "new"));
    }

    function openConversation(hit) {
        const target = root.hasProject ? root.project.id : (AiPageRules.projectScope(hit.projectId || "") ? hit.projectId : "");
        if (target !== "" && root.selectProject)
            root.selectProject(target);
        if (root.navigate)
            root.navigate(AiPageRules.conversationPath(target, hit.id));
    }

    function openProjectPage(project) {
        if (root.selectProject)
            root.selectProject(project.id);
        if (root.history)
            root.history.reload(project.id);
        if (root.navigate)
            root.navigate(AiPageRules.startPath(project.id));
    }

    // The history list is made on first use, often after the start-up check passed and the
    // workspace was chosen; the page asks it to load then (a running load is shared).
    function ensureLoaded() {
        if (root.history)
            root.history.load(false);
    }
    onHistoryChanged: ensureLoaded()
    Component.onCompleted: ensureLoaded()

    // Pull to refresh: the whole app's data; a refresh that did not happen says so.
    function refreshAll() {
        if (root.screens)
            root.screens.refreshAll();
    }
    Connections {
        target: root.screens
        function onRefreshFailed() {
            if (root.visible)
                AppToasts.showTranslated("common.network_error", ColorRole.Error);
        }
    }

    // Deletions asked for in the conversation list here and on the conversation page (whose
    // strip is gone by the time the server answers): a success only once the server agreed,
    // else why it refused.
    function tellDeleteRefused(message) {
        AppToasts.showError(message !== "" ? message : qsTrId("ai.conversation_delete_failed"));
    }
    Connections {
        target: root.history
        function onConversationDeleted() {
            AppToasts.showTranslated("ai.conversation_deleted", ColorRole.Success);
        }
        function onConversationDeleteFailed(conversationId, message) {
            root.tellDeleteRefused(message);
        }
    }
    Connections {
        target: root.chat
        function onConversationDeleted() {
            AppToasts.showTranslated("ai.conversation_deleted", ColorRole.Success);
        }
        function onConversationDeleteFailed(conversationId, message) {
            root.tellDeleteRefused(message);
        }
    }

    AiStartPageActions {
        id: actions
        chat: root.chat
        history: root.history
    }

    // Picked and dropped files join the start page's staged attachments.
    AiPageAttachments {
        id: attachments
        history: root.history
        shown: root.visible
        onFileDialogRequested: extensions => {
            fileDialog.extensions = extensions;
            fileDialog.pick();
        }
        onErrorNoticeRequested: key => AppToasts.showTranslated(key, ColorRole.Error)
    }
    AppFileDialog {
        id: fileDialog
        objectName: "attachmentFileDialog"
        fileMode: FileDialog.OpenFiles
        filterKey: "file_dialog.filter_images"
        onAccepted: attachments.answerFileDialog(selectedFiles)
        onRejected: attachments.answerFileDialog([])
    }

    AiFileDropZone {
        objectName: "aiStartDropZone"
        anchors.fill: parent
        onFilesDropped: urls => attachments.drop(urls)

        AppPatternBackground {
            anchors.fill: parent
            showPattern: false
            endTone: 12

            // Content passing under the top edge is blurred.
            EdgeBlur {
                anchors.fill: parent
                edges: [EdgeBlurLayout.edge(EdgeBlurSide.Top, root.isCompact ? 100 : 80, 6)]

                AppRefreshableScroll {
                    id: scroll
                    objectName: "startPageScroll"
                    anchors.fill: parent
                    contentWidth: width
                    contentHeight: Math.max(body.y + body.height + (root.isCompact ? 96 : 32), height + 1)
                    refreshing: root.screens !== null && root.screens.refreshing
                    refreshAction: () => root.refreshAll()
                    edgeOffset: root.isCompact ? 48 : 0

                    Column {
                        id: body
                        width: Math.min(720, scroll.width - 24)
                        x: (scroll.width - width) / 2
                        y: Math.max(48, Math.min(320, (scroll.height - (root.hasProject ? 160 : 280)) / 2))
                        spacing: 24

                        Column {
                            width: parent.width
                            spacing: 28
                            AppText {
                                objectName: "heroTitle"
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                text: qsTrId("ai.hero_title")
                                fontSize: 24
                                lineHeightPx: 28
                                weight: 800
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                            AiPromptInput {
                                id: promptInput
                                width: parent.width
                                projectName: root.project ? (root.project.title || root.project.name || "") : ""
                                selectedModel: root.history ? root.history.selectedModel : ({})
                                models: root.history ? root.history.models : []
                                text: root.history ? root.history.promptText : ""
                                attachments: root.history ? root.history.stagedAttachments : []
                                projects: root.projects
                                isGenerating: false
                                menusOpenUpward: false
                                allowProjectMentions: true
                                offline: root.offline
                                onEdited: text => root.history.promptText = text
                                onSubmitted: root.submitPrompt()
                                onModelSelected: model => root.history.selectModelById(model.id)
                                onModelPinToggled: model => root.history.toggleModelPinById(model.id)
                                onProjectTagged: project => root.openProjectPage(project)
                                onPickImages: attachments.pickImages()
                                onPickFiles: attachments.pickFiles()
                                onAttachmentAdded: attachment => root.history.addStagedAttachmentValue(attachment)
                                onAttachmentRemoved: attachment => root.history.removeStagedAttachmentById(attachment.id)
                            }
                        }

                        ProjectQuickPickRow {
                            width: parent.width
                            visible: !root.hasProject
                            projects: root.projects
                            maxCount: 7
                            projectAction: project => root.openProjectPage(project)
                            viewAllAction: () => {
                                if (root.openProjectsModule)
                                    root.openProjectsModule();
                                else if (root.navigate)
                                    root.navigate("/projects");
                            }
                        }

                        AiConversationHistoryList {
                            id: historyList
                            width: parent.width
                            history: root.history
                            isLoading: root.isListLoading
                            showProjectBadge: !root.hasProject
                            offline: root.offline
                            projects: root.projects
                            webAddress: root.webAddress
                            calendar: root.calendar
                            openAction: hit => root.openConversation(hit)
                        }
                    }
                }
            }
        }
    }
}
