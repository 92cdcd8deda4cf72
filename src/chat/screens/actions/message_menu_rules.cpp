/*
 * Decides what a message's context menu holds. actionsFor turns the context into a set of allowed
 * actions, with canReply as its first test, and sections turns that set and the message's content
 * into grouped entries. recent cuts a list of conversations down to the newest few. The functions
 * keep no state between calls, so a menu depends on the arguments alone.
 */
#include "message_menu_rules.h"

#include "ui_kit/looks/app_dropdown_item_look.h"

#include <algorithm>

namespace vesk::MessageMenuRules {

namespace {

constexpr int kNormal = AppDropdownItemLook::Normal;
constexpr int kSecondary = AppDropdownItemLook::Secondary;
constexpr int kError = AppDropdownItemLook::Error;
constexpr qsizetype kRecentConversations = 6;

} // namespace

bool canReply(const MessageMenuContext &context)
{
    if (!context.canPost)
        return false;
    if (context.mode != MessageListMode::chat || !context.room)
        return true;
    // The membership speaks for this user, so it wins over the room-wide policy: a member whose
    // canPost is set may write even in an admins-only room.
    if (context.room->membership)
        return context.room->membership->canPost;
    return context.room->postPolicy != ChatPostPolicyModel::admins;
}

MessageMenuActions actionsFor(const ChatMessageModel &message, const MessageMenuContext &context)
{
    const bool chat = context.mode == MessageListMode::chat;
    MessageMenuActions actions;
    // Under a letter or a task two things are needed, the right to post and a host that answers
    // replies; a chat needs canReply alone.
    actions.reply = canReply(context) && (chat || context.hostReplies);
    actions.forward = chat;
    actions.copyFile = context.hasDownloadedFiles;
    actions.saveAs = context.hasDownloadedFiles;
    actions.showInFolder = context.hasDownloadedFiles;
    if (chat) {
        const QString sender = message.sender ? message.sender->id : QString();
        // Without the empty check, a message that names no sender would count as the user's own
        // while currentUserId is empty too.
        actions.remove = !sender.isEmpty() && sender == context.currentUserId;
    } else {
        // A can_delete that is absent or not a boolean reads as false, so the entry stays away
        // unless the message grants it.
        actions.remove = context.hostDeletes &&
                         message.metadata.value(QStringLiteral("can_delete")).toBool(false) == true;
    }
    return actions;
}

QList<QList<MessageMenuEntry>> sections(const ChatMessageModel &message,
                                        const MessageMenuActions &actions,
                                        qsizetype recentConversations)
{
    const bool hasBody = !message.body.trimmed().isEmpty();
    const bool explainable = hasBody || !message.attachments.isEmpty();
    const QString wand = QStringLiteral("assets/icons/common/magic_wand_outline.svg");
    const QString copy = QStringLiteral("assets/icons/common/copy_1_outline.svg");

    // The five slots fix the order: reply and forward, copying, AI, saving, deleting. Empty slots
    // go at the end, so a plain text message with no allowed actions and no conversations leaves
    // two sections, copy text and explain.
    QList<QList<MessageMenuEntry>> all(5);
    if (actions.reply)
        all[0].append({QStringLiteral("reply"), QStringLiteral("chat.reply"),
                       QStringLiteral("assets/icons/common/reply_share_left_outline.svg"),
                       kNormal});
    if (actions.forward)
        all[0].append({QStringLiteral("forward"), QStringLiteral("chat.forward"),
                       QStringLiteral("assets/icons/common/corner_right_up_outline.svg"), kNormal});
    if (actions.copyFile)
        all[1].append(
            {QStringLiteral("copyFile"), QStringLiteral("chat.copy_file"), copy, kNormal});
    if (hasBody)
        all[1].append(
            {QStringLiteral("copyText"), QStringLiteral("chat.copy_text"), copy, kNormal});
    if (explainable) {
        all[2].append(
            {QStringLiteral("explain"), QStringLiteral("chat.explain_with_ai"), wand, kSecondary});
        if (recentConversations > 0)
            all[2].append({QStringLiteral("explainIn"), QStringLiteral("chat.explain_in_ai_chat"),
                           wand, kSecondary});
    }
    if (actions.saveAs)
        all[3].append({QStringLiteral("saveAs"), QStringLiteral("image_preview.save_as"),
                       QStringLiteral("assets/icons/common/floppy_disk_save_outline.svg"),
                       kNormal});
    if (actions.showInFolder)
        all[3].append({QStringLiteral("showInFolder"), QStringLiteral("chat.show_in_folder"),
                       QStringLiteral("assets/icons/common/folder_file_outline.svg"), kNormal});
    if (actions.remove)
        all[4].append({QStringLiteral("delete"), QStringLiteral("chat.delete_message"),
                       QStringLiteral("assets/icons/common/delete_outline.svg"), kError});
    all.removeIf([](const QList<MessageMenuEntry> &section) { return section.isEmpty(); });
    return all;
}

QList<AiConversationSearchHit> recent(QList<AiConversationSearchHit> all)
{
    // Stable, so conversations created at the same moment keep the order they came in.
    std::stable_sort(all.begin(), all.end(),
                     [](const AiConversationSearchHit &a, const AiConversationSearchHit &b) {
                         return b.createdAt.toDateTime() < a.createdAt.toDateTime();
                     });
    if (all.size() > kRecentConversations)
        all.resize(kRecentConversations);
    return all;
}

} // namespace vesk::MessageMenuRules
