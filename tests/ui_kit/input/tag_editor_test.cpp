#include "ui_kit/input/tag_color_choices.h"
#include "ui_kit/input/tag_editor_state.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

using namespace vesk;

namespace {

struct Tag
{
    QString id;
    QString title;
    QString color;
};

std::unique_ptr<TagEditorState> started(const std::optional<Tag> &tag = std::nullopt,
                                        bool deleteAvailable = false)
{
    auto state = std::make_unique<TagEditorState>();
    state->classBegin();
    state->setProperty("editing", tag.has_value());
    if (tag) {
        state->setProperty("tagId", tag->id);
        state->setProperty("tagTitle", tag->title);
        state->setProperty("tagColor", tag->color);
    }
    state->setProperty("deleteAvailable", deleteAvailable);
    state->componentComplete();
    return state;
}

} // namespace

TEST(TagColorChoices, NeutralFirstThenTheRoleBases)
{
    const QList<QRgb> expected{0xFF3D4351, 0xFFB84279, 0xFFF78154, 0xFF2590B8,
                               0xFF41A375, 0xFFB88C49, 0xFFB84242};
    const auto &choices = tagColorChoices();
    ASSERT_EQ(choices.size(), expected.size());
    for (int i = 0; i < choices.size(); ++i) {
        EXPECT_EQ(choices[i].position, i);
        EXPECT_EQ(choices[i].color.rgba(), expected[i]);
        EXPECT_EQ(choices[i].neutral, i == 0);
    }
}

// Which swatch shows the ring when an existing tag is edited: the colour comes from the tag's
// colour text.
TEST(TagEditorState, StartingSwatchFollowsTheEditedTagsColour)
{
    struct Row
    {
        const char *color;
        int swatch;
        QRgb stored;
    };
    const Row rows[] = {
        {"#3D4351", 0, 0xFF3D4351},
        // The neutral test ignores alpha.
        {"803D4351", 0, 0x803D4351},
        {"neutral", 0, 0xFF3D4351},
        {"#b84279", 1, 0xFFB84279},
        {"primary", 1, 0xFFB84279},
        // An alpha on another swatch's colour still selects it.
        {"40B84242", 6, 0x40B84242},
        // Unreadable: the info base, the fourth swatch.
        {"not a colour", 3, 0xFF2590B8},
        {"", 3, 0xFF2590B8},
        // A readable colour that is none of the seven selects nothing until one is tapped.
        {"#007AFF", -1, 0xFF007AFF},
    };
    for (const Row &row : rows) {
        auto state = started(Tag{"t1", "Design", row.color});
        EXPECT_EQ(state->selectedSwatch(), row.swatch) << row.color;
        EXPECT_EQ(state->selectedColor().rgba(), row.stored) << row.color;
        EXPECT_EQ(state->title(), "Design");
    }
}

TEST(TagEditorState, NewTagStartsBlankOnInfoAndCannotSaveBlanks)
{
    auto state = started();
    EXPECT_EQ(state->title(), "");
    EXPECT_EQ(state->selectedSwatch(), 3);
    EXPECT_FALSE(state->canSave());
    EXPECT_FALSE(state->canDelete());

    QSignalSpy asked(state.get(), &TagEditorState::saveRequested);
    // Enter on an empty or blank title does nothing.
    EXPECT_FALSE(state->submitNewTag());
    state->setTitle(QStringLiteral("   "));
    EXPECT_FALSE(state->canSave());
    EXPECT_FALSE(state->submitNewTag());
    EXPECT_FALSE(state->isSaving());
    EXPECT_EQ(asked.count(), 0);
}

TEST(TagEditorState, TappingSwatchesMovesTheRingAndTheStoredColour)
{
    auto state = started(Tag{"t1", "Design", "#007AFF"});
    ASSERT_EQ(state->selectedSwatch(), -1);
    state->chooseSwatch(5);
    EXPECT_EQ(state->selectedSwatch(), 5);
    EXPECT_EQ(state->selectedColor().rgba(), 0xFFB88C49);
    // Tapping the selected swatch again keeps it.
    QSignalSpy changed(state.get(), &TagEditorState::selectedColorChanged);
    state->chooseSwatch(5);
    EXPECT_EQ(state->selectedSwatch(), 5);
    EXPECT_EQ(changed.count(), 0);
    // The neutral swatch stores the light neutral base whatever the theme draws it in.
    state->chooseSwatch(0);
    EXPECT_EQ(state->selectedSwatch(), 0);
    EXPECT_EQ(state->selectedColor().rgba(), 0xFF3D4351);
    state->chooseSwatch(7);
    EXPECT_EQ(state->selectedSwatch(), 0);
}

