/*
 * Checks where a text style keeps its weight and how that weight survives a change of language.
 * Persian styles hold it on the "wght" axis and English ones in fontWeight, and both are limited
 * to the steps from 500 to 900.
 */
#include "ui_kit/theme/typography.h"

#include <gtest/gtest.h>

using namespace vesk;

namespace {

TEST(Typography, WeightsByFamily)
{
    // A new style starts in the Persian form, so bold() sets the axis and leaves fontWeight unset.
    const AppTextStyle persian = bold(appTextStyle(12, 16.0 / 12));
    EXPECT_FALSE(persian.fontWeight);
    EXPECT_EQ(persian.variation("wght"), 700.0);
    EXPECT_EQ(persian.variation("dots"), 1.0);

    // The language is set before bold(), which then writes the weight to fontWeight.
    const AppTextStyle english = bold(withLocaleFont(appTextStyle(12, 16.0 / 12), "EN"));
    EXPECT_EQ(english.family, "Gilroy");
    EXPECT_EQ(english.fontWeight, 700);
    EXPECT_TRUE(english.variations.isEmpty());
    EXPECT_EQ(english.fallbacks.first(), "Gilroy");

    EXPECT_EQ(withFontWeight(appTextStyle(14, 1), 400).variation("wght"), 500.0);
    EXPECT_EQ(withFontWeight(appTextStyle(14, 1), 1000).variation("wght"), 900.0);
}

TEST(Typography, NearestFontWeight)
{
    // A weight halfway between two steps goes to the lower one: 550 gives 500, 551 gives 600.
    const std::pair<double, int> cases[] = {{300, 500}, {550, 500}, {551, 600}, {650, 600},
                                            {750, 700}, {850, 800}, {851, 900}, {2000, 900}};
    for (const auto &[weight, expected] : cases)
        EXPECT_EQ(nearestFontWeight(weight), expected) << weight;
}

TEST(Typography, LocaleFontKeepsTheWeight)
{
    AppTextStyle light = appTextStyle(14, 1);
    // Without axes the weight must be taken from fontWeight, and 300 is raised to 500.
    light.variations.clear();
    light.fontWeight = 300;
    EXPECT_EQ(withLocaleFont(light, "fa").variation("wght"), 500.0);

    const AppTextStyle persian650 = withFontWeight(appTextStyle(14, 1), 650);
    const AppTextStyle english = withLocaleFont(persian650, "en");
    EXPECT_EQ(english.fontWeight, 600);
    // Back to Persian keeps the weight the English style carries.
    EXPECT_EQ(withLocaleFont(english, "fa").variation("wght"), 600.0);
    EXPECT_FALSE(withLocaleFont(english, "fa").fontWeight);
}

TEST(Typography, SizeScale)
{
    // 13 is not on the scale and borrows the ratio of size 12: 13 * 16 / 12 = 17.33.
    const AppTextStyle odd = textStyleForSize(13);
    EXPECT_EQ(odd.fontSize, 13);
    EXPECT_DOUBLE_EQ(odd.height, 16.0 / 12);
    EXPECT_NEAR(odd.lineHeight(), 17.33, 0.01);
    const AppTextStyle none = textStyleForSize();
    EXPECT_EQ(none.fontSize, 14);
    EXPECT_DOUBLE_EQ(none.lineHeight(), 18);
    for (const auto &[size, line] : {std::pair{10, 14}, {20, 24}, {32, 36}, {48, 52}})
        EXPECT_DOUBLE_EQ(textStyleForSize(size).lineHeight(), line) << size;
}

} // namespace
