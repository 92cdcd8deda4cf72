#include "ai_message_menus.h"

namespace vesk::AiMessageMenus {

namespace {

const QString kIcons = QStringLiteral("assets/icons/common/");

Item item(const char *key, const char *icon, const char *action,
          Item::Variant variant = Item::Variant::normal)
{
    return Item{QString::fromLatin1(key), kIcons + QString::fromLatin1(icon), variant,
                QString::fromLatin1(action)};
}

} // namespace

Sections userMessage()
{
    return {{item("ai.context_menu.edit_prompt", "pencil_outline.svg", "editPrompt"),
             item("ai.context_menu.copy_text", "copy_1_outline.svg", "copy"),
             item("ai.context_menu.regenerate", "refresh_right_outline.svg", "regenerate")},
            {item("ai.context_menu.delete_message", "delete_outline.svg", "delete",
                  Item::Variant::error)}};
}

Sections assistantMessage(bool liked, bool disliked, bool canRegenerate)
{
    QList<Item> actions{item("ai.context_menu.copy_text", "copy_1_outline.svg", "copy")};
    if (canRegenerate)
        actions.append(
            item("ai.context_menu.regenerate", "refresh_right_outline.svg", "regenerate"));
    return {{item("ai.context_menu.like", "thumb_like_outline.svg", "like",
                  liked ? Item::Variant::success : Item::Variant::normal),
             item("ai.context_menu.dislike", "thumb_dislike_outline.svg", "dislike",
                  disliked ? Item::Variant::error : Item::Variant::normal)},
            actions};
}

Sections historyItem()
{
    return {{item("ai.context_menu.share", "share_outline.svg", "share")},
            {item("ai.delete_conversation", "delete_outline.svg", "delete", Item::Variant::error)}};
}

} // namespace vesk::AiMessageMenus
