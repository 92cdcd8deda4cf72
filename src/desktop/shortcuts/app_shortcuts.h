#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vesk {

enum class AppShortcutCategory
{
    // The help dialog's filter only, never an entry's category.
    all,
    navigation,
    tools,
    ai,
    projects
};

QString appShortcutCategoryName(AppShortcutCategory category);
// The heading's translation key: "shortcuts.categories." + the name.
QString appShortcutCategoryLabelKey(AppShortcutCategory category);
// The category by its name; none for an unknown name.
std::optional<AppShortcutCategory> parseAppShortcutCategory(const QString &name);

// One row of the program's keyboard shortcut catalogue.
struct AppShortcut
{
    QString id;
    // "shortcuts." + id.
    QString labelKey;
    AppShortcutCategory category = AppShortcutCategory::navigation;
    // The key in QKeySequence's portable form without modifiers ("K", "Left", "/").
    QString key;
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    // The combination as shown to the user ("Ctrl Shift P").
    QString caption;
    // Whether the main layout binds it; the others are listed only (the composers' keys, the
    // system-wide hotkey and two window keys nothing acts on).
    bool bound = true;

    // The keys exactly as the row names them, in QKeySequence's portable form.
    QString sequence() const;
    // "AppShortcut(<id>: <caption>)".
    QString toString() const;
};

// The catalogue in its fixed order, which is also the help dialog's.
const QList<AppShortcut> &appShortcutCatalog();
// The row with this identifier, or none.
std::optional<AppShortcut> findAppShortcut(const QString &id);
// The rows of a category in catalogue order; `all` gives every row.
QList<AppShortcut> appShortcutsIn(AppShortcutCategory category);

// Activators with no row and no caption that run a row's action.
struct ExtraShortcutActivator
{
    QString sequence;
    QString commandId;
};
const QList<ExtraShortcutActivator> &extraShortcutActivators();

// A caption as the key badges show it on the platform: on Apple platforms the modifier and
// arrow symbols, elsewhere words ("ctrl+shift+p" becomes "Ctrl Shift P").
QString formatShortcutLabel(const QString &caption, bool applePlatform);

} // namespace vesk
