/*
 * Checks a tag picker that works on its own copy of the owner's tags and chosen ids. The search
 * text filters the tags and can offer a row for creating a new one. Creating takes two steps: the
 * picker emits a request, and the owner answers through created() with the new tag or an empty
 * value. Until begin() is called again, later lists from the owner are ignored.
 */
#include "ui_kit/input/label_picker_state.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace vesk;

namespace {

QVariantMap tag(const char *id, const char *title)
{
    return {{QStringLiteral("id"), QString::fromLatin1(id)},
            {QStringLiteral("title"), QString::fromUtf8(title)},
            {QStringLiteral("color"), QStringLiteral("#B84279")}};
}

QStringList titles(const QVariantList &tags)
{
    QStringList list;
    for (const QVariant &t : tags)
        list.append(t.toMap().value(QStringLiteral("title")).toString());
    return list;
}

class LabelPickerStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        picker.setProperty("createCaption", QStringLiteral("New tag"));
        picker.setTags({tag("d", "Design"), tag("b", "Backend"), tag("u", "UX design")});
        picker.setSelectedLabels({QStringLiteral("b")});
    }

    LabelPickerState picker;
};

TEST_F(LabelPickerStateTest, SearchFiltersAndOffersTheCreateRowOnlyWithoutAnExactTitle)
{
    struct Case
    {
        const char *search;
        QStringList shown;
        bool createRow;
    };
    // The create row depends on an exact title, not on whether anything is shown: "  DESIGN "
    // equals "Design" once blanks and case are ignored, so there is no row, while "desig" shows
    // two tags and still offers it. A blank search has nothing to create.
    const QList<Case> cases{
        {"", {"Design", "Backend", "UX design"}, false},
        {"  DESIGN ", {"Design", "UX design"}, false},
        {"desig", {"Design", "UX design"}, true},
        {"   ", {"Design", "Backend", "UX design"}, false},
        {"Ops", {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.search);
        picker.setSearchText(QString::fromLatin1(c.search));
        EXPECT_EQ(titles(picker.shownTags()), c.shown);
        EXPECT_EQ(picker.showsCreateRow(), c.createRow);
    }
    picker.setSearchText(QStringLiteral(" desig "));
    EXPECT_EQ(picker.createRowText(), QStringLiteral("New tag «desig»"));
    // The search is still " desig ", which offered the row a moment ago, so only this switch hides
    // it.
    picker.setProperty("manage", false);
    EXPECT_FALSE(picker.showsCreateRow());
}

TEST_F(LabelPickerStateTest, SingleSelectionReplacesAndATapOnTheChosenOneClears)
{
    QSignalSpy toggled(&picker, &LabelPickerState::toggled);
    picker.toggle(QStringLiteral("d"));
    EXPECT_EQ(picker.selectedIds(), (QStringList{"b", "d"}));

    picker.setProperty("singleSelection", true);
    // Two tags are chosen at this point, "b" and "d"; the single choice replaces both.
    picker.toggle(QStringLiteral("u"));
    EXPECT_EQ(picker.selectedIds(), QStringList{"u"});
    picker.toggle(QStringLiteral("u"));
    EXPECT_TRUE(picker.selectedIds().isEmpty());
    // Clearing the chosen tag is announced too: "d", "u" and "u" again.
    EXPECT_EQ(toggled.size(), 3);
    // The owner's later lists do not replace the picker's own copy.
    picker.setTags({tag("x", "Other")});
    picker.setSelectedLabels({QStringLiteral("x")});
    EXPECT_EQ(titles(picker.tags()), (QStringList{"Design", "Backend", "UX design"}));
    EXPECT_TRUE(picker.selectedIds().isEmpty());
    // Opening it again takes the owner's current ones.
    picker.setSearchText(QStringLiteral("x"));
    // "Other" contains no "x", so its appearing in the shown tags proves that begin() also drops
    // the old search text.
    picker.begin({tag("x", "Other")}, {QStringLiteral("x")});
    EXPECT_EQ(titles(picker.shownTags()), QStringList{"Other"});
    EXPECT_EQ(picker.selectedIds(), QStringList{"x"});
}

TEST_F(LabelPickerStateTest, CreatingFromTheSearchChoosesTheNewTagOnce)
{
    QSignalSpy asked(&picker, &LabelPickerState::createRequested);
    QSignalSpy toggled(&picker, &LabelPickerState::toggled);
    picker.setSearchText(QStringLiteral("  Ops "));

    // This only sends the request with the trimmed title; the tag list and the search text stay as
    // they are until created() is called.
    ASSERT_TRUE(picker.createFromSearch());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().at(0).toString(), QStringLiteral("Ops"));
    EXPECT_EQ(asked.first().at(1).toString(), QStringLiteral("#2590B8"));

    // A failed create changes nothing.
    picker.created(QVariant());
    // The text is kept as typed, blanks included, so the same search can be tried again.
    EXPECT_EQ(picker.searchText(), QStringLiteral("  Ops "));
    EXPECT_EQ(picker.tags().size(), 3);
    EXPECT_EQ(toggled.size(), 0);

    picker.created(tag("o", "Ops"));
    EXPECT_TRUE(picker.searchText().isEmpty());
    // The new tag joins "b" because the picker is not in single selection here.
    EXPECT_EQ(picker.selectedIds(), (QStringList{"b", "o"}));
    EXPECT_EQ(titles(picker.shownTags()).last(), QStringLiteral("Ops"));
    ASSERT_EQ(toggled.size(), 1);
    EXPECT_EQ(toggled.first().first().toString(), QStringLiteral("o"));

    picker.setSearchText(QStringLiteral("   "));
    EXPECT_FALSE(picker.createFromSearch());
}

} // namespace
