#!/usr/bin/env python3
"""The translation files against each other and against the code that reads them.

Every language holds the same keys, and every key the sources name exists. A key is named
by a string literal of the form "namespace.word[.word…]" whose namespace is one of the files'
top-level names, or by the literal argument of qsTrId/qtTrId/translate/tr. A call whose argument is
not a literal must be listed in DYNAMIC_USES with where its keys come from; key tables that
the scan cannot see as whole literals are expanded by KEY_BUILDERS.

Files are found by name anywhere under the source folders, so that moving a file between
folders does not break the test.

Usage: translation_keys_test.py <source root>
"""

import json
import re
import sys
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
LANGUAGES = ("fa", "ar", "en")
SOURCE_FOLDERS = ("src", "runner", "plugins")

# Calls whose argument is not a literal: (file name, argument as written) -> where its keys come
# from. The sources named there hold their keys as literals, which the scan already reads.
DYNAMIC_USES = {
    ("AppReleasePanelView.qml",
     'root.panel.failure !== "" ? root.panel.failure : "app_update.check_failed"'):
        "the app_update.error.* literals of AppAutoUpdateService and AppReleasePanel::failure",
    ("AttachmentFileRow.qml", "root.viewState.failureKey"):
        "chat.download_failed and chat.download_too_large, the literals of "
        "AttachmentViewState::failureKey and DownloadsViewModel::kTooLargeKey",
    ("quick_prompt_wiring.cpp", "key"):
        "the attachment service's error notices (ai.attachments.*) in the quick prompt's window",
    ("QuickPromptWindow.qml", "root.prompt.noticeKey"):
        "quick_prompt.submit_failed, the literal of QuickPromptStandalone::handleSubmit",
    ("AiMenuPanel.qml", "modelData.labelKey"):
        "the ai.context_menu.* keys and ai.delete_conversation, the literals of AiMessageMenus",
    ("ChatPage.qml", "dialog.confirmLabel"):
        "chat.delete_message_button, a literal of ChatMessageListState::runAction",
    ("ChatPage.qml", "dialog.message"):
        "chat.delete_message_confirm, a literal of ChatMessageListState::runAction",
    ("ChatPage.qml", "dialog.successMessage"):
        "chat.message_deleted, a literal of ChatMessageListState::runAction",
    ("ChatPage.qml", "dialog.title"):
        "chat.delete_message, a literal of ChatMessageListState::runAction",
    ("MessageContextMenu.qml", "modelData.labelKey"):
        "the menu's entries, the literals of MessageMenuRules::sections",
    ("chat_message_list_state.cpp", "QString::fromLatin1(key)"):
        "the file's toast helper; its toast(\"…\") calls are literals",
    ("forward_message_dialog_state.cpp", "QString::fromLatin1(key)"):
        "the file's fail and preview helpers; their fail(\"…\") and tr(\"…\") calls are literals",
    ("ChatRoomContextMenu.qml", "modelData.labelKey"):
        "chat.room_info, chat.leave_channel, chat.leave_group and chat.delete_chat, the literals "
        "of chatRoomMenuEntries",
    ("ChatRoomHeaderChip.qml", "root.chip.tooltipKey"):
        "user_profile.preview_avatar_tooltip and chat.room_info, the literals of "
        "ChatRoomHeaderChip::of",
    ("ChatRoomInfoPanel.qml",
     'channel ? "chat.leave_channel_confirm" : "chat.leave_group_confirm"'):
        "the two literals written there",
    ("ChatRoomInfoPanel.qml", "key"):
        "the header action's label, the literals of ChatRoomInfoPanelState::headerActionLabelKey",
    ("ChatRoomInfoPanel.qml", "root.panelState.headerActionLabelKey"):
        "the literals of ChatRoomInfoPanelState::headerActionLabelKey",
    ("ChatSidebar.qml", "chip.modelData.labelKey"):
        "the literal chat.filters.<category> keys of the categories written in ChatSidebar.qml",
    ("ChatSidebar.qml", "dialog.confirmKey"):
        "chat.delete_button and chat.leave_button, the literals of chatRoomRemovalTexts",
    ("ChatSidebar.qml", "dialog.messageKey"):
        "the confirmation messages, the literals of chatRoomRemovalTexts",
    ("NewChatDialog.qml", "modelData.labelKey"):
        "chat.create_group and chat.create_channel, written in NewChatDialog.qml",
    ("chat_room_info_panel_state.cpp", "QString::fromLatin1(key)"):
        "the file's toast helper; its toast(\"…\") calls are literals",
    ("chat_room_info_panel_state.cpp", "subtitleKey()"):
        "the literals of ChatRoomInfoPanelState::subtitleKey",
    ("chat_room_info_panel_state.cpp", "subtitleKey(), {QString::number(members_.size())}"):
        "chat.members_count, a literal of ChatRoomInfoPanelState::subtitleKey",
    ("chat_screens.cpp", "QString::fromLatin1(key)"):
        "the preview texts' helper; its tr(\"…\") calls are literals",
    ("chat_sidebar_model.cpp", "removal.titleKey"):
        "the titles of chatRoomRemovalTexts, which are literals",
    ("chat_sidebar_state.cpp", "texts.successKey"):
        "chat.chat_deleted and chat.chat_left, the literals of chatRoomRemovalTexts",
    ("new_chat_dialog_state.cpp", "QString::fromLatin1(key)"):
        "the file's translate helper; its translate(\"…\") calls are literals",
    ("TaskBoardCard.qml", "root.card.dueKey"):
        "tasks.today, tasks.tomorrow and tasks.yesterday, the literals of "
        "TaskBoardRules::dueDateLabel",
    ("TaskColumnDialog.qml", "form.errorKey"):
        "tasks.list_name_required, the literal of TaskColumnDialogState::save",
    ("task_board_view_model.cpp", "QString::fromLatin1(key)"):
        "the file's translated helper; its translated(\"…\") calls are literals",
    ("create_task_dialog_state.cpp", "QString::fromLatin1(key)"):
        "the file's translated helper; its translated(\"…\") calls are literals",
    ("create_task_dialog_state.cpp", "QString::fromLatin1(key), args"):
        "the file's say helper; its say(\"…\") calls are literals",
    ("task_activity_timeline.cpp", "k"):
        "the timeline's text helper; its text(\"…\") calls in TaskActivityTimeline::phrase are "
        "literals",
    ("task_detail_left_panel_state.cpp", "QString::fromLatin1(key)"):
        "the file's translated helper; its translated(\"…\") calls are literals",
    ("task_detail_left_panel_state.cpp", "key"):
        "the activity timeline's keys, the literals of TaskActivityTimeline::phrase",
    ("task_detail_notifier.cpp", "QString::fromLatin1(key)"):
        "the file's translated helper; its translated(\"…\") calls are literals",
    ("task_detail_side_panel_state.cpp", "QString::fromLatin1(key)"):
        "the file's translated helper; its translated(\"…\") calls are literals",
    ("task_detail_side_panel_state.cpp", "key"):
        "the due date's words, the literals of TaskDetailTexts::formatTaskDueDate",
    ("task_detail_side_panel_state.cpp",
     'QStringLiteral("tasks.changes_not_saved"), {failed.join(QStringLiteral("، "))}'):
        "tasks.changes_not_saved, written there",
    ("ai_answer_stream.cpp", "kInterrupted"):
        "ai.history.stream_interrupted, the literal constant of the file",
    ("task_feed_view_model.cpp", "QString::fromLatin1(key)"):
        "the file's translated helper; its translated(\"…\") calls are literals",
    ("task_creation_view_model.cpp", "QString::fromLatin1(key)"):
        "the file's translated helper; its translated(\"…\") calls are literals",
    ("AppFileDialog.qml", "root.shownTitleKey"):
        "file_dialog.open_file_title, file_dialog.open_files_title and file_dialog.save_title, "
        "written there, or the titleKey literal of the file that declares the dialog",
    ("AppFileDialog.qml", "root.filterKey"):
        "file_dialog.filter_files, written there, or the filterKey literal of the file that "
        "declares the dialog",
    ("TaskListGroupHeader.qml", "root.titleKey"):
        "tasks.overdue_tasks, tasks.today_tasks, tasks.unscheduled_tasks, tasks.upcoming_tasks "
        "and tasks.completed_tasks, the literal group table of TaskListRules::buildGroups",
    ("TaskListRow.qml", "root.row.dueKey"):
        "tasks.today, tasks.tomorrow and tasks.yesterday, the literals of "
        "TaskBoardRules::dueDateLabel",
    ("AiModelRow.qml", "root.row.tagKey"):
        "ai.smartest, the literal of AiModelSwitcherState::tagKey",
    ("AiPromptInput.qml", "inputState.hintKey"):
        "ai.offline_input_hint, ai.new_chat_prefix and ai.prompt_hint, the literals of "
        "AiPromptInputState::hintKey",
    ("AiSendStopButton.qml", "rules.tooltipKey"):
        "ai.stop_generation, ai.offline_guard and ai.send_prompt, the literals of "
        "AiSendStopButtonState::tooltipKey",
    ("chat_room_texts.cpp", "key, args"):
        "the literal keys of the presence and typing texts written in chat_room_texts.cpp",
    ("ModuleHeader.qml", "AppFrameLayout.moduleTitleKey(root.location)"):
        "sidebar.<module> for the modules AppFrameLayout knows (KEY_BUILDERS)",
    ("CreateNewControl.qml", "actions.primaryLabelKey(currentModuleId)"):
        "the module catalogue's literal create keys (sidebar_module_item.cpp) and the literal "
        "table of CreateNewActions::createLabelKey",
    ("CreateNewMenu.qml", "row.modelData.labelKey"):
        "the literal rows of CreateNewActions::menuEntries",
    ("MobileNavBar.qml", "item.modelData.key"):
        "the literal primary items written in MobileNavBar.qml",
    ("MobileNavToolsPanel.qml", "toolRow.modelData.labelKey"):
        "the literal rows of MobileNavState::toolRowList",
    ("ModulePlaceholderPage.qml", "root.placeholder.titleKey"):
        "the literals of ModulePlaceholders::forPage, and sidebar.<module> of "
        "AppFrameLayout::moduleTitleKey (KEY_BUILDERS)",
    ("ModulePlaceholderPage.qml", "root.placeholder.descriptionKey"):
        "the literals of ModulePlaceholders::forPage",
    ("ProjectIconPicker.qml", "tile.modelData.label"):
        "project_settings.icons.<key> for the thirty keys of ProjectAppearance::iconOptions",
    ("TaskColumnDialog.qml", '"project_settings.icons." + option.modelData'):
        "project_settings.icons.<key> for the thirty keys of ProjectAppearance::iconOptions, "
        "which the list dialog's icon choices share",
    ("SidebarNavItem.qml", "entry.labelKey"):
        "the module catalogue's literal label keys and those of ShellSidebarModel::mainList",
    ("SidebarNavItem.qml", "entry.badgeTextKey"):
        "sidebar.coming_soon, the catalogue's literal badge key",
    ("sign_in_actions.cpp", "text.toUtf8().constData()"):
        "an error text that is a key only when SignInFormat.isTranslationKey says so; those keys "
        "are the literals of the error mapping and the sign-in view model",
    ("SignInScreen.qml", "SignInFormat.stepTitleKey(root.step)"):
        "the literal table of step titles in sign_in_format.cpp",
    ("SignInScreen.qml", "SignInFormat.stepSubtitleKey(root.step)"):
        "the literal table of step subtitles in sign_in_format.cpp",
    ("app_delete_confirmation.cpp", "translationKey"):
        "the file's text helper; its callers pass the keys as literals",
    ("app_toasts.cpp", "messageKey_"):
        "the key a caller gave showTranslated, written as a literal at the call",
    ("app_toasts.cpp", "key"):
        "showTranslated's argument, written as a literal at the call",
    ("error_mapping.cpp", "QString::fromLatin1(key)"):
        "the file's tr helper; its tr(\"…\") calls are literals",
    ("app_project_member.cpp", "QString::fromLatin1(key)"):
        "the file's tr helper; its tr(\"…\") calls are literals",
    ("dio_shell_repository.cpp", "QString::fromLatin1(key)"):
        "the repository's translated helper; its translated(\"…\") calls are literals",
    ("shell_view_model.cpp", "QString::fromLatin1(key)"):
        "the view model's failureText helper; its callers pass the \"errors.*\" keys as literals",
    ("session_display.cpp", "QString::fromLatin1(key), arguments"):
        "the file's text helper; its callers pass the keys as literals",
    ("profile_dialog_controller.cpp", "QString::fromLatin1(key)"):
        "the controller's toast helper; its callers pass the keys as literals",
    ("sessions_view_model.cpp", "key, {lastSeen}"):
        "a QStringLiteral key a line above",
    ("ProfilePage.qml", "root.switcher.roleLabelKey"):
        "the literal role keys of WorkspaceCaptions::roleLabel (workspace_captions.cpp)",
    ("UserProfileForm.qml", "root.form.firstNameError"):
        "the literal error keys of profile_form_rules.cpp",
    ("UserProfileForm.qml", "root.form.lastNameError"):
        "the literal error keys of profile_form_rules.cpp",
    ("UserProfileForm.qml", "root.form.usernameError"):
        "the literal error keys of profile_form_rules.cpp",
    ("UserProfileForm.qml", "root.form.emailError"):
        "the literal error keys of profile_form_rules.cpp",
    ("auth_records.cpp", "key"):
        "a QStringLiteral key a line above",
    ("WorkspaceRoleDropdown.qml", "WorkspaceRoleChoices.labelKey(root.value)"):
        "workspaceMemberRoleLabelKey's literal role captions in workspace_member.cpp",
    ("WorkspaceRoleDropdown.qml", "WorkspaceRoleChoices.labelKey(modelData)"):
        "workspaceMemberRoleLabelKey's literal role captions in workspace_member.cpp",
    ("RefreshPill.qml", "pillState.labelKey"):
        "the literals of RefreshPillState::labelKey (refresh_pill_state.cpp)",
    ("RefreshPill.qml", "pillState.tooltipKey"):
        "the literals of RefreshPillState::tooltipKey (refresh_pill_state.cpp)",
    ("AppMenuEntryRow.qml", "root.entry.labelKey"):
        "the literal label keys of app_menu_entry.cpp",
    ("AppMenuEntryRow.qml", "AppMenu.calendarLabelKey(AppMenu.calendarSystem)"):
        "the literal calendar labels of AppMenuActions::calendarLabelKey",
    ("CalendarMenuRow.qml", "AppMenu.calendarLabelKey(modelData)"):
        "the literal calendar labels of AppMenuActions::calendarLabelKey",
    ("WorkspaceSwitcher.qml", "root.switcher.planLabelKey"):
        "the literal plan keys of WorkspaceCaptions::planLabelKey",
    ("app_release_view_model.cpp", "QString::fromLatin1(key)"):
        "the view model's translate helper; its callers pass the \"app_update.*\" keys as literals",
    ("AppReleasePanelView.qml", "group.modelData.labelKey"):
        "the changelog type labels, literals in app_release_panel.cpp",
    ("AppReleasePanelView.qml", "root.panel.mainLabelKey"):
        "the main button's labels, literals in app_release_panel.cpp",
    ("chat_inbox_view_model.cpp", "QString::fromLatin1(fallbackKey)"):
        "the view model's failureText helper; its callers pass the \"chat.errors.*\" keys as "
        "literals",
    ("chat_room_view_model.cpp", "QString::fromLatin1(key)"):
        "the literal keys the room's classes pass to ChatRoomViewModel::translate",
    ("WorkspaceMenu.qml", "workspaceEntry.modelData.planLabelKey"):
        "the literal plan keys of WorkspaceCaptions::planLabelKey",
    ("InvitationFactRows.qml", "root.invitation.planLabelKey"):
        "the literal plan keys of WorkspaceCaptions::planLabelKey",
    ("WorkspaceMenu.qml", "root.switcher.roleLabelKey"):
        "the literal role keys of WorkspaceCaptions::roleLabel",
    ("WorkspaceManagementDialog.qml", "root.controller.roleLabelKey"):
        "the literal role keys of WorkspaceCaptions::roleLabel",
    ("WorkspaceCard.qml", "root.workspace.roleLabelKey"):
        "the literal role keys of WorkspaceCaptions::roleLabel",
    ("WorkspaceMemberRowView.qml", "root.row.roleLabelKey"):
        "workspaceMemberRoleLabelKey's literal role captions in workspace_member.cpp",
    ("InviteeChip.qml", "root.invitee.roleLabelKey"):
        "workspaceMemberRoleLabelKey's literal role captions in workspace_member.cpp",
    ("WorkspaceManagementTabBar.qml", "tab.modelData.key"):
        "the literal tab captions of the file's own table",
    ("workspace_screen_services.cpp", "QString::fromLatin1(key), arguments"):
        "the screens' text helper; its callers pass the keys as literals",
    ("project_page_services.cpp", "QString::fromLatin1(key)"):
        "the projects page's text helper; its callers pass the keys as literals",
    ("tray_menu.cpp", "QString::fromLatin1(labelKey)"):
        "the literal tray.* label keys of the menu's entries in buildTrayMenu",
    ("desktop_tray_service.cpp", "key"):
        "buildTrayMenu's translate argument, called with its literal tray.* keys",
    ("ShortcutsDialogContent.qml", "shortcuts.categoryLabelKey(chip.modelData)"):
        "the literal heading keys of appShortcutCategoryLabelKey (app_shortcuts.cpp)",
    ("ShortcutsDialogContent.qml", "row.modelData.labelKey"):
        "the literal shortcuts.* label keys of the catalogue (app_shortcuts.cpp)",
    ("mailbox_screen_model.cpp", "translationKey"):
        "the literal keys of LetterPrinter::labelTranslationKeys (letter_printer.cpp)",
    ("mailbox_screen_model.cpp", "*error"):
        "a mail failure text that is looked up only when it begins with \"mail.\": the literal "
        "keys of the mail data layer and of LetterSendRequest::validate",
    ("letter_view_model.cpp", "error"):
        "a mail failure text that is looked up only when it begins with \"mail.\": the literal "
        "keys of the mail data layer and of LetterSendRequest::validate",
    ("LetterActionsMenu.qml", "entry.modelData.labelKey"):
        "the literal label keys of letterMenuEntries (letter_actions.cpp)",
    ("LetterView.qml", "modelData.labelKey"):
        "the literal label keys of letterToolbarEntries (letter_actions.cpp)",
    ("MailboxScreen.qml", "root.mailbox.emptyTitleKey"):
        "mail.no_results and the literal empty-folder keys of the folder table in "
        "mailbox_screen_model.cpp",
    ("LetterComposerDialog.qml", '"mail." + root.mode + "_title"'):
        "mail.create_title, mail.reply_title and mail.forward_title: the composer's three modes",
    ("LetterComposerDialog.qml", '"mail." + root.mode + "_subtitle"'):
        "mail.create_subtitle, mail.reply_subtitle and mail.forward_subtitle: the composer's "
        "three modes",
    ("LetterComposerDialog.qml", "formatButton.modelData.tip"):
        "the literal tips of the dialog's own formats table (mail.bold to mail.quote)",
    ("LetterComposerDialog.qml", "root.composer.errorKey"):
        "a mail failure text that is looked up only when it begins with \"mail.\": the literal "
        "keys of the mail data layer, LetterSendRequest::validate and LetterComposerNotifier",
    ("LetterComposerDialog.qml", "root.composer.progressCaption"):
        "the literal captions of LetterComposerModel::progressCaption",
    ("mail_screens_wiring.cpp", "key"):
        "the mail screens' translate hook: the literal keys of the mail screens' sources",
    ("mail_screens_wiring.cpp", "text"):
        "the mail screens' toast hook, which looks up only texts beginning \"mail.\" or "
        "\"sidebar.\": the literal keys of the mail screens' sources",
    ("letter_printer.cpp", "0, headerHeight - index * bodyHeight"):
        "not a key: QPainter::translate moves each page's slice of the letter under its header",
}

