#pragma once

#include <QList>
#include <QString>

namespace vesk {

// The items of the AI screens' pop-up menus, section by section; a divider stands between two
// sections. Each item names the action its owner runs.
namespace AiMessageMenus {

struct Item
{
    enum class Variant
    {
        normal,
        success,
        error
    };
    QString labelKey{};
    QString icon{};
    Variant variant = Variant::normal;
    // "editPrompt", "copy", "regenerate", "delete", "like", "dislike" or "share".
    QString action{};

    friend bool operator==(const Item &, const Item &) = default;
};
using Sections = QList<QList<Item>>;

// Edit, copy and regenerate, then delete: always all four.
Sections userMessage();
// Like and dislike (in their colours when set), then copy and, for the last answer only,
// regenerate.
Sections assistantMessage(bool liked, bool disliked, bool canRegenerate);
// Share, then delete.
Sections historyItem();

} // namespace AiMessageMenus

} // namespace vesk
