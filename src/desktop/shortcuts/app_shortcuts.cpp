/*
 * Holds the fixed table of keyboard combinations and the lookups around it: by identifier, by
 * category, and between a category and its name. The table is built once, on first use, and does
 * not change afterwards; the lookups scan it on each call and return copies of its rows. Each row
 * carries its combination twice: as modifier flags plus a key name, which sequence() joins into
 * Qt's form, and as a caption for people, which formatShortcutLabel() rewrites for the platform. A
 * second small table adds further sequences that point back to rows by identifier.
 */
#include "app_shortcuts.h"

#include <QRegularExpression>

namespace vesk {

namespace {

using C = AppShortcutCategory;

// The label key is "shortcuts." + id, written out so that the translation check sees it.
AppShortcut row(const char *id, const char *labelKey, C category, const char *key, bool ctrl,
                bool alt, bool shift, const char *caption, bool bound = true)
{
    // The braces fill the fields in the order AppShortcut declares them. ctrl, alt and shift are
    // neighbouring bools, so swapping two of them here or in a row still compiles and silently
    // changes the combination.
    return AppShortcut{QString::fromLatin1(id),
                       QString::fromLatin1(labelKey),
                       category,
                       QString::fromLatin1(key),
                       ctrl,
                       alt,
                       shift,
                       QString::fromLatin1(caption),
                       bound};
}

} // namespace

// The inverse of parseAppShortcutCategory(), which compares against these names, so a name changed
// here also changes what that function accepts.
QString appShortcutCategoryName(AppShortcutCategory category)
{
    switch (category) {
    case C::all:
        return QStringLiteral("all");
    case C::navigation:
        return QStringLiteral("navigation");
    case C::tools:
        return QStringLiteral("tools");
    case C::ai:
        return QStringLiteral("ai");
    case C::projects:
        return QStringLiteral("projects");
    }
    // Reached only by a value outside the enumerators. The switch has no default, which lets a
    // compiler warn when a new enumerator gets no case.
    return QStringLiteral("all");
}

QString appShortcutCategoryLabelKey(AppShortcutCategory category)
{
    switch (category) {
    case C::all:
        return QStringLiteral("shortcuts.categories.all");
    case C::navigation:
        return QStringLiteral("shortcuts.categories.navigation");
    case C::tools:
        return QStringLiteral("shortcuts.categories.tools");
    case C::ai:
        return QStringLiteral("shortcuts.categories.ai");
    case C::projects:
        return QStringLiteral("shortcuts.categories.projects");
    }
    return QStringLiteral("shortcuts.categories.all");
}

std::optional<AppShortcutCategory> parseAppShortcutCategory(const QString &name)
{
    // The list has to name every enumerator: a new one left out here would have a name that cannot
    // be parsed back. The comparison is case-sensitive, so "tools" gives C::tools and "Tools"
    // gives nothing.
    for (const C category : {C::all, C::navigation, C::tools, C::ai, C::projects})
        if (appShortcutCategoryName(category) == name)
            return category;
    return std::nullopt;
}

QString AppShortcut::sequence() const
{
    // The modifiers come first, each with its plus sign, and the key last: new_project gives
    // "Ctrl+Shift+P", navigate_back "Ctrl+Alt+Left", and escape, which has no modifier, just
    // "Esc".
    QString text;
    if (ctrl)
        text += QStringLiteral("Ctrl+");
    if (alt)
        text += QStringLiteral("Alt+");
    if (shift)
        text += QStringLiteral("Shift+");
    return text + key;
}

QString AppShortcut::toString() const
{
    return QStringLiteral("AppShortcut(") + id + QStringLiteral(": ") + caption + QLatin1Char(')');
}

const QList<AppShortcut> &appShortcutCatalog()
{
    // Identifiers and combinations are both unique across the rows, and a new row has to keep them
    // so, since findAppShortcut() stops at the first match. Key and caption are typed separately
    // and must be changed together; their wording may differ, as with "Return" and "Enter".
    static const QList<AppShortcut> catalog{
        row("search", "shortcuts.search", C::navigation, "K", true, false, false, "Ctrl K"),
        row("new_action", "shortcuts.new_action", C::navigation, "O", true, false, false, "Ctrl O"),
        row("new_window", "shortcuts.new_window", C::navigation, "N", true, false, false, "Ctrl N"),
        row("toggle_sidebar", "shortcuts.toggle_sidebar", C::navigation, "B", true, false, false,
            "Ctrl B"),
        row("navigate_back", "shortcuts.navigate_back", C::navigation, "Left", true, true, false,
            "Ctrl Alt Left"),
        row("navigate_forward", "shortcuts.navigate_forward", C::navigation, "Right", true, true,
            false, "Ctrl Alt Right"),
        row("move_window_top", "shortcuts.move_window_top", C::navigation, "Up", true, true, false,
            "Ctrl Alt Up"),
        row("move_window_bottom", "shortcuts.move_window_bottom", C::navigation, "Down", true, true,
            false, "Ctrl Alt Down"),
        row("refresh", "shortcuts.refresh", C::navigation, "R", true, false, false, "Ctrl R"),
        row("all_projects", "shortcuts.all_projects", C::projects, "P", true, false, false,
            "Ctrl P"),
        row("new_project", "shortcuts.new_project", C::projects, "P", true, false, true,
            "Ctrl Shift P"),
        row("module_ai", "shortcuts.module_ai", C::ai, "1", true, false, false, "Ctrl 1"),
        row("new_ai_chat", "shortcuts.new_ai_chat", C::ai, "N", true, false, true, "Ctrl Shift N"),
        row("view_all_ai_chats", "shortcuts.view_all_ai_chats", C::ai, "A", true, false, true,
            "Ctrl Shift A"),
        row("focus_ai_prompt", "shortcuts.focus_ai_prompt", C::ai, "L", true, false, false,
            "Ctrl L"),
        row("send_message", "shortcuts.send_message", C::ai, "Return", false, false, false, "Enter",
            false),
        row("new_line", "shortcuts.new_line", C::ai, "Return", false, false, true, "Shift Enter",
            false),
        row("quick_ai_prompt", "shortcuts.quick_ai_prompt", C::ai, "Space", true, false, true,
            "Ctrl Shift Space", false),
        row("module_chat", "shortcuts.module_chat", C::tools, "2", true, false, false, "Ctrl 2"),
        row("new_chat", "shortcuts.new_chat", C::tools, "C", true, false, true, "Ctrl Shift C"),
        row("module_tasks", "shortcuts.module_tasks", C::tools, "3", true, false, false, "Ctrl 3"),
        row("new_task", "shortcuts.new_task", C::tools, "T", true, false, true, "Ctrl Shift T"),
        row("module_mail", "shortcuts.module_mail", C::tools, "4", true, false, false, "Ctrl 4"),
        row("new_mail", "shortcuts.new_mail", C::tools, "M", true, false, true, "Ctrl Shift M"),
        row("module_cloud", "shortcuts.module_cloud", C::tools, "5", true, false, false, "Ctrl 5"),
        row("module_notes", "shortcuts.module_notes", C::tools, "6", true, false, false, "Ctrl 6"),
        row("upload_cloud", "shortcuts.upload_cloud", C::tools, "U", true, false, true,
            "Ctrl Shift U"),
        row("full_screen", "shortcuts.full_screen", C::navigation, "F", true, true, false,
            "Ctrl Alt F", false),
        row("minimize_window", "shortcuts.minimize_window", C::navigation, "M", true, true, false,
            "Ctrl Alt M", false),
        row("escape", "shortcuts.escape", C::navigation, "Esc", false, false, false, "Esc"),
        row("help", "shortcuts.help", C::navigation, "/", true, false, false, "Ctrl /"),
        row("quit", "shortcuts.quit", C::navigation, "Q", true, false, false, "Ctrl Q"),
    };
    return catalog;
}

std::optional<AppShortcut> findAppShortcut(const QString &id)
{
    for (const AppShortcut &shortcut : appShortcutCatalog())
        if (shortcut.id == id)
            return shortcut;
    return std::nullopt;
}

QList<AppShortcut> appShortcutsIn(AppShortcutCategory category)
{
    QList<AppShortcut> rows;
    // The rows of one category need not stand together: navigation collects the nine from search
    // to refresh, then the five from full_screen to quit. Rows with bound false are included, so a
    // caller that binds keys has to check that flag itself.
    for (const AppShortcut &shortcut : appShortcutCatalog())
        if (category == AppShortcutCategory::all || shortcut.category == category)
            rows.append(shortcut);
    return rows;
}

const QList<ExtraShortcutActivator> &extraShortcutActivators()
{
    // The second field has to equal a catalogue identifier, and the compiler cannot catch a
    // misspelt one. On macOS Qt by default reads Ctrl as the Command key and Meta as the Control
    // key, so listing each bracket with both covers the two keys there.
    static const QList<ExtraShortcutActivator> extras{
        {QStringLiteral("Meta+["), QStringLiteral("navigate_back")},
        {QStringLiteral("Ctrl+["), QStringLiteral("navigate_back")},
        {QStringLiteral("Meta+]"), QStringLiteral("navigate_forward")},
        {QStringLiteral("Ctrl+]"), QStringLiteral("navigate_forward")},
        {QStringLiteral("Back"), QStringLiteral("navigate_back")},
        {QStringLiteral("Forward"), QStringLiteral("navigate_forward")},
    };
    return extras;
}

QString formatShortcutLabel(const QString &caption, bool apple)
{
    const QString trimmed = caption.trimmed();
    if (trimmed.isEmpty())
        return trimmed;
    QString spaced = trimmed;
    // A caption may write modifier symbols with nothing between them. Padding each with blanks
    // lets the split below cut them apart: "⌘⇧P" yields the pieces ⌘, ⇧ and P.
    for (const QChar symbol : {QChar(0x2318), QChar(0x2325), QChar(0x21E7), QChar(0x2303)})
        spaced.replace(symbol, QStringLiteral(" ") + symbol + QStringLiteral(" "));
    spaced.replace(QLatin1Char('+'), QLatin1Char(' '));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList pieces = spaced.split(blanks, Qt::SkipEmptyParts);
    // A caption of plus signs alone has no pieces left after the replacement above, so it is
    // returned as it came.
    if (pieces.isEmpty())
        return caption;
    QStringList shown;
    for (const QString &piece : pieces) {
        // The lower-case copy serves the comparisons only; a longer piece that matches nothing,
        // such as "Space", keeps its own spelling.
        const QString lower = piece.toLower();
        const auto is = [&lower](std::initializer_list<const char16_t *> names) {
            for (const char16_t *name : names)
                if (lower == QString::fromUtf16(name))
                    return true;
            return false;
        };
        // Control and Command count as one modifier, so "Ctrl" and "Cmd" both show ⌘ on Apple
        // platforms. These named sets must stand before the single-character test: a symbol is
        // itself one character and would otherwise pass through untranslated.
        if (is({u"ctrl", u"control", u"cmd", u"command", u"\u2318", u"\u2303"}))
            shown << (apple ? QStringLiteral("\u2318") : QStringLiteral("Ctrl"));
        else if (is({u"alt", u"option", u"opt", u"\u2325"}))
            shown << (apple ? QStringLiteral("\u2325") : QStringLiteral("Alt"));
        else if (is({u"shift", u"\u21e7"}))
            shown << (apple ? QStringLiteral("\u21E7") : QStringLiteral("Shift"));
        else if (is({u"left", u"\u2190"}))
            shown << (apple ? QStringLiteral("\u2190") : QStringLiteral("Left"));
        else if (is({u"right", u"\u2192"}))
            shown << (apple ? QStringLiteral("\u2192") : QStringLiteral("Right"));
        else if (is({u"up", u"\u2191"}))
            shown << (apple ? QStringLiteral("\u2191") : QStringLiteral("Up"));
        else if (is({u"down", u"\u2193"}))
            shown << (apple ? QStringLiteral("\u2193") : QStringLiteral("Down"));
        else if (piece.size() == 1)
            shown << piece.toUpper();
        else if (lower == QLatin1String("esc"))
            shown << QStringLiteral("Esc");
        else if (lower == QLatin1String("tab"))
            shown << QStringLiteral("Tab");
        else if (lower == QLatin1String("enter") || lower == QLatin1String("return"))
            shown << (apple ? QStringLiteral("\u23CE") : QStringLiteral("Enter"));
        else
            shown << piece;
    }
    return shown.join(QLatin1Char(' '));
}

} // namespace vesk