# Keys put together from a prefix and a table of names: (file name, function, prefix). Every
# other string literal in the function's body is one name of the table.
KEY_BUILDERS = (("app_frame_layout.cpp", "AppFrameLayout::moduleTitleKey", "sidebar."),)

# The translation machinery itself declares these functions; its arguments are not keys.
MACHINERY = {"translation_service.h", "translation_service.cpp", "json_translator.h",
             "json_translator.cpp"}

KEY_SHAPE = re.compile(r"[a-z][a-z0-9_]*(?:\.[a-z0-9_]+)+")
STRING = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
CALL = re.compile(r"\b(qsTrId|qtTrId|translate|tr)\(")
LITERAL_ARGUMENT = re.compile(
    r'^(?:QStringLiteral\(|QLatin1String\(|QString::fromLatin1\(|QString::fromUtf8\()?"([^"]*)"\)?$')


def flatten(tree, prefix=""):
    for name, value in tree.items():
        if isinstance(value, dict):
            yield from flatten(value, f"{prefix}{name}.")
        else:
            yield f"{prefix}{name}", value


def load_languages(root):
    return {language: dict(flatten(json.loads(
        (root / "assets" / "l10n" / f"{language}.json").read_text(encoding="utf-8"))))
        for language in LANGUAGES}


