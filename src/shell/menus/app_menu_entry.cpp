/*
 * Builds the app menu's rows as plain values, in display order. The rows are first laid out as
 * groups, some of them empty depending on the flags, and then flattened into one list; dividers
 * are worked out only in that second step, from what is really there.
 */
#include "app_menu_entry.h"

namespace vesk {

namespace {

// Leaves dividerBefore and isExit at false; appMenuEntries() sets them where they apply.
AppMenuEntry entry(const char *id, const char *labelKey, const char *icon, int delay,
                   bool closesPanel)
{
    AppMenuEntry e;
    e.id = QString::fromLatin1(id);
    e.labelKey = QString::fromLatin1(labelKey);
    e.icon = QString::fromLatin1(icon);
    e.delay = delay;
    e.closesPanel = closesPanel;
    return e;
}

} // namespace

QList<AppMenuEntry> appMenuEntries(bool showNewWindow, bool showCalendar, bool showShortcuts)
{
    AppMenuEntry exit = entry("exit", "app_menu.exit_app", "", 85, true);
    exit.isExit = true;
    // Delays are fixed per row and not renumbered when a row is left out: without "new_window"
    // they go from 20 straight to 40.
    const QList<QList<AppMenuEntry>> groups{
        {entry("about", "app_menu.about_vesk", "assets/logos/vesk_logo.svg", 10, true),
         entry("check_updates", "app_menu.check_updates",
               "assets/icons/common/cloud_refresh_outline.svg", 20, true)},
        showNewWindow ? QList<AppMenuEntry>{entry(
                            "new_window", "app_menu.new_window",
                            "assets/icons/common/web_page_plus_add_outline.svg", 30, true)}
                      : QList<AppMenuEntry>{},
        showCalendar
            ? QList<AppMenuEntry>{entry("language", "app_menu.language",
                                        "assets/icons/common/earth_outline.svg", 40, false),
                                  entry("calendar", "app_menu.calendar",
                                        "assets/icons/common/calendar_outline.svg", 50, false)}
            : QList<AppMenuEntry>{entry("language", "app_menu.language",
                                        "assets/icons/common/earth_outline.svg", 40, false)},
        {entry("theme", "app_menu.theme", "assets/icons/common/painting_palette_outline.svg", 60,
               false),
         entry("launch_at_startup", "app_menu.launch_at_startup",
               "assets/icons/common/pc_outline.svg", 70, false),
         entry("notifications", "app_menu.notifications",
               "assets/icons/common/ringtone_2_outline.svg", -1, false)},
        showShortcuts
            ? QList<AppMenuEntry>{entry("shortcuts", "shortcuts.dialog_title",
                                        "assets/icons/common/command_outline.svg", 75, true)}
            : QList<AppMenuEntry>{},
        {exit},
    };
    QList<AppMenuEntry> rows;
    for (const QList<AppMenuEntry> &group : groups) {
        for (qsizetype i = 0; i < group.size(); ++i) {
            AppMenuEntry row = group[i];
            // Only the first row of a group gets a divider, and never the menu's first row. An
            // empty group skips the inner loop and so adds none. With all flags on there are ten
            // rows and five dividers; with all off, seven rows and three dividers, above
            // "language", "theme" and "exit".
            row.dividerBefore = i == 0 && !rows.isEmpty();
            rows.append(row);
        }
    }
    return rows;
}

} // namespace vesk
