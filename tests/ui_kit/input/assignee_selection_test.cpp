/*
 * Checks how a picker's selection follows the owner's list, the user's toggles and the search
 * text. People and chosen lists are JavaScript values from a live engine, because the identity of
 * the list object matters as well as its content. Each test gets its selection from one helper,
 * toggles people by their row in the full list and reads the chosen ids back.
 */
#include "ui_kit/input/assignee_selection.h"

#include <QJSEngine>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

using namespace vesk;

namespace {

class AssigneeSelectionTest : public ::testing::Test
{
protected:
    QJSValue js(const QString &code) { return engine_.evaluate(code); }

    // Follows the order QML uses for a component: the properties are set between classBegin and
    // componentComplete, so the selection has both lists when it completes.
    std::unique_ptr<AssigneeSelection> started(const QJSValue &selected)
    {
        auto selection = std::make_unique<AssigneeSelection>();
        selection->classBegin();
        selection->setPeople(people_);
        selection->setSelectedAssignees(selected);
        selection->componentComplete();
        return selection;
    }

    // Must stay above people_, whose initializer already evaluates code in the engine; it is then
    // also destroyed after that value.
    QJSEngine engine_;
    QJSValue people_ =
        js(QStringLiteral("[{id: 'u1', displayName: 'Sara Ahmadi', username: 'sara'},"
                          " {id: 'u2', displayName: 'Reza Karimi', username: 'rk'},"
                          " {id: 'u3', displayName: 'Mina', username: 'MINA_dev'}]"));
};

} // namespace

TEST_F(AssigneeSelectionTest, StartsFromTheChosenPeopleAndTogglesThem)
{
    auto selection = started(js(QStringLiteral("[{id: 'u2'}]")));
    EXPECT_EQ(selection->selectedIds(), QStringList{"u2"});
    const QJSValue person = selection->toggle(0);
    EXPECT_EQ(person.property("displayName").toString(), "Sara Ahmadi");
    // "u1" comes first although it was chosen last, so the ids are not in the order of the
    // toggles.
    EXPECT_EQ(selection->selectedIds(), (QStringList{"u1", "u2"}));
    selection->toggle(1);
    EXPECT_EQ(selection->selectedIds(), QStringList{"u1"});
    EXPECT_TRUE(selection->toggle(7).isUndefined());
}

// The parent rebuilds the picker: the same list object keeps the user's toggles, a new list
// object replaces them even when it holds the same people.
TEST_F(AssigneeSelectionTest, RebuildKeepsTogglesOnlyForTheSameListObject)
{
    const QJSValue chosen = js(QStringLiteral("[{id: 'u2'}]"));
    auto selection = started(chosen);
    selection->toggle(2);
    QSignalSpy changed(selection.get(), &AssigneeSelection::selectionChanged);
    selection->setSelectedAssignees(chosen);
    EXPECT_EQ(selection->selectedIds(), (QStringList{"u2", "u3"}));
    EXPECT_EQ(changed.count(), 0);

    // Evaluating the same code again makes a new list object, so the toggled "u3" is dropped.
    selection->setSelectedAssignees(js(QStringLiteral("[{id: 'u2'}]")));
    EXPECT_EQ(selection->selectedIds(), QStringList{"u2"});
    selection->setSelectedAssignees(js(QStringLiteral("[]")));
    EXPECT_TRUE(selection->selectedIds().isEmpty());
}

TEST_F(AssigneeSelectionTest, SearchMatchesNameOrUserNameIgnoringCaseAndBlanks)
{
    auto selection = started(js(QStringLiteral("[]")));
    // The rows are indexes into the full people list. "mina_" is found only in the user name
    // "MINA_dev", " KARIMI " only in a display name.
    const struct
    {
        const char *search;
        QList<int> rows;
    } rows[] = {
        {"", {0, 1, 2}}, {"   ", {0, 1, 2}}, {" KARIMI ", {1}},
        {"mina_", {2}},  {"a", {0, 1, 2}},   {"zz", {}},
    };
    for (const auto &row : rows) {
        selection->setSearchText(QString::fromUtf8(row.search));
        EXPECT_EQ(selection->shownRows(), row.rows) << row.search;
    }
    // A toggle through a filtered view still reaches the right person.
    selection->setSearchText(QStringLiteral("rk"));
    // The filtered view holds one entry, row 1; passing that value and not its position 0 is what
    // reaches "u2".
    selection->toggle(selection->shownRows().first());
    EXPECT_EQ(selection->selectedIds(), QStringList{"u2"});
}
