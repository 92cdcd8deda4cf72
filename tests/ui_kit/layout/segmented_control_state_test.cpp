#include "ui_kit/input/app_segment_option.h"
#include "ui_kit/layout/app_segmented_control_state.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace vesk;

namespace {

class SegmentedControlStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *value : {"day", "week", "month"}) {
            auto option = std::make_unique<AppSegmentOption>();
            option->setProperty("value", QString::fromLatin1(value));
            options.push_back(std::move(option));
        }
        state.setPalette(palette);
        state.setOptions(optionList());
        state.setValue(QStringLiteral("week"));
    }

    QList<AppSegmentOption *> optionList() const
    {
        QList<AppSegmentOption *> list;
        for (const auto &option : options)
            list << option.get();
        return list;
    }

    const AppColors palette = AppColors::light();
    std::vector<std::unique_ptr<AppSegmentOption>> options;
    AppSegmentedControlState state;
    const QList<QRectF> laidOut{{0, 2, 40, 28}, {42, 2, 50, 28}, {94, 2, 60, 28}};
};

} // namespace

TEST_F(SegmentedControlStateTest, ThePillAppearsOnlyOnceTheSelectedSegmentWasMeasured)
{
    EXPECT_EQ(state.selectedIndex(), 1);
    EXPECT_FALSE(state.hasPill());
    EXPECT_TRUE(state.measure(laidOut));
    ASSERT_TRUE(state.hasPill());
    EXPECT_EQ(state.pillRect(), QRectF(42, 2, 50, 28));
}

TEST_F(SegmentedControlStateTest, SelectingAMeasuredSegmentMovesThePillAtOnce)
{
    state.measure(laidOut);
    QSignalSpy moved(&state, &AppSegmentedControlState::pillChanged);
    state.setValue(QStringLiteral("month"));
    EXPECT_EQ(state.pillRect(), QRectF(94, 2, 60, 28));
    EXPECT_EQ(moved.count(), 1);
}

TEST_F(SegmentedControlStateTest, AValueThatMatchesNoOptionHasNoPillAndTheFirstOptionsColours)
{
    state.measure(laidOut);
    options[0]->setProperty("indicatorColor", QColor("#112233"));
    state.setValue(QStringLiteral("year"));
    EXPECT_EQ(state.selectedIndex(), -1);
    EXPECT_FALSE(state.hasPill());
    EXPECT_EQ(state.pillColor(), QColor("#112233"));
}

TEST_F(SegmentedControlStateTest, RemeasuringRedrawsOnlyWhenARectangleChanged)
{
    state.measure(laidOut);
    QSignalSpy moved(&state, &AppSegmentedControlState::pillChanged);
    EXPECT_FALSE(state.measure(laidOut));
    EXPECT_EQ(moved.count(), 0);

    // A wider first segment pushes the selected one along.
    const QList<QRectF> wider{{0, 2, 60, 28}, {62, 2, 50, 28}, {114, 2, 60, 28}};
    EXPECT_TRUE(state.measure(wider));
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(state.pillRect(), QRectF(62, 2, 50, 28));
}

TEST_F(SegmentedControlStateTest, PillColourTakesTheFirstColourGiven)
{
    const QColor optionFill("#010203");
    const QColor controlFill("#040506");
    const QColor optionSelected("#070809");
    const QColor controlSelected("#0A0B0C");
    struct Case
    {
        const char *name;
        QVariant optionIndicator;
        std::optional<QColor> controlIndicator;
        QVariant optionSelected;
        std::optional<QColor> controlSelected;
        QColor expected;
    };
    const std::vector<Case> cases{
        {"option fill", optionFill, controlFill, optionSelected, controlSelected, optionFill},
        {"control fill", {}, controlFill, optionSelected, controlSelected, controlFill},
        {"option selected at 8 %",
         {},
         {},
         optionSelected,
         controlSelected,
         colorWithTone(optionSelected, 8)},
        {"control selected at 8 %", {}, {}, {}, controlSelected, colorWithTone(controlSelected, 8)},
        {"primary tint", {}, {}, {}, {}, palette.primary12},
    };
    for (const Case &c : cases) {
        AppSegmentOption option;
        option.setProperty("indicatorColor", c.optionIndicator);
        option.setProperty("selectedColor", c.optionSelected);
        EXPECT_EQ(AppSegmentedControlState::pillColorFor(palette, &option, c.controlIndicator,
                                                         c.controlSelected),
                  c.expected)
            << c.name;
    }
}

TEST_F(SegmentedControlStateTest, ScrollingCentresTheSelectedSegmentWithinTheRange)
{
    EXPECT_EQ(state.scrollTarget(100, 154), -1) << "nothing measured yet";
    state.measure(laidOut);
    // Centre of "week" is 67: 17 in a viewport of 100.
    EXPECT_DOUBLE_EQ(state.scrollTarget(100, 154), 17);
    state.setValue(QStringLiteral("day"));
    EXPECT_DOUBLE_EQ(state.scrollTarget(100, 154), 0);
    state.setValue(QStringLiteral("month"));
    EXPECT_DOUBLE_EQ(state.scrollTarget(100, 154), 54);
    EXPECT_DOUBLE_EQ(state.scrollTarget(200, 154), 0) << "everything fits";
    EXPECT_EQ(state.scrollTarget(0, 154), -1);
}

TEST_F(SegmentedControlStateTest, AnOptionsOwnColourChangeRecoloursThePill)
{
    state.measure(laidOut);
    options[1]->setProperty("indicatorColor", QColor("#445566"));
    EXPECT_EQ(state.pillColor(), QColor("#445566"));
}

// A theme fade changes the palette every frame, and colours bound to roles change with it:
// they recolour the pill, but neither ask for a new measurement nor scroll the row back to
// the selection the user may have scrolled away from.
TEST_F(SegmentedControlStateTest, ColoursRecolourWithoutMeasuringOrScrolling)
{
    state.measure(laidOut);
    state.setValue(QStringLiteral("month"));
    state.measure(laidOut);
    EXPECT_GE(state.takeScrollTarget(100, 154), 0);
    QSignalSpy configured(&state, &AppSegmentedControlState::configurationChanged);

    state.setPalette(AppColors::dark());
    EXPECT_EQ(state.pillColor(), AppColors::dark().primary12);
    state.setSelectedColor(QColor("#102030"));
    state.setIndicatorColor(QColor("#203040"));
    options[2]->setProperty("indicatorColor", QColor("#304050"));
    EXPECT_EQ(state.pillColor(), QColor("#304050"));
    EXPECT_EQ(configured.count(), 0);
    state.measure(laidOut);
    EXPECT_EQ(state.takeScrollTarget(100, 154), -1);
}

TEST_F(SegmentedControlStateTest, OnlyAConfigurationChangeAfterTheFirstMeasurementScrolls)
{
    // Set up before anything was measured: the row opens where it starts.
    state.measure(laidOut);
    EXPECT_EQ(state.takeScrollTarget(100, 154), -1);

    state.setValue(QStringLiteral("month"));
    state.measure(laidOut);
    EXPECT_DOUBLE_EQ(state.takeScrollTarget(100, 154), 54);
    EXPECT_EQ(state.takeScrollTarget(100, 154), -1) << "asking consumes the request";

    // A changed option (its label, count or value) is a new configuration too.
    options[0]->setProperty("label", QStringLiteral("Today"));
    state.measure(laidOut);
    EXPECT_DOUBLE_EQ(state.takeScrollTarget(100, 154), 54);
}
