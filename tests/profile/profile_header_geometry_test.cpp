// The profile page header's collapse: extents and the values each layer follows.

#include "profile/page/profile_header_geometry.h"

#include <gtest/gtest.h>

using namespace vesk;

namespace {

TEST(ProfileHeaderGeometry, ExtentsAndProgress)
{
    const struct
    {
        const char *name;
        double inset;
        bool avatar;
        bool narrow;
        double maxExtent;
    } cases[] = {
        {"picture, wide", 0, true, false, 300},
        {"picture, narrow", 0, true, true, 320},
        {"letters", 0, false, false, 260},
        {"letters under an inset", 30, false, true, 290},
        {"an inset taller than the picture", 280, true, false, 332},
    };
    for (const auto &c : cases) {
        const ProfileHeaderGeometry g = profileHeaderGeometry(c.inset, c.avatar, c.narrow, 0);
        EXPECT_DOUBLE_EQ(g.minExtent, c.inset + 52) << c.name;
        EXPECT_DOUBLE_EQ(g.maxExtent, c.maxExtent) << c.name;
        EXPECT_DOUBLE_EQ(g.progress, 0) << c.name;
    }
    // No range to collapse over: always expanded.
    EXPECT_DOUBLE_EQ(profileHeaderGeometry(280, true, false, 500).progress, 0);
    EXPECT_DOUBLE_EQ(profileHeaderGeometry(0, true, false, 124).progress, 0.5);
    EXPECT_DOUBLE_EQ(profileHeaderGeometry(0, true, false, 1000).progress, 1);
    EXPECT_DOUBLE_EQ(profileHeaderGeometry(0, true, false, -40).progress, 0);
}

TEST(ProfileHeaderGeometry, LayersFollowTheProgress)
{
    // Range 248 for a wide header with a picture.
    const ProfileHeaderGeometry expanded = profileHeaderGeometry(0, true, false, 0);
    EXPECT_DOUBLE_EQ(expanded.cornerRadius, 24);
    EXPECT_DOUBLE_EQ(expanded.bar, 0);
    EXPECT_DOUBLE_EQ(expanded.content, 1);
    EXPECT_DOUBLE_EQ(expanded.backdropScale, 1);
    EXPECT_DOUBLE_EQ(expanded.chip, 0);
    EXPECT_DOUBLE_EQ(expanded.chipScale, 0.75);

    // At 40 % the content is gone, the chip not yet started, the bar on its way.
    const ProfileHeaderGeometry part = profileHeaderGeometry(0, true, false, 0.4 * 248);
    EXPECT_NEAR(part.content, 0, 1e-9);
    EXPECT_NEAR(part.backdropOpacity, 0.4, 1e-9);
    EXPECT_NEAR(part.chip, 0, 1e-9);
    EXPECT_GT(part.bar, 0);
    EXPECT_LT(part.bar, 0.5);

    const ProfileHeaderGeometry collapsed = profileHeaderGeometry(0, true, false, 248);
    EXPECT_DOUBLE_EQ(collapsed.cornerRadius, 0);
    EXPECT_NEAR(collapsed.bar, 1, 1e-6);
    EXPECT_DOUBLE_EQ(collapsed.backdropOpacity, 0);
    EXPECT_DOUBLE_EQ(collapsed.backdropScale, 0.35);
    EXPECT_NEAR(collapsed.chip, 1, 1e-6);
    EXPECT_DOUBLE_EQ(collapsed.chipScale, 1);
}

} // namespace
