// The project mention menu's rules: filtering by the search text or the query, the highlight
// cycling with the arrows, Enter, Tab and Escape, and the prompt's text around the menu.

#include "ui_kit/input/ai_mention_menu_state.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace vesk::test {
namespace {

QVariantList projects(std::initializer_list<const char *> titles)
{
    QVariantList list;
    int id = 0;
    for (const char *title : titles)
        list.append(QVariantMap{{QStringLiteral("id"), QString::number(++id)},
                                {QStringLiteral("title"), QString::fromUtf8(title)}});
    return list;
}

// Keeps the list's order, so a comparison checks the order as well as the matches.
QStringList titles(const QVariantList &list)
{
    QStringList names;
    for (const QVariant &project : list)
        names.append(project.toMap().value(QStringLiteral("title")).toString());
    return names;
}

TEST(AiMentionMenuStateTest, SearchTextWinsOverTheQueryAndResetsTheHighlight)
{
    AiMentionMenuState menu;
    menu.setMode(AiMentionMenuState::ProjectPicker);
    menu.setProjects(projects({"Website", "Mobile App", "Web API", "Docs"}));
    // The spaces and the case do not count: " web " finds "Website" and "Web API".
    menu.setQuery(QStringLiteral(" web "));
    EXPECT_EQ(titles(menu.filterProjects()), (QStringList{"Website", "Web API"}));
    // Moves the highlight off 0 first; otherwise the check for 0 after the new search text would
    // pass without any reset.
    ASSERT_TRUE(menu.handleKey(Qt::Key_Down));
    EXPECT_EQ(menu.highlightIndex(), 1);

    // The query is still " web " here. "Mobile App" lacks "web", so finding it shows that the
    // search text replaces the query; both filters together would leave nothing.
    menu.setSearchText(QStringLiteral("APP"));
    EXPECT_EQ(titles(menu.filterProjects()), QStringList{"Mobile App"});
    EXPECT_EQ(menu.highlightIndex(), 0);

    // Nothing matches: Enter does nothing (but is the menu's); clearing shows everything.
    QSignalSpy chosen(&menu, &AiMentionMenuState::projectSelected);
    menu.setSearchText(QStringLiteral("zzz"));
    EXPECT_TRUE(menu.filterProjects().isEmpty());
    EXPECT_TRUE(menu.handleKey(Qt::Key_Return));
    EXPECT_FALSE(menu.handleKey(Qt::Key_Down));
    EXPECT_EQ(chosen.count(), 0);
    // Both texts have to go: the query, still " web ", would filter again once the search text is
    // empty.
    menu.setSearchText(QString());
    menu.setQuery(QString());
    EXPECT_EQ(menu.filterProjects().size(), 4);
    EXPECT_EQ(menu.highlightIndex(), 0);
}

TEST(AiMentionMenuStateTest, KeysCycleChooseAndClose)
{
    AiMentionMenuState menu;
    menu.setProjects(projects({"A", "B", "C", "D"}));
    QSignalSpy action(&menu, &AiMentionMenuState::projectActionRequested);
    QSignalSpy chosen(&menu, &AiMentionMenuState::projectSelected);
    QSignalSpy closed(&menu, &AiMentionMenuState::closeRequested);
    QSignalSpy focus(&menu, &AiMentionMenuState::searchFocusRequested);

    // The action mode: arrows are not the menu's, Enter and Tab open the list.
    EXPECT_FALSE(menu.handleKey(Qt::Key_Down));
    EXPECT_TRUE(menu.handleKey(Qt::Key_Tab));
    EXPECT_TRUE(menu.handleKey(Qt::Key_Enter));
    // One request each from Tab and Enter, none from the arrow.
    EXPECT_EQ(action.count(), 2);

    menu.setMode(AiMentionMenuState::ProjectPicker);
    EXPECT_EQ(focus.count(), 1) << "the list with no query focuses its search";
    EXPECT_TRUE(menu.handleKey(Qt::Key_Up));
    EXPECT_EQ(menu.highlightIndex(), 3) << "up from the first goes to the last";
    EXPECT_TRUE(menu.handleKey(Qt::Key_Down));
    EXPECT_EQ(menu.highlightIndex(), 0) << "down from the last goes to the first";
    // From 0 down to 1, so Return picks the second project, "B".
    menu.handleKey(Qt::Key_Down);
    EXPECT_TRUE(menu.handleKey(Qt::Key_Return));
    ASSERT_EQ(chosen.count(), 1);
    // The outer first() takes the first recorded signal, the next one its first argument, the
    // chosen project's map.
    EXPECT_EQ(chosen.first().first().toMap().value(QStringLiteral("title")).toString(),
              QStringLiteral("B"));
    EXPECT_TRUE(menu.handleKey(Qt::Key_Escape));
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(menu.handleKey(Qt::Key_A)) << "other keys go to the search field";

    // The list shrank under the highlight: Enter does nothing until the highlight is reset.
    menu.handleKey(Qt::Key_Down);
    menu.handleKey(Qt::Key_Down);
    menu.setProjects(projects({"A"}));
    menu.handleKey(Qt::Key_Return);
    EXPECT_EQ(chosen.count(), 1);
}

TEST(AiMentionMenuStateTest, PromptTextAroundTheMenu)
{
    const QString tag = QStringLiteral("@project:");
    struct Case
    {
        const char *name;
        QString text;
        QString opened;
        QString chosen;
    };
    // Opening the list swaps a mention at the end for the tag; without one the tag is appended
    // after a space, and an empty prompt gets the tag alone. Removing reaches further: in the last
    // row the leading Persian tag stays when the list opens, but goes together with "#x" in the
    // chosen text.
    const Case cases[] = {
        {"empty", {}, tag, {}},
        {"no trigger", QStringLiteral("plan the week"), QStringLiteral("plan the week @project:"),
         QStringLiteral("plan the week")},
        {"a mention at the end", QStringLiteral("plan the week @web"),
         QStringLiteral("plan the week @project:"), QStringLiteral("plan the week")},
        {"only the tag", tag, tag, {}},
        {"a Persian tag left in the text", QStringLiteral("#پروژه: برنامه #x"),
         QStringLiteral("#پروژه: برنامه @project:"), QStringLiteral("برنامه")},
    };
    for (const Case &row : cases) {
        EXPECT_EQ(AiMentionMenuState::textForProjectPicker(row.text, tag), row.opened) << row.name;
        EXPECT_EQ(AiMentionMenuState::textWithoutMention(row.text, tag), row.chosen) << row.name;
    }
}

} // namespace
} // namespace vesk::test