def strip_comments(text):
    # Include lines name files ("core/user_profile.h"), which look like keys.
    text = re.sub(r"^[ \t]*#[ \t]*include[^\n]*", "", text, flags=re.M)
    # Line comments only where they cannot be inside a string ("https://…").
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    return re.sub(r'^((?:[^"\n/]|"(?:[^"\\\n]|\\.)*"|/(?!/))*)//[^\n]*', r"\1", text,
                  flags=re.M)


def source_files(root):
    for folder in SOURCE_FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in (".cpp", ".h", ".qml") and path.is_file():
                yield path, strip_comments(path.read_text(encoding="utf-8"))


def call_argument(text, start):
    """The text between the parenthesis at start and its partner."""
    depth = 0
    for i in range(start, len(text)):
        if text[i] == "(":
            depth += 1
        elif text[i] == ")":
            depth -= 1
            if depth == 0:
                return " ".join(text[start + 1:i].split())
    return ""


def scan(root, namespaces):
    """Keys named in the sources (key -> first place) and the calls with a non-literal key."""
    used, dynamic = {}, set()
    for path, text in source_files(root):
        where = path.relative_to(root)
        for match in STRING.finditer(text):
            literal = match.group(1)
            if KEY_SHAPE.fullmatch(literal) and literal.split(".")[0] in namespaces:
                used.setdefault(literal, f"{where}:{text.count(chr(10), 0, match.start()) + 1}")
        if path.name in MACHINERY:
            continue
        for match in CALL.finditer(text):
            argument = call_argument(text, match.end() - 1)
            if argument.startswith("const "):
                continue  # a declaration, not a call
            literal = LITERAL_ARGUMENT.match(argument)
            if literal:
                line = text.count("\n", 0, match.start()) + 1
                used.setdefault(literal.group(1), f"{where}:{line}")
            else:
                dynamic.add((path.name, argument))
    return used, dynamic


