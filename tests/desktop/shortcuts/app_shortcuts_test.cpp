// The keyboard shortcut catalogue, its captions and the help dialog's choices.

#include "desktop/shortcuts/app_shortcuts.h"
#include "desktop/shortcuts/app_shortcuts_dialog_model.h"

#include <QKeySequence>
#include <QSignalSpy>
#include <QVariantMap>

#include <gtest/gtest.h>

using namespace vesk;

namespace {

// Asks a fresh dialog model rather than the catalogue, so the filter is tested the way the dialog
// uses it. A name the model does not know leaves it on its starting category, and the ids of all
// rows come back.
QStringList idsIn(const QString &category)
{
    AppShortcutsDialogModel model;
    model.setCategory(category);
    QStringList ids;
    for (const QVariant &row : model.rows())
        ids << row.toMap().value(QStringLiteral("id")).toString();
    return ids;
}

TEST(AppShortcutCatalog, rowsAreWellFormedAndTheirKeysParse)
{
    const QList<AppShortcut> &catalog = appShortcutCatalog();
    // A row added or removed changes this count and the two counts for "all" in the next test.
    ASSERT_EQ(catalog.size(), 32);
    QStringList boundSequences;
    for (const AppShortcut &row : catalog) {
        EXPECT_EQ(row.labelKey, QStringLiteral("shortcuts.") + row.id);
        EXPECT_NE(row.category, AppShortcutCategory::all);
        // The portable form has fixed English key names, so the parse does not depend on the
        // platform's or the user's language.
        const QKeySequence sequence =
            QKeySequence::fromString(row.sequence(), QKeySequence::PortableText);
        // Each row must be one chord. A chain such as "Ctrl+K, Ctrl+C" would parse with a count of
        // 2.
        EXPECT_EQ(sequence.count(), 1) << row.toString().toStdString();
        EXPECT_NE(sequence[0].key(), Qt::Key_unknown) << row.toString().toStdString();
        // The caption names the same modifiers the row binds.
        EXPECT_EQ(row.caption.contains(QLatin1String("Ctrl")), row.ctrl) << row.id.toStdString();
        EXPECT_EQ(row.caption.contains(QLatin1String("Alt")), row.alt) << row.id.toStdString();
        EXPECT_EQ(row.caption.contains(QLatin1String("Shift")), row.shift) << row.id.toStdString();
        // Only bound rows have to differ from one another; a row that is merely listed may repeat
        // a sequence.
        if (row.bound)
            boundSequences << row.sequence();
    }
    // The set drops duplicates, so two bound rows with the same sequence make it smaller than the
    // list.
    EXPECT_EQ(boundSequences.size(),
              QSet<QString>(boundSequences.begin(), boundSequences.end()).size());
    EXPECT_EQ(findAppShortcut(QStringLiteral("new_project"))->toString(),
              QStringLiteral("AppShortcut(new_project: Ctrl Shift P)"));
    // Listed, but nothing acts on them.
    for (const char *id : {"full_screen", "minimize_window", "send_message", "quick_ai_prompt"})
        EXPECT_FALSE(findAppShortcut(QString::fromLatin1(id))->bound) << id;
}

TEST(AppShortcutCatalog, categoriesKeepTheCatalogueOrder)
{
    EXPECT_EQ(idsIn(QStringLiteral("ai")),
              QStringList({"module_ai", "new_ai_chat", "view_all_ai_chats", "focus_ai_prompt",
                           "send_message", "new_line", "quick_ai_prompt"}));
    EXPECT_EQ(idsIn(QStringLiteral("projects")), QStringList({"all_projects", "new_project"}));
    EXPECT_EQ(idsIn(QStringLiteral("all")).size(), 32);
    EXPECT_EQ(idsIn(QStringLiteral("nonsense")).size(), 32); // unknown: stays on "all"
}

TEST(FormatShortcutLabel, showsWordsOrSymbols)
{
    // Words may be separated by blanks or plus signs, in either case. On Apple "cmd+opt+down"
    // becomes three symbols, while off Apple a leading command sign turns into "Ctrl". Blanks
    // alone give an empty label, but "+++" holds no word to format and comes back as it is.
    const struct
    {
        const char *caption;
        bool apple;
        const char *shown;
    } cases[] = {
        {"Ctrl Alt Left", false, "Ctrl Alt Left"},
        {"ctrl+shift+p", false, "Ctrl Shift P"},
        {"Ctrl Shift P", true, "\u2318 \u21E7 P"},
        {"cmd+opt+down", true, "\u2318 \u2325 \u2193"},
        {"\u2318K", false, "Ctrl K"},
        {"shift enter", true, "\u21E7 \u23CE"},
        {"esc", false, "Esc"},
        {"Ctrl PageUp", false, "Ctrl PageUp"},
        {"   ", false, ""},
        {"+++", false, "+++"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatShortcutLabel(QString::fromUtf8(c.caption), c.apple),
                  QString::fromUtf8(c.shown))
            << c.caption;
}

TEST(AppShortcutsDialogModel, startsOnAllAndSignalsScrollHintsOnlyWhenTheyChange)
{
    AppShortcutsDialogModel model;
    EXPECT_EQ(model.category(), QStringLiteral("all"));
    EXPECT_EQ(model.categories(), QStringList({"all", "navigation", "tools", "ai", "projects"}));
    EXPECT_EQ(model.categoryLabelKey(QStringLiteral("tools")),
              QStringLiteral("shortcuts.categories.tools"));
    QSignalSpy hints(&model, &AppShortcutsDialogModel::scrollHintsChanged);
    // Both hints start off, and a range of 0 leaves them off, so no signal is sent.
    model.updateScrollHints(0, 0); // fits: nothing to hint
    EXPECT_EQ(hints.size(), 0);
    model.updateScrollHints(0, 300);
    EXPECT_TRUE(model.moreBelow());
    EXPECT_FALSE(model.moreAbove());
    // Offset 1 is still under the 2 px margin, so "above" stays off and the count stays at the one
    // signal from the call before.
    model.updateScrollHints(1, 300); // within 2 px of the top: no change
    EXPECT_EQ(hints.size(), 1);
    model.updateScrollHints(150, 300);
    EXPECT_TRUE(model.moreAbove() && model.moreBelow());
    // 300 - 298.5 leaves 1.5 px, so "below" goes off while "above" stays on.
    model.updateScrollHints(298.5, 300); // fewer than 2 px left below
    EXPECT_FALSE(model.moreBelow());
    // One signal each for the calls at 0, 150 and 298.5 of 300; the calls that changed neither
    // hint added none.
    EXPECT_EQ(hints.size(), 3);
}

} // namespace