TEST(TagEditorState, SaveSendsTrimmedTitleAndHexOnceAndClosesWhileShown)
{
    auto state = started();
    QSignalSpy asked(state.get(), &TagEditorState::saveRequested);
    QSignalSpy closed(state.get(), &TagEditorState::closeRequested);
    state->setTitle(QStringLiteral("  Urgent  "));
    state->chooseSwatch(0);
    ASSERT_TRUE(state->submitNewTag());
    EXPECT_TRUE(state->isSaving());
    // A second Enter while the save runs is ignored.
    EXPECT_FALSE(state->submitNewTag());
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked[0][0].toString(), "Urgent");
    EXPECT_EQ(asked[0][1].toString(), "#3D4351");

    state->saveFinished(QStringLiteral("saved"));
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed[0][0].toString(), "saved");
}

TEST(TagEditorState, FailedSaveCanBeRetriedAndLateAnswersCloseNothing)
{
    auto state = started(Tag{"t9", "Design", "info"}, true);
    QSignalSpy asked(state.get(), &TagEditorState::saveRequested);
    QSignalSpy closed(state.get(), &TagEditorState::closeRequested);
    ASSERT_TRUE(state->submitNewTag());
    state->saveFailed();
    EXPECT_FALSE(state->isSaving());
    EXPECT_TRUE(state->submitNewTag());
    EXPECT_EQ(asked.count(), 2);
    EXPECT_EQ(asked[1][1].toString(), "#2590B8");

    // The dialog has gone: the answers close nothing.
    state->setProperty("shown", false);
    state->saveFinished(QStringLiteral("late"));
    ASSERT_TRUE(state->confirmDeleteTag());
    state->deleteFinished();
    EXPECT_EQ(closed.count(), 0);
}

TEST(TagEditorState, DeleteOnlyForAnEditedTagWithAnActionOnceAtATime)
{
    EXPECT_FALSE(started(std::nullopt, true)->confirmDeleteTag());
    EXPECT_FALSE(started(Tag{"t1", "Design", "info"}, false)->confirmDeleteTag());

    auto state = started(Tag{"t1", "Design", "info"}, true);
    QSignalSpy asked(state.get(), &TagEditorState::deleteRequested);
    QSignalSpy closed(state.get(), &TagEditorState::closeRequested);
    ASSERT_TRUE(state->confirmDeleteTag());
    EXPECT_TRUE(state->isDeleting());
    EXPECT_FALSE(state->confirmDeleteTag());
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked[0][0].toString(), "t1");
    state->deleteFailed();
    EXPECT_FALSE(state->isDeleting());
    ASSERT_TRUE(state->confirmDeleteTag());
    state->deleteFinished();
    ASSERT_EQ(closed.count(), 1);
    EXPECT_FALSE(closed[0][0].isValid());
}

// The openers keep one dialog: each opening configures it for another tag and starts it again.
TEST(TagEditorState, ReopenedForAnotherTagStartsFromItAndSavesAgain)
{
    auto state = started();
    QSignalSpy asked(state.get(), &TagEditorState::saveRequested);
    QSignalSpy closed(state.get(), &TagEditorState::closeRequested);
    const auto reopen = [&state](const Tag &tag) {
        state->setProperty("editing", true);
        state->setProperty("tagId", tag.id);
        state->setProperty("tagTitle", tag.title);
        state->setProperty("tagColor", tag.color);
        state->start();
    };
    const auto saveAndClose = [&state] {
        ASSERT_TRUE(state->submitNewTag());
        state->saveFinished(QStringLiteral("saved"));
        EXPECT_FALSE(state->isSaving());
        // What the dialog does when it leaves the screen.
        state->setProperty("shown", false);
    };

    reopen(Tag{"t1", "Design", "#B84242"});
    EXPECT_EQ(state->title(), "Design");
    EXPECT_EQ(state->selectedSwatch(), 6);
    saveAndClose();
    reopen(Tag{"t2", "Bug", "success"});
    EXPECT_EQ(state->title(), "Bug");
    EXPECT_EQ(state->selectedSwatch(), 4);
    saveAndClose();
    ASSERT_EQ(asked.count(), 2);
    EXPECT_EQ(asked[1][0].toString(), "Bug");
    EXPECT_EQ(closed.count(), 2);

    // A save that never answered (an opener that closed at once) refuses nothing next time.
    reopen(Tag{"t3", "Docs", "info"});
    ASSERT_TRUE(state->submitNewTag());
    state->setProperty("shown", false);
    reopen(Tag{"t3", "Docs", "info"});
    EXPECT_FALSE(state->isSaving());
    EXPECT_TRUE(state->submitNewTag());
}