def built_keys(root):
    keys = {}
    for file_name, function, prefix in KEY_BUILDERS:
        paths = [p for folder in SOURCE_FOLDERS for p in (root / folder).rglob(file_name)]
        if len(paths) != 1:
            raise AssertionError(f"{file_name}: expected one such file, found {len(paths)}")
        text = strip_comments(paths[0].read_text(encoding="utf-8"))
        head = re.search(re.escape(function) + r"\([^)]*\)\s*(?:const\s*)?\{", text)
        if not head:
            raise AssertionError(f"{file_name}: {function} not found")
        body, depth = "", 0
        for i in range(head.end() - 1, len(text)):
            depth += {"{": 1, "}": -1}.get(text[i], 0)
            if depth == 0:
                body = text[head.end():i]
                break
        names = [name for name in STRING.findall(body) if name != prefix]
        if prefix not in STRING.findall(body) or not names:
            raise AssertionError(f"{file_name}: {function} no longer builds {prefix}<name>")
        for name in names:
            keys[prefix + name] = f"{paths[0].relative_to(root)} ({function})"
    return keys


class TranslationKeys(unittest.TestCase):
    root = ROOT
    maxDiff = None

    @classmethod
    def setUpClass(cls):
        cls.languages = load_languages(cls.root)
        namespaces = {key.split(".")[0] for texts in cls.languages.values() for key in texts}
        cls.used, cls.dynamic = scan(cls.root, namespaces)
        cls.used.update(built_keys(cls.root))

    def test_languages_hold_the_same_keys_with_texts(self):
        every = set().union(*(texts.keys() for texts in self.languages.values()))
        for language, texts in self.languages.items():
            with self.subTest(language=language):
                self.assertEqual(sorted(every - texts.keys()), [], "missing")
                blank = [k for k, v in texts.items() if not isinstance(v, str) or not v.strip()]
                self.assertEqual(blank, [], "not a text")

    def test_every_key_the_code_names_exists(self):
        for language, texts in self.languages.items():
            with self.subTest(language=language):
                missing = sorted(f"{key} ({where})" for key, where in self.used.items()
                                 if key not in texts)
                self.assertEqual(missing, [])

    def test_every_computed_key_is_accounted_for(self):
        unlisted = sorted(f"{name}: {argument}" for name, argument in self.dynamic
                          if (name, argument) not in DYNAMIC_USES)
        self.assertEqual(unlisted, [], "a call with a computed key: add it to DYNAMIC_USES "
                         "with where its keys come from, or pass a literal")
        stale = sorted(f"{name}: {argument}" for name, argument in DYNAMIC_USES
                       if (name, argument) not in self.dynamic)
        self.assertEqual(stale, [], "DYNAMIC_USES names calls that are gone")


if __name__ == "__main__":
    if len(sys.argv) > 1:
        TranslationKeys.root = Path(sys.argv.pop(1)).resolve()
    unittest.main(verbosity=2)
